#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The memory of one module as the program keeps and files it: cells 0..1023 of four bytes, cell
// c byte index k at offset 4c + k (byte index 0 the least significant), without a header.
class ModuleMemoryImage {
public:
    static constexpr int CellCount = 1024;
    static constexpr int Size = 4 * CellCount;
    // The memory editor's own files carry two zero bytes after the image; backups do not.
    static constexpr int EditorFileTail = 2;

    using Cell = std::array<std::uint8_t, 4>;

    ModuleMemoryImage() { bytes_.fill(0); }

    void fill(std::uint8_t value) { bytes_.fill(value); }
    std::uint8_t byte(int offset) const { return bytes_.at(std::size_t(offset)); }
    void setByte(int offset, std::uint8_t value) { bytes_.at(std::size_t(offset)) = value; }
    Cell cell(int c) const;
    void setCell(int c, const Cell& value);
    // Cell c as answer bytes first..first + 3 give it.
    void setCellFromAnswer(int c, const std::uint8_t* first);

    QByteArray toBytes() const;
    bool operator==(const ModuleMemoryImage& other) const = default;

private:
    std::array<std::uint8_t, Size> bytes_;
};

namespace memimage {

// Reading a file: the image of its first 4096 bytes, or why there is none. A file shorter than a
// whole image is refused rather than filled up with guessed bytes.
enum class ReadFailure { None, Unreadable, TooShort };
struct ReadResult {
    std::optional<ModuleMemoryImage> image;
    ReadFailure failure = ReadFailure::None;
    // Unreadable: the system's reason; TooShort: the bytes the file holds.
    QString reason;
    qint64 bytesFound = 0;
};
ReadResult ReadImageFile(const QString& path);

// Writes the image, followed by `tail` zero bytes, into path. The old file stays until the new
// one is whole, and the new file ends at its own length. Empty when written, else why not.
QString WriteImageFile(const QString& path, const ModuleMemoryImage& image, int tail = 0);

} // namespace memimage
