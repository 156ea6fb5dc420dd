#pragma once

#include <QString>

#include <optional>

// Fixed names of the analyser's codes: units, gases, channel types, IR ranges and measurement
// blocks. Not translated. Where a name depends on the connected main unit, the caller passes
// its module type (ModuleType) and whether slot position 4 of the current device holds the
// VOC sensor (module type 43).
namespace modMain {

// 0 "ppm" .. 17 "l/h"; 11 is "---" on module types 28 and 30; other codes "?".
QString GetUnitName(int unitCode, int moduleType);
// 4 "CO" .. 35 "C3H6O", 255 "---", other codes "???".
QString GetIrGasName(int gasCode);
// Gas and pressure channel types: 9 "CO" .. 31 "PumpFlow", 255 "---", other codes "???".
QString GetElchGasName(int channelType);
// Temperature channel types 20, 21, 24, 25, 30, 129; other codes "---".
QString GetTemperatureChannelName(int channelType);
// IR range codes (range = code x 250 ppm): 1 "250ppm" .. 4000 "100%"; other codes "???".
QString GetIrRangeText(int rangeCode);
// Position 1..15 of a range code in the list of ranges; 255 for other codes.
int GetIrRangeIndex(int rangeCode);

// Short name of block 0..63 ("O2", "COmg", "N2Orel", ...); 255 "---"; other numbers "???".
QString GetBlockName(int block, int moduleType, bool vocSensorFitted);
// Default UnitCode of a block with the given number of decimals; nullopt for blocks without
// one (13, 63 and numbers outside the catalogue).
std::optional<int> GetBlockUnitCode(int block, int decimals, int moduleType);

} // namespace modMain

namespace modBlock {

// BlockGroup a block is offered under in the block picker; 0 = not offered.
int GetDefaultGroup(int block);
// Block number of a short name (exact, letter case included), 255 when no block has it.
// The first block of that name wins, so "---" gives 26.
int GetBlockNumber(const QString& name, int moduleType, bool vocSensorFitted);

} // namespace modBlock
