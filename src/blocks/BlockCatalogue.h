#pragma once

#include <QString>

#include <optional>

// The measurement-block catalogue: which of the 64 blocks the connected analyser supplies,
// from which module channels, with which names, units, decimals, ranges and auxiliary flags.
namespace modBlock {

// Rebuilds BlockTable for the device at DeviceAddress. Without an argument NoAnswer is cleared
// first and the modules are read; offline true keeps only the reset, the names, the auxiliary
// step and the range step. Slot and DeviceAddress are as before afterwards.
void CheckBlockAvaliable(std::optional<bool> offline = std::nullopt);

// FirmwareVersion of the first block with a CPU source ("CPU_Mini" counts); "0.0.0" without one.
QString GetCpuFirmwareVersion();
// Sets ModuleType to the module-table type at DeviceAddress; true for a CPU with slots 1..3.
bool HasModuleSlots();
// The decimal code 255 tens rule: a CPU with slots at DeviceAddress whose firmware in the
// catalogue is below 10.3.4. The main window installs it as the encodings' TensRuleProvider.
bool TensRuleApplies();

// Steps of the rebuild, in the order it runs them.
void ResetBlockTable();
void AddDerivedBlocks();
void ReportDuplicateSources();
void SetBlockNames();

} // namespace modBlock
