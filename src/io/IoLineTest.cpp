/*
 * Takes line and output states from one status answer, works out which LEDs are lit, and starts
 * the tests by writing one byte into a cell. ReadIoStates fills the IoStates that LedOn and
 * ValveLedOn judge; LineTestValue picks the byte that StartLineTest sends.
 */
#include "io/IoLineTest.h"

#include "link/Commands.h"
#include "link/StatusAnswer.h"

namespace iolines {

namespace {

constexpr int LineTestCell = 15;
constexpr std::uint8_t LineTestByte = 3;
constexpr int ValveTestCell = 33;
constexpr std::uint8_t ValveTestValue = 136;
constexpr std::uint8_t TestFlag = 8;

} // namespace

std::optional<IoStates> ReadIoStates() {
    const auto status = modMain::ReadStatusAnswer();
    if (!status)
        return std::nullopt;
    IoStates states;
    for (int n = 0; n < Lines; ++n) {
        states.LineStates[std::size_t(n)] = status->ioLine(n);
        states.OutputStates[std::size_t(n)] = status->outputLine(n);
    }
    return states;
}

bool LedOn(const IoStates& states, int line) {
    const bool bit = states.LineStates.at(std::size_t(line));
    // The last line, index 7, is inverted: a clear bit lights its LED. The at() above throws for a
    // line outside 0..7.
    return line == Lines - 1 ? !bit : bit;
}

bool ValveLedOn(const IoStates& states) {
    return states.OutputStates[1];
}

std::optional<std::uint8_t> LineTestValue(int row, bool lineOnNow) {
    if (row != 0 && row != 1)
        return std::nullopt;
    const std::uint8_t switchOn = row == 0 ? 64 : 128;
    // Row 1 with its line off gives 8 + 128 = 136; a line already on gives the plain 8 in either
    // row.
    return std::uint8_t(TestFlag + (lineOnNow ? 0 : switchOn));
}

void StartLineTest(int row, bool lineOnNow) {
    if (const auto value = LineTestValue(row, lineOnNow))
        modRozkazy::WriteCellByte(LineTestCell, LineTestByte, *value);
}

void StartValveTest() {
    modRozkazy::WriteCellByte(ValveTestCell, 0, ValveTestValue);
}

QString LedPicturePath(const QString& programFolder, bool on) {
    return programFolder + QStringLiteral("/image/LED_green_") +
           (on ? QStringLiteral("on") : QStringLiteral("off")) + QStringLiteral(".gif");
}

} // namespace iolines
