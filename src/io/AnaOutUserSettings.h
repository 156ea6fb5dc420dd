#pragma once

#include "io/AnalogueOutputCells.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The analogue-output settings the user window edits: per output its source block, x range and
// RangeCode, and for all outputs the behaviour during ventilation, in standby and on an error,
// the hold time (OutputLinesState::VentilationHoldTime) and the activity by cycle parity.
// Row 0 as read, row 1 as edited.
namespace aout {

template <typename T> using PerOutput = std::array<std::array<T, OutputCount>, 2>;

struct UserSettings {
    PerOutput<int> XMin{};
    PerOutput<int> XMax{};
    PerOutput<std::uint8_t> Source{};
    PerOutput<bool> RangeIsZero{};
    // 0 ventilation, 1 standby, 2 error (0 minimum, other maximum).
    std::array<std::array<std::uint8_t, 3>, 2> Behaviour{};
    std::array<std::uint8_t, 2> OutputsActivity{};
};

// Cells 0 (pin layout into HardwareVariant), 81..95, 96, 97, 98, 99, 4, 13 into both rows;
// stops at the first unanswered read. True when all were answered.
bool ReadUserSettings(UserSettings& settings);
// Byte 0 of cell 79 (types 144 and 152); nothing when unanswered.
std::optional<std::uint8_t> ReadOutputMode();

// A hold time as typed: nothing for a text that is no number (the save leaves the cell alone);
// else the whole seconds, which must lie in 0..255.
struct HoldTimeText {
    bool isNumber = false;
    std::optional<std::uint8_t> seconds;
};
HoldTimeText ReadHoldTimeText(const QString& text);

// What the window's options hold when it saves.
struct CommonChoice {
    std::uint8_t ventilation = 2; // the selected option, 2 when none
    std::uint8_t standby = 2;
    bool errorMaximum = false;
    std::optional<std::uint8_t> holdTime; // step 6 only with a hold time
};

enum class UserSaveResult { Saved, Unanswered };
// Writes row 1: x ranges, sources, range codes, behaviours, error, hold time, activity, then the
// store command; stops at the first unanswered command. Busy meanwhile.
UserSaveResult SaveUserSettings(const UserSettings& settings, const CommonChoice& choice);

// The test lock of output k: 5000 mV or 10000 uA; and its release.
void LockTestLevel(int k);
void ReleaseOutput(int k);
// Releases outputs 0..last.
void ReleaseOutputs(int last);

// The limits of an x scroll bar from the source block's range: min and max in the block's
// units x 10^decimals, whole, within -32768..32767.
struct BarLimits {
    int min = 0;
    int max = 0;
};
BarLimits XBarLimits(int sourceBlock);
// A value pulled into the limits.
int PullIntoLimits(int value, const BarLimits& limits);
// A typed x value as the bar's whole number (halves to even), when it is a number within limits.
std::optional<int> TypedXValue(const QString& text, int sourceBlock, const BarLimits& limits);

// An x value as the windows show it: with the decimals of the source block and a point.
QString FormatX(int value, int sourceBlock);

// The tab caption while output k's test level is applied: "U1=5" + V unit, "I1=10" + mA unit;
// on types 28 and 29 the voltage tabs read "=0.5".
QString TestTabCaption(int k, std::uint8_t moduleType);
// The key of the range text of output k.
const char* RangeTextKey(int k, bool rangeZero, std::uint8_t moduleType);

} // namespace aout
