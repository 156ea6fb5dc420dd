#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The settings of a two-channel IR module as its window reads them when it opens: one field per
// cell, empty where the cell went unanswered, so that nothing unread is shown as a value.
namespace ir {

struct IrModuleSettings {
    struct Descriptor {
        std::uint8_t gas = 255;
        std::uint8_t unit = 255;
        std::uint8_t decimals = 0;
    };
    std::optional<QDate> calibrationDate; // cell 1
    std::optional<std::int32_t> deltaPpm; // 14
    std::optional<Descriptor> descriptor; // 256
    std::optional<std::int32_t> zeroShift;
    std::optional<std::int32_t> zeroGas;
    std::optional<std::int32_t> divider; // 0 read as 1
    std::optional<std::int32_t> rounder;
    std::optional<std::int32_t> rounder1;
    std::optional<std::int32_t> co2Correction;
    std::optional<std::int32_t> ch4Correction;
    std::optional<std::int32_t> o2Correction; // its magnitude
    std::optional<std::int32_t> x20;
    // Channels 0..9.
    std::array<std::optional<std::uint8_t>, 10> averagingTimes;
};

// CzytajNastawyIR: the cells 1, 14, 256, 60, 264, 15..19, 61 and the averaging times of channels
// 0..9, each read whether or not the one before was answered. What was answered goes to the IR
// state (the gas to IrGasType) and the averaging times to AvrTimes; an unanswered setting leaves
// its default there (the unit 255, no unit), never the bytes of a missing answer. The status
// bar is redrawn at the end.
IrModuleSettings CzytajNastawyIR();
// What was read into the IR state (the gas to IrGasType, the averaging times to AvrTimes); an
// unanswered setting takes its default.
void KeepIrSettings(const IrModuleSettings& read);

// The 16-bit word at byte `first` of a cell of the module at DeviceAddress; nothing when the
// read went unanswered.
std::optional<std::int32_t> readWord(int cell, int first = 0);

// "ppm", "%", "???" for a unit code without a unit; "---" for one that was not read.
QString UnitText(std::optional<std::uint8_t> unit);

// Label16: "(" the zero shift in ppm, shift x step / (shift + step), "ppm)"; "---" when either
// was not read or their sum is 0.
QString ZeroShiftPpmText(std::optional<std::int32_t> zeroShift, std::optional<std::int32_t> deltaPpm);

// txtZeroGas: a module with older firmware keeps its zero gas in result units (shown as its live
// results are), a newer one in ppm (/ 10000 for a module in %; "---" without a unit).
QString ZeroGasText(std::int32_t zeroGas, const IrModuleSettings::Descriptor& descriptor, bool olderFirmware);

// Firmware whose major part is below 20, or whose minor part is 0, keeps the zero gas in
// result units: the module at (device, slot) of the module table's versions.
bool HasOlderFirmware(std::uint8_t device, std::uint8_t slot);

} // namespace ir
