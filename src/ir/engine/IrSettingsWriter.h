#pragma once

#include <cstdint>
#include <optional>

// One setting of an IR module written the way its parameter dialogs do it: a byte or a 16-bit
// word at its cell, the store command (none after the zero shift and the zero gas), then the
// cell read back. What was read back goes into the IR state whatever it says; an unanswered
// command leaves the state alone. No widget in it.
namespace ir {

enum class IrSetting { GasType, Unit, Decimals, Divider, Rounder, Rounder1, DeltaPpm, ZeroShift, ZeroGas };

struct SettingCell {
    int cell = 0;
    std::uint8_t byteIndex = 0;
    bool word = false;  // a 16-bit word, else one byte
    bool stored = true; // the store command follows the write
};

// Where a module type keeps the setting: the stand-alone sensors (types 25..30) have their
// range step, divider and rounders in cells 66..68, slot modules in cells 14..16.
SettingCell CellOf(IrSetting setting, std::uint8_t moduleType);

// Writes the setting to the module at DeviceAddress (ModuleType picks the cells), with Busy set
// and the menus refreshed around it. The value read back, or nothing when a command went
// unanswered or the value does not fit its byte or word (then nothing is sent).
std::optional<std::int32_t> WriteIrSetting(IrSetting setting, std::int32_t value);

// The setting's value in the IR state.
std::int32_t IrSettingValue(IrSetting setting);

} // namespace ir
