/*
 * Turns typed text into bounded numbers, sends commands over the link and shapes the answers for a
 * grid. A logger read has two steps: PlanLoggerRead works out page addresses and rows without
 * touching the link, then ReadLoggerPages fetches them in order. BlockOfRow and ShownLoggerByte
 * map grid positions back, so they need the same plan the dump was read with. Direct commands
 * leave their result in the shared link state, which is read before the next command is sent.
 */
#include "data/memory/MemoryReadTool.h"

#include "data/logger/LoggerMemory.h"
#include "data/logger/LoggerRecords.h"
#include "link/CommandLayer.h"
#include "link/LinkState.h"

#include <QRegularExpression>

namespace romtool {

namespace {

constexpr std::uint8_t CmdReadTyped = 17;
constexpr std::uint8_t CmdSendCpa = 4;
constexpr std::uint8_t Tries = 3;
constexpr int RowBytes = 8;
constexpr int RowsPerBlock = datalogger::LoggerBlockSize / RowBytes;

} // namespace

std::optional<int> NumberFromText(const QString& text, int lowest, int highest) {
    // Nine digits at most keep toInt inside an int: the largest, 999999999, still fits.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    const int value = t.toInt();
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

int BytesPerRow(const QString& text) {
    // A value outside the limits is not clamped: 17 gives 4 bytes a row, not 16.
    return NumberFromText(text, 1, MaxBytesPerRow).value_or(DefaultBytesPerRow);
}

ReadBytes ReadTypedMemory(int start, std::uint8_t memoryType) {
    ReadBytes data;
    const LinkState& s = linkState();
    for (int i = 0; i < TypedReadFrames; ++i) {
        const int address = start + BytesPerFrame * i;
        modRozkazy::SendCommand(s.DeviceAddress, CmdReadTyped, std::uint8_t(address & 0xFF),
                                std::uint8_t(address >> 8), memoryType, 0, 0, 0, true, Tries, 8);
        // An unanswered frame still adds its six entries, so entry n of the list belongs to
        // address start + n whatever failed before it.
        for (int k = 2; k < 2 + BytesPerFrame; ++k)
            data.append(s.NoAnswer ? std::nullopt : std::optional<std::uint8_t>(s.Answer[std::size_t(k)]));
    }
    return data;
}

QString ByteCellText(const std::optional<std::uint8_t>& byte) {
    if (!byte)
        return QStringLiteral("--");
    return QStringLiteral("%1").arg(*byte, 2, 16, QLatin1Char('0')).toUpper();
}

std::optional<LoggerReadPlan> PlanLoggerRead(int first, int count, int loggerSize) {
    const int blocks = loggerSize * datalogger::BlocksPerLoggerUnit;
    if (first < 0 || first >= blocks || count < 1)
        return std::nullopt;
    LoggerReadPlan plan;
    plan.first = first;
    // At least one block is left here, because first was checked against blocks. With 512 blocks,
    // first 510 and count 10 give count 2.
    plan.count = std::min(count, blocks - first);
    plan.odd = first % 2;
    const int pages = (plan.count + 1) / 2;
    // The pages that follow the even block of the pair, as far as the logger goes.
    const int lastAddress = blocks - 2;
    // An odd first block needs one page more. First 5 and count 2 give pages 1 and odd 1, so
    // addresses 4 and 6 are read: block 5 is the second half of page 4, block 6 opens page 6.
    for (int f = 0; f < pages + plan.odd; ++f) {
        const int address = (first / 2 + f) * 2;
        if (address <= lastAddress)
            plan.pageAddresses.append(address);
    }
    const int bytesShown =
        int(plan.pageAddresses.size()) * datalogger::LoggerPageBytes - datalogger::LoggerBlockSize * plan.odd;
    // Rows come in whole pairs of blocks, so an odd count shows one block extra. The second bound
    // matters at the logger's end, where a page was left out above and fewer bytes exist than the
    // pairs would need.
    plan.rows = std::min(pages * 2 * RowsPerBlock, bytesShown / RowBytes);
    return plan;
}

int BlockOfRow(const LoggerReadPlan& plan, int row) {
    // Row 0 is already plan.first, since ShownLoggerByte skips the unwanted half page: with first
    // 5, row 16 lies in block 6.
    return plan.first + row / RowsPerBlock;
}

LoggerDump ReadLoggerPages(const LoggerReadPlan& plan, const std::function<void()>& afterPage) {
    LoggerDump dump;
    for (int address : plan.pageAddresses) {
        const std::optional<QByteArray> page = datalogger::ReadLoggerPage(address);
        if (!page) {
            // The pages read before this one stay in the dump, so it can be shorter than plan.rows
            // needs.
            dump.stoppedAtAddress = address;
            return dump;
        }
        dump.bytes.append(*page);
        if (afterPage)
            afterPage();
    }
    return dump;
}

std::uint8_t ShownLoggerByte(const LoggerReadPlan& plan, const LoggerDump& dump, int row, int column) {
    // The position must lie inside the dump, because at() has no fallback value; after a stopped
    // read the caller has to check the size first.
    return std::uint8_t(dump.bytes.at(RowBytes * row + column + datalogger::LoggerBlockSize * plan.odd));
}

CpaAnswer SendCpa(int value) {
    const LinkState& s = linkState();
    // The value goes out lowest byte first, 0x012345 as 45, 23, 01; bits above the 24th are
    // dropped.
    modRozkazy::SendCommand(s.DeviceAddress, CmdSendCpa, std::uint8_t(value & 0xFF),
                            std::uint8_t(value >> 8 & 0xFF), std::uint8_t(value >> 16 & 0xFF), 0, 0, 0, true,
                            Tries, 8);
    CpaAnswer answer;
    if (s.NoAnswer)
        return answer;
    // The fourth answer byte is passed on in bytes only and takes no part in the value.
    answer.value = s.Answer[2] | s.Answer[3] << 8 | s.Answer[4] << 16;
    for (std::size_t i = 0; i < 4; ++i)
        answer.bytes[i] = s.Answer[2 + i];
    return answer;
}

QString CpaText(const std::optional<int>& value) {
    return value ? QString::number(*value) : QStringLiteral("---");
}

} // namespace romtool
