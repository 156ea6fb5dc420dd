#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The zero gas of the newer IR module (cell 264): from protocol level 2 it is kept in ppm
// (0..30000), before that in result units, the value times 10 ^ decimals (0..400).
namespace ir {

struct NewerIrSettings;

struct NewerZeroGasRules {
    bool inPpm = false;
    std::optional<std::uint8_t> decimals; // unread: nothing can be scaled
    std::optional<std::uint8_t> unit;
};
NewerZeroGasRules NewerZeroGasRulesOf(const NewerIrSettings& settings);

// The value as the window and the dialog show it; "---" unread or without its decimals.
QString NewerZeroGasShown(std::optional<std::int32_t> zeroGas, const NewerZeroGasRules& rules);
// "ppm" in ppm, else the module's unit.
QString NewerZeroGasUnit(const NewerZeroGasRules& rules);
// What to write for a typed value; nothing when it is out of range or cannot be scaled.
std::optional<std::int32_t> NewerZeroGasToWrite(double typed, const NewerZeroGasRules& rules);

} // namespace ir
