/*
 * Converts the flat byte array of an image to and from cells and files. Cell access goes through
 * byte and setByte, whose array at() throws for an offset outside the image. A file becomes an
 * image only once its full length has been read, and a written file replaces the old one only on
 * commit.
 */
#include "data/memory/ModuleMemoryImage.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

ModuleMemoryImage::Cell ModuleMemoryImage::cell(int c) const {
    Cell out;
    for (int k = 0; k < 4; ++k)
        out[std::size_t(k)] = byte(4 * c + k);
    return out;
}

void ModuleMemoryImage::setCell(int c, const Cell& value) {
    for (int k = 0; k < 4; ++k)
        setByte(4 * c + k, value[std::size_t(k)]);
}

void ModuleMemoryImage::setCellFromAnswer(int c, const std::uint8_t* first) {
    // first must point at four readable bytes or more; nothing here can check it.
    setCell(c, {first[0], first[1], first[2], first[3]});
}

QByteArray ModuleMemoryImage::toBytes() const {
    // The constructor copies the bytes, so the result does not depend on the image staying alive.
    return QByteArray(reinterpret_cast<const char*>(bytes_.data()), Size);
}

namespace memimage {

ReadResult ReadImageFile(const QString& path) {
    QFile file(path);
    ReadResult result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure = ReadFailure::Unreadable;
        result.reason = file.errorString();
        return result;
    }
    // Reading stops at the image's size, so the tail of an editor file, or anything else after
    // byte 4095, is ignored.
    const QByteArray bytes = file.read(ModuleMemoryImage::Size);
    // Tested before the length, so that a failed read is not reported as a short file.
    if (file.error() != QFileDevice::NoError) {
        result.failure = ReadFailure::Unreadable;
        result.reason = file.errorString();
        return result;
    }
    if (bytes.size() < ModuleMemoryImage::Size) {
        result.failure = ReadFailure::TooShort;
        result.bytesFound = bytes.size();
        return result;
    }
    ModuleMemoryImage image;
    for (int i = 0; i < ModuleMemoryImage::Size; ++i)
        image.setByte(i, std::uint8_t(bytes.at(i)));
    result.image = image;
    return result;
}

QString WriteImageFile(const QString& path, const ModuleMemoryImage& image, int tail) {
    QSaveFile file(path);
    // A negative tail counts as none; a tail of 2 gives a file of 4098 bytes.
    const QByteArray bytes = image.toBytes() + QByteArray(std::max(tail, 0), '\0');
    // commit() is reached only after a full write; otherwise the temporary file is discarded with
    // the QSaveFile.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return {};
    return path + QStringLiteral(": ") + file.errorString();
}

} // namespace memimage
