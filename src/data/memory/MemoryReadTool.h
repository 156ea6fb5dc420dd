#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// What the memory read tool reads and sends, apart from its window: 132 bytes of any memory
// type (command 17), blocks of the logger memory (command 12) and the value of command 4.
// An unanswered byte is nullopt and shows as "--", never as a byte the analyser did not send.
namespace romtool {

using ReadBytes = QList<std::optional<std::uint8_t>>;

constexpr int TypedReadFrames = 22;
constexpr int BytesPerFrame = 6;
constexpr int TypedReadBytes = TypedReadFrames * BytesPerFrame; // 132
// The last frame's address, start + 126, must fit 16 bits.
constexpr int MaxTypedStart = 65535 - (TypedReadFrames - 1) * BytesPerFrame;
constexpr int DefaultBytesPerRow = 4;
constexpr int MaxBytesPerRow = 16;
constexpr int MaxCpaValue = 0xFFFFFF;

// A whole number typed in a box, within limits; nullopt for anything else.
std::optional<int> NumberFromText(const QString& text, int lowest, int highest);
// Bytes a row of the typed read: 1..16, anything else counts as 4.
int BytesPerRow(const QString& text);

// 22 frames [17, DeviceAddress, address lo, address hi, type, 0, 0, 0] at start + 6 i, three tries
// each without a warning; answer bytes 2..7 of each, six nullopt for an unanswered one.
ReadBytes ReadTypedMemory(int start, std::uint8_t memoryType);

// Two upper-case hexadecimal digits, "--" for a byte that was not read.
QString ByteCellText(const std::optional<std::uint8_t>& byte);

// A logger read of count blocks from block first, kept inside a logger of loggerSize x 512
// blocks: count clamped to the blocks left, pages (first div 2 + f) x 2 for the blocks shown,
// which start at byte 128 x odd of the first page. nullopt when no block is left from first.
struct LoggerReadPlan {
    int first = 0;
    int count = 0;
    int odd = 0;
    int rows = 0; // grid rows of eight bytes
    QList<int> pageAddresses;
};
std::optional<LoggerReadPlan> PlanLoggerRead(int first, int count, int loggerSize);
// The row label of grid row r (from 0): "Block " and the block it lies in.
int BlockOfRow(const LoggerReadPlan& plan, int row);

// The plan's pages read in order; a page not answered whole stops the read there. afterPage runs
// after each page that came.
struct LoggerDump {
    QByteArray bytes;          // the pages read
    int stoppedAtAddress = -1; // the unanswered page's address; -1 when every page came
    bool complete() const { return stoppedAtAddress < 0; }
};
LoggerDump ReadLoggerPages(const LoggerReadPlan& plan, const std::function<void()>& afterPage = {});
// Byte h (0..7) of grid row g: dump byte 8 g + h + 128 x odd.
std::uint8_t ShownLoggerByte(const LoggerReadPlan& plan, const LoggerDump& dump, int row, int column);

// Command 4 with a value 0..16,777,215, three tries without a warning: the 24-bit value of
// answer bytes 2..4 and answer bytes 2..5, nullopt when unanswered.
struct CpaAnswer {
    std::optional<int> value;
    std::array<std::optional<std::uint8_t>, 4> bytes;
};
CpaAnswer SendCpa(int value);
// "---" for an unanswered value or byte.
QString CpaText(const std::optional<int>& value);

} // namespace romtool
