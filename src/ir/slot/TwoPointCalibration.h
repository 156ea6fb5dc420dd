#pragma once

#include "ir/engine/IrModuleSettings.h"

#include <QString>

#include <cstdint>
#include <optional>

// The two-point calibration of a slot IR module as plain code: the settings its window reads,
// the format hint of a decimal code and the span value for a calibration gas typed.
namespace ir {

struct TwoPointSettings {
    std::optional<IrModuleSettings::Descriptor> descriptor; // cell 256
    std::optional<std::int32_t> divider;                    // cell 15, 0 read as 1
    std::optional<std::int32_t> zeroGas;                    // cell 264
};

// Reads cells 256, 15 and 264 of the module at DeviceAddress, each whether or not the one before
// was answered; what was answered goes into the IR state (the gas to IrGasType).
TwoPointSettings ReadTwoPointSettings();
// Cell 14 into IrDeltaPpm; false when unanswered.
bool ReadTwoPointStep();

// " [##0]" for codes 0 and 255, " [##0.0]" .. " [##0.00000]" for 1..5, "???" for others.
QString FormatHint(std::uint8_t decimals);

// The span value sent for a calibration gas typed in the module's unit: codes 0..5 scale by
// 10^code, 255 (tens) divides by 10; checked for 0..30000 before it becomes an integer.
struct SpanEntry {
    std::optional<std::int32_t> value;
    bool unknownCode = false; // a decimal code the window cannot scale by
};
SpanEntry SpanValue(double typed, std::uint8_t decimals);

} // namespace ir
