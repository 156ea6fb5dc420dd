#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The main unit's eight input/output lines (status byte 7) and its outputs (status byte 4, bit 1
// the blow-back valve), and the 8-second tests of lines 1 and 2 and of the valve.
namespace iolines {

constexpr int Lines = 8;
constexpr int TestSeconds = 8;

struct IoStates {
    std::array<bool, Lines> LineStates{};
    std::array<bool, Lines> OutputStates{};
};
// The status command; nullopt when the main unit did not answer.
std::optional<IoStates> ReadIoStates();

// Whether line n's LED is lit: line 8 is lit while its bit is clear.
bool LedOn(const IoStates& states, int line);
bool ValveLedOn(const IoStates& states);

// Cell 15 byte 3 for the test of row 0 (line 1) or 1 (line 2): 8, + 64 (line 1) or + 128
// (line 2) when the line is off now. nullopt for the other rows, which have no test.
std::optional<std::uint8_t> LineTestValue(int row, bool lineOnNow);
// Writes the test; nothing for rows without one.
void StartLineTest(int row, bool lineOnNow);
// Cell 33 byte 0 = 136.
void StartValveTest();

// The LED picture in the program folder's image folder.
QString LedPicturePath(const QString& programFolder, bool on);

} // namespace iolines
