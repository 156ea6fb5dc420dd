/*
 * Reads the cycle duration, the zeroing buffer and the clock over the link and turns them into
 * numbers or text. Each read leaves its reply in the shared link state, where the next one
 * replaces it, so a result is taken out before another command is sent. Decoding and layout are
 * separate functions that need no device.
 */
#include "settings/SmartZeroingBuffer.h"

#include "core/Encodings.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/LinkState.h"

#include <cmath>

namespace modSettings {

namespace {

constexpr int IndexCell = 129;
constexpr int FirstEntryCell = 130;

// The four data bytes of the last read as one number, least significant first.
quint32 readValue(int cell, std::uint8_t memoryType = 0) {
    modRozkazy::ReadCell(cell, memoryType);
    const auto& b = linkState().CellBytes;
    // The bytes are widened before shifting; as a plain int, a top byte of 128 or more would not
    // fit after << 24.
    return quint32(b[1]) | quint32(b[2]) << 8 | quint32(b[3]) << 16 | quint32(b[4]) << 24;
}

// A packed BCD byte whose two digits are decimal digits.
std::optional<int> bcdValue(std::uint8_t bcd) {
    // Rejects a byte such as 0x5A, whose low digit is 10; 0x59 passes and gives 5 * 10 + 9 = 59.
    if (bcd / 16 > 9 || bcd % 16 > 9)
        return std::nullopt;
    return bcd / 16 * 10 + bcd % 16;
}

} // namespace

std::optional<qint64> ReadCycleDuration() {
    const quint32 value = readValue(12, 6);
    // Tested after the read, since the flag tells how that exchange ended.
    if (linkState().NoAnswer)
        return std::nullopt;
    return value;
}

QString CycleDurationText() {
    auto seconds = ReadCycleDuration();
    return seconds ? modMain::FormatSeconds(*seconds, true) : QStringLiteral("---");
}

std::optional<double> SmartZeroingAverage(quint32 value) {
    if (value == 0xFFFFFFFFu)
        return std::nullopt;
    // The offset makes negative averages possible: 125829120 / 15 - 8388608 = 0, and a stored 0
    // gives -8388608.
    return double(value) / 15.0 - 8388608.0;
}

QString FormatThousands(double value) {
    const double rounded = std::round(value) + 0.0; // no "-0"
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    // Working from the right keeps the remaining positions valid: 8388608 gets a space at 4, then
    // at 1, giving 8 388 608.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    return rounded < 0 ? u'-' + digits : digits;
}

QString SmartZeroingLines(int newestIndex,
                          const std::array<std::optional<double>, SmartZeroingEntries>& averages) {
    const int newest = newestIndex >= 0 && newestIndex < SmartZeroingEntries ? newestIndex : 0;
    QString text;
    for (int line = 1; line <= SmartZeroingEntries; ++line) {
        const int entry = (newest - (line - 1) + SmartZeroingEntries) % SmartZeroingEntries;
        const auto& average = averages[std::size_t(entry)];
        text += QString::number(line) + (line >= 10 ? QStringLiteral(". ") : QStringLiteral(".   ")) +
                (average ? FormatThousands(*average) : QStringLiteral(" ---")) + QStringLiteral("\r\n");
    }
    return text;
}

QString ReadSmartZeroingLines() {
    modRozkazy::ReadCell(IndexCell);
    // Copied now because the entry reads below overwrite CellBytes.
    const int index = linkState().CellBytes[1];
    std::array<std::optional<double>, SmartZeroingEntries> averages;
    for (int k = 0; k < SmartZeroingEntries; ++k)
        averages[std::size_t(k)] = SmartZeroingAverage(readValue(FirstEntryCell + k));
    return SmartZeroingLines(index, averages);
}

std::optional<double> ReadSmartZeroingMinimum() {
    return SmartZeroingAverage(readValue(0, 8));
}

void ClearSmartZeroingBuffer() {
    modRozkazy::WriteCellByte(IndexCell, 0, 0);
    // Four bytes of 255 are the pattern SmartZeroingAverage takes for an empty entry.
    for (int k = 0; k < SmartZeroingEntries; ++k)
        modRozkazy::WriteCell(FirstEntryCell + k, 255, 255, 255, 255);
}

std::optional<QTime> ReadAnalyserTime() {
    const LinkState& s = linkState();
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdReadCell, 0, 0, 3, 0, 0, 0, true, 3, 8);
    if (s.NoAnswer)
        return std::nullopt;
    const auto seconds = bcdValue(s.Answer[2]);
    const auto minutes = bcdValue(s.Answer[3]);
    const auto hours = bcdValue(s.Answer[4]);
    // Valid BCD may still be no time of day: 0x75 decodes to 75, too large for minutes.
    if (!seconds || !minutes || !hours || *seconds >= 60 || *minutes >= 60 || *hours >= 24)
        return std::nullopt;
    return QTime(*hours, *minutes, *seconds);
}

} // namespace modSettings
