/*
 * Describes every setting once, as a table row, and turns numbers into cell bytes and back by that
 * row. Applies decides from a row's read or write column whether the device takes part, PlaceOf
 * finds cell, byte and bit of an element, and DecodeElement or EncodeElement handles the bytes
 * there. Numbers stay in the raw units of the cells: the scale and offset columns are not applied
 * here. Reading, saving and checking all go by these rows, so a change to one affects all three.
 */
#include "settings/MainSettingsTable.h"

#include "core/AppState.h"
#include "core/ModuleKinds.h"
#include "settings/BcdTime.h"

#include <cmath>
#include <stdexcept>

namespace modSettings {

namespace {

using E = Encoding;
using W = Where;
using S = Setting;

// The largest number two bytes can hold: 255 + 256 * 255.
constexpr qint64 u16Max = 65535;

// clang-format off
// One row a setting. Columns: id, name; cell on CPUs, on the mini analysers; first byte, bytes,
// elements, elements a cell; encoding, on byte; control scale and offset; smallest and largest
// value the save accepts; read on, written on, elements written; guarded read, guarded write,
// copy 0 only; settings-file key and default; caption key, design caption.
const std::array<SettingRow, SettingCount> rows = {{
    {S::FuelName, "FuelName", 20, 400, 0, 4, 5, 1, E::Text20, 0, 1, 0, 0, 0,
     W::FuelDevices, W::FuelDevices, 5, true, true, false, "MS_FuelName", "Fuel #1", "TxtMSet_010", "Fuel"},
    {S::FuelCo2Max, "FuelCo2Max", 25, 405, 0, 2, 1, 1, E::U16, 0, 10, 0, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 1, true, true, false, nullptr, nullptr, nullptr, "CO2max [%]"},
    {S::FuelHeatingValue, "FuelHeatingValue", 25, 405, 2, 2, 1, 1, E::U16, 0, 10, 0, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 1, true, true, false, nullptr, nullptr, nullptr, "HV"},
    {S::FuelCoefficientA, "FuelCoefficientA", 26, 406, 0, 2, 1, 1, E::U16, 0, 10000, 0, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 1, true, true, false, nullptr, nullptr, "TxtMSet_011", "A1"},
    {S::FuelCoefficientB, "FuelCoefficientB", 26, 406, 2, 2, 1, 1, E::U16, 0, 100, 0, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 1, true, true, false, nullptr, nullptr, "TxtMSet_012", "B"},
    {S::FuelAlpha, "FuelAlpha", 27, 407, 0, 2, 1, 1, E::U16, 0, 10, 0, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 1, true, true, false, nullptr, nullptr, "Txt_Alpha", "Alpha"},
    {S::FuelO2Reference, "FuelO2Reference", 27, 407, 2, 2, 1, 1, E::U16, 0, 1, 0, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 1, true, true, false, nullptr, nullptr, "Txt_O2ref", "O2ref"},
    {S::FuelVss, "FuelVss", 28, 408, 0, 2, 1, 1, E::U16, 0, 100, 0, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 1, true, true, false, nullptr, nullptr, "Txt_Vss", "Vss"},
    {S::FuelVair, "FuelVair", 28, 408, 2, 2, 1, 1, E::U16, 0, 100, 0, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 1, true, true, false, nullptr, nullptr, "Txt_Vair", "Vair"},
    {S::FuelKind, "FuelKind", 29, 409, 0, 1, 1, 1, E::Byte, 0, 1, 0, 0, 255,
     W::FuelDevices, W::FuelDevices, 1, true, true, false, nullptr, nullptr, "TxtMSet_014", "Gaseous fuel"},
    {S::FuelDewPoint, "FuelDewPoint", 29, 409, 2, 2, 1, 1, E::U16, 0, 10, 2732, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 1, true, true, true, nullptr, nullptr, "TxtMSet_013", "Td"},
    {S::PpmToMgFactors, "PpmToMgFactors", 533, 384, 0, 2, 14, 1, E::U16, 0, 1000, 0, 0, u16Max,
     W::FuelDevices, W::FuelDevices, 14, true, true, false, nullptr, nullptr, "TxtMSet_003", "ppm -> mg/m3"},
    {S::PumpCapacity, "PumpCapacity", 2, 2, 0, 1, 1, 1, E::Byte, 0, 1, 0, 0, 255,
     W::Everywhere, W::Everywhere, 1, true, false, false, nullptr, nullptr, "TxtMSet_016", "Pump capacity"},
    {S::FlowFlags, "FlowFlags", 2, 2, 1, 1, 1, 1, E::Byte, 0, 1, 0, 0, 255,
     W::Everywhere, W::Everywhere, 1, true, false, false, nullptr, nullptr, "TxtMSet_028", "Flow control"},
    {S::MinimumFlow, "MinimumFlow", 2, 2, 2, 2, 1, 1, E::U16, 0, 10, 0, 0, u16Max,
     W::Everywhere, W::Everywhere, 1, true, false, false, nullptr, nullptr, "TxtMSet_029", "Minimum flow"},
    {S::NoInNoxShare, "NoInNoxShare", 69, 69, 0, 2, 1, 1, E::U16, 0, 100, 0, 0, u16Max,
     W::Everywhere, W::Everywhere, 1, true, true, false, nullptr, nullptr, "TxtMSet_006", "NO in NOx"},
    {S::Co2FromO2, "Co2FromO2", 65, 65, 0, 1, 1, 1, E::Flag, 85, 1, 0, 0, 1,
     W::Everywhere, W::Everywhere, 1, true, true, false, nullptr, nullptr, "TxtMSet_005", "CO2 from O2"},
    {S::TargetTemperature, "TargetTemperature", 66, 66, 0, 2, 1, 1, E::Offset16, 0, 100, 0, -32768, 32767,
     W::Everywhere, W::TargetTemperatureDevices, 1, true, true, false, nullptr, nullptr, "TxtMSet_042", "Temperature"},
    {S::TargetHysteresis, "TargetHysteresis", 66, 66, 2, 1, 1, 1, E::Byte, 0, 100, 0, 0, 255,
     W::Everywhere, W::TargetTemperatureDevices, 1, true, true, false, nullptr, nullptr, "TxtMSet_043", "Hysteresis"},
    {S::TargetTemperatureOn, "TargetTemperatureOn", 66, 66, 3, 1, 1, 1, E::Flag, 85, 1, 0, 0, 1,
     W::Everywhere, W::TargetTemperatureDevices, 1, true, true, false, nullptr, nullptr, "TxtMSet_041", "Active"},
    {S::SdStoragePeriod, "SdStoragePeriod", 61, 61, 0, 2, 1, 1, E::U16, 0, 1, 0, 0, u16Max,
     W::Everywhere, W::Everywhere, 1, false, true, true, nullptr, nullptr, "TxtMSet_044", "Storage period"},
    {S::SdStorageOn, "SdStorageOn", 61, 61, 2, 1, 1, 1, E::Flag, 1, 1, 0, 0, 1,
     W::Everywhere, W::Everywhere, 1, false, true, true, nullptr, nullptr, "TxtMSet_045", "Storage on"},
    {S::SdFileNumber, "SdFileNumber", 14, 14, 0, 2, 1, 1, E::U16, 0, 1, 0, 0, u16Max,
     W::Everywhere, W::Everywhere, 1, false, true, true, nullptr, nullptr, "TxtMSet_048", "File number"},
    {S::MiniWorkMode, "MiniWorkMode", 0, 0, 0, 1, 1, 1, E::Byte, 0, 1, 0, 0, 255,
     W::Everywhere, W::MiniWorkModeDevices, 1, false, false, true, nullptr, nullptr,
     "TxtMSet_030", "Work mode"},
    {S::StartUpDelay, "StartUpDelay", 70, 70, 0, 1, 1, 1, E::Byte, 0, 1, 0, 0, 255,
     W::MiniAnalysers, W::MiniWorkModeDevices, 1, false, false, true, nullptr, nullptr,
     "TxtMSet_031", "Start-up delay"},
    {S::StorageDays, "StorageDays", 70, 70, 2, 1, 1, 1, E::Byte, 0, 1, 0, 0, 255,
     W::MiniAnalysers, W::MiniWorkModeDevices, 1, false, false, true, nullptr, nullptr,
     "TxtMSet_032", "Storage days"},
    {S::DisplayBlocks, "DisplayBlocks", 62, 62, 0, 1, 8, 4, E::Byte, 0, 1, 0, 0, 255,
     W::Everywhere, W::Everywhere, 8, false, true, true, nullptr, nullptr, "TxtMSet_047", "Displays"},
    {S::DisplayAuxFlags, "DisplayAuxFlags", 0, 0, 2, 1, 8, 8, E::Bits, 0, 1, 0, 0, 1,
     W::NoNewStyleCycle, W::NoNewStyleCycle, 8, false, true, true, nullptr, nullptr, "TxtTT_032", "Aux"},
    {S::PurgingDisplayMode, "PurgingDisplayMode", 67, 67, 0, 1, 1, 1, E::Byte, 0, 1, 0, 0, 255,
     W::Everywhere, W::NotMiniAnalysers, 1, false, true, true, nullptr, nullptr,
     "TxtTT_050", "Display when purging"},
    {S::MeasurementDisplayMode, "MeasurementDisplayMode", 67, 67, 1, 1, 1, 1, E::Byte, 0, 1, 0, 0, 255,
     W::Everywhere, W::NotMiniAnalysers, 1, false, true, true, nullptr, nullptr,
     "TxtTT_055", "Display when measuring"},
    {S::GasRouteFlags, "GasRouteFlags", -1, -1, 0, 0, 3, 3, E::ConfigBit, 0, 1, 0, 0, 1,
     W::Everywhere, W::Everywhere, 3, false, false, true, nullptr, nullptr, "TxtTT_058", "Gas route"},
    {S::MediumPressureLimit, "MediumPressureLimit", 71, 71, 0, 2, 1, 1, E::Offset16, 0, 10, 0, -32768, 32767,
     W::Everywhere, W::Never, 0, false, false, false, nullptr, nullptr,
     "TxtMSet_056", "Medium pressure limit"},
    {S::AuxGasFlags, "AuxGasFlags", 68, 68, 0, 2, 16, 16, E::Bits, 0, 1, 0, 0, 1,
     W::AuxGasCells, W::NotMiniAnalysers, 16, false, true, false, nullptr, nullptr,
     "TxtTT_064", "Auxiliary channel"},
    {S::AuxMeasureTime, "AuxMeasureTime", 126, 126, 0, 3, 1, 1, E::BcdTime, 0, 1, 0, 0, MaxBcdTimeSeconds,
     W::Everywhere, W::Everywhere, 1, false, true, false, nullptr, nullptr, "TxtMSet_059", "Measure time"},
    {S::AuxHoldOffTime, "AuxHoldOffTime", 127, 127, 0, 3, 1, 1, E::BcdTime, 0, 1, 0, 0, MaxBcdTimeSeconds,
     W::Everywhere, W::Everywhere, 1, false, true, false, nullptr, nullptr, "TxtMSet_061", "Hold-off time"},
    {S::AuxModeFlags, "AuxModeFlags", 128, 128, 0, 1, 8, 8, E::Bits, 0, 1, 0, 0, 1,
     W::Everywhere, W::Everywhere, 8, false, false, false, nullptr, nullptr, "TxtMSet_058", "Time condition"},
    {S::AuxParamFlags, "AuxParamFlags", 128, 128, 1, 2, 16, 16, E::Bits, 0, 1, 0, 0, 1,
     W::Everywhere, W::Everywhere, 14, false, false, false, nullptr, nullptr,
     "TxtMSet_057", "Auxiliary flow"},
    {S::AuxCutOffs, "AuxCutOffs", 129, 129, 0, 2, 16, 1, E::Offset16, 0, 1, 0, -32768, 32767,
     W::Everywhere, W::NotMiniAnalysers, 14, false, false, false, nullptr, nullptr, "TxtMSet_062", "Cut-off"},
    {S::Rs485AddressSetting, "Rs485AddressSetting", 5, 5, 3, 1, 1, 1, E::Times16, 0, 1, 0, 1, 15,
     W::Everywhere, W::Everywhere, 1, true, true, false, nullptr, nullptr, "TxtMSet_066", "RS485 address"},
    {S::BlowBackTime, "BlowBackTime", 51, 51, 0, 1, 1, 1, E::Byte, 0, 1, 0, 0, 255,
     W::Everywhere, W::Everywhere, 1, true, false, false, nullptr, nullptr, "TxtMSet_068", "Blow-back time"},
    {S::SensorConditionInZeroing, "SensorConditionInZeroing", 13, 13, 1, 1, 1, 1, E::Flag, 85, 1, 0, 0, 1,
     W::SensorConditionDevices, W::AtOnce, 1, false, false, false, nullptr, nullptr, "TxtMSet_028", "Sensor condition"},
    {S::ResultHead, "ResultHead", -1, -1, 0, 0, 1, 1, E::IniNumber, 0, 1, 0, 0, 1,
     W::Everywhere, W::Everywhere, 1, false, false, false, "ResultHead", "1", "TxtMSet_050", "Header lines"},
    {S::ResultSize, "ResultSize", -1, -1, 0, 0, 1, 1, E::IniNumber, 0, 1, 0, 0, 1,
     W::Everywhere, W::Everywhere, 1, false, false, false, "ResultSize", "0",
     "TxtMSet_051", "Limit the file size"},
    {S::ResultSizeMB, "ResultSizeMB", -1, -1, 0, 0, 1, 1, E::IniNumber, 0, 1, 0, 1, 1024,
     W::Everywhere, W::Everywhere, 1, false, false, false, "ResultSizeMB", "5",
     "TxtMSet_052", "File size (MB)"},
}};
// clang-format on

std::uint16_t wordAt(const Cell& cell, int byte) {
    // The low byte comes first: bytes 196 and 137 give 196 + 256 * 137 = 35268.
    return std::uint16_t(cell[byte] + 256 * cell[byte + 1]);
}

void putWord(Cell& cell, int byte, qint64 value) {
    // The reverse of wordAt, for 0..65535 only: 2732 becomes 172 and 10, since 10 * 256 + 172 =
    // 2732. A larger number would lose its upper part in the second byte.
    cell[byte] = std::uint8_t(value % 256);
    cell[byte + 1] = std::uint8_t(value / 256);
}

} // namespace

// Serves both the read and the write column, which may differ for one setting: TargetTemperature
// is read everywhere but written only on some devices.
bool Applies(Where where, const MainUnit& unit) {
    switch (where) {
    case Where::Everywhere:
        return true;
    case Where::Never:
    case Where::AtOnce:
        // Neither kind is part of the save. The pressure limit is Never; the sensor condition is
        // AtOnce, so it is read here but left out of WriteMainSettings.
        return false;
    case Where::FuelDevices:
        return unit.hasFuelPages();
    case Where::MiniAnalysers:
        return unit.isMiniAnalyser();
    case Where::MiniWorkModeDevices:
        // Narrower or wider than the mini analysers is up to the unit: StartUpDelay is read by one
        // condition and written by the other.
        return unit.miniWorkModeWritten();
    case Where::NotMiniAnalysers:
        return !unit.isMiniAnalyser();
    case Where::SensorConditionDevices:
        return modulekind::hasSensorConditionInZeroing(unit.type());
    case Where::TargetTemperatureDevices:
        return modulekind::hasTargetTemperature(unit.type());
    case Where::NoNewStyleCycle:
        // On the other units byte 2 of cell 0 is neither taken as display flags nor written as
        // such.
        return !unit.newStyleCycle();
    case Where::AuxGasCells:
        // A mini analyser with the auxiliary firmware reads these flags as well, though their
        // write column excludes it.
        return unit.auxFirmware() || !unit.isMiniAnalyser();
    }
    // Reached only by a value outside the enumeration; such a setting is neither read nor written.
    return false;
}

std::span<const SettingRow> SettingRows() {
    // The span looks at the static table, so it stays valid for the whole run. Its order decides
    // which misfit CheckValuesFit reports first.
    return rows;
}

const SettingRow& RowOf(Setting setting) {
    // The setting's number is the index, so the rows must stand in the order of the Setting
    // enumeration; the id in the row is not compared. A number past the end throws
    // std::out_of_range.
    return rows.at(std::size_t(setting));
}

Place PlaceOf(const SettingRow& row, int element, const MainUnit& unit) {
    // Some settings sit in other cells on mini analysers: the fuel name starts at 400 instead of
    // 20. Rows without a cell have -1 in both columns, so callers sort them out first.
    const int base = unit.isMiniAnalyser() ? row.miniCell : row.cell;
    if (row.encoding == Encoding::Bits)
        return {base, row.firstByte + element / 8, element % 8};
    // Elements fill a cell before going on to the next one. DisplayBlocks has four a cell from 62,
    // so element 5 is cell 63, byte 1. The divisor perCell must not be 0; the bit is -1 because it
    // has no meaning here.
    return {base + element / row.perCell, row.firstByte + (element % row.perCell) * row.byteCount, -1};
}

// The place must come from PlaceOf for the same row, because its byte and bit are used unchecked.
// The result is not held against the row's limits.
qint64 DecodeElement(const SettingRow& row, const Cell& cell, const Place& place) {
    const int b = place.byte;
    switch (row.encoding) {
    case Encoding::Byte:
        return cell[b];
    case Encoding::U16:
        return wordAt(cell, b);
    case Encoding::Bits:
        // Moves the wanted bit to the lowest position and drops the rest: byte 9 has 1 at bits 0
        // and 3.
        return (cell[b] >> place.bit) & 1;
    case Encoding::Offset16:
        // The cell holds the number plus 32768, which lets two unsigned bytes carry -32768..32767:
        // stored 32763 means -5.
        return qint64(wordAt(cell, b)) - 32768;
    case Encoding::BcdTime:
        // Takes three bytes in a row, so the field must start at byte 0 or 1.
        return BcdTimeToSeconds({cell[b], cell[b + 1], cell[b + 2]});
    case Encoding::Flag:
        // Only the exact on byte counts as on. In a row with on byte 85 a stored 1 reads as off.
        return cell[b] == row.onByte ? 1 : 0;
    case Encoding::Times16:
        // Rounds to the nearest step, so 48 and 50 both give 3. A byte near the top, such as 255,
        // gives 16, above the row's largest value 15.
        return qint64(std::nearbyint(cell[b] / 16.0));
    case Encoding::Text20:
    case Encoding::ConfigBit:
    case Encoding::IniNumber:
        break;
    }
    // These three have no number in a cell: text moves in chunks of four bytes, the gas route goes
    // through the device status and the result keys through the settings file. Callers must branch
    // off before they get here.
    throw std::logic_error("no cell value");
}

// Changes only the bytes or the bit of its own element, so several settings can be put into the
// same cell one after another. The caller starts from a zeroed cell and checks the limits
// beforehand, because nothing is checked here.
void EncodeElement(const SettingRow& row, qint64 value, Cell& cell, const Place& place) {
    const int b = place.byte;
    switch (row.encoding) {
    case Encoding::Byte:
        // Keeps the lowest eight bits only, so the value must be within 0..255.
        cell[b] = std::uint8_t(value);
        return;
    case Encoding::U16:
        putWord(cell, b, value);
        return;
    case Encoding::Bits:
        // Sets or clears one bit and keeps its neighbours: with bit 0 already set, setting bit 3
        // turns 1 into 9. Any value other than 0 counts as set.
        cell[b] = std::uint8_t(value ? cell[b] | (1 << place.bit) : cell[b] & ~(1 << place.bit));
        return;
    case Encoding::Offset16:
        // Shifts the signed range up to 0..65535 before splitting: -5 becomes 32763, bytes 251 and
        // 127.
        putWord(cell, b, value + 32768);
        return;
    case Encoding::BcdTime: {
        // A time that cannot be converted goes out as three zeros. The row's largest value,
        // MaxBcdTimeSeconds, lets CheckValuesFit turn down longer times before this.
        const BcdTimeBytes bcd = SecondsToBcdTime(value).value_or(BcdTimeBytes{0, 0, 0});
        for (int k = 0; k < 3; ++k)
            cell[b + k] = bcd[k];
        return;
    }
    case Encoding::Flag:
        // Writes the row's own on byte, which DecodeElement expects back: 85 for Co2FromO2, but 1
        // for SdStorageOn.
        cell[b] = std::uint8_t(value ? row.onByte : 0);
        return;
    case Encoding::Times16:
        // The address sits in the upper four bits: 3 is stored as 48. An address of 16 would make
        // 256 and be cut to 0, hence the row's limit of 15.
        cell[b] = std::uint8_t(value * 16);
        return;
    case Encoding::Text20:
    case Encoding::ConfigBit:
    case Encoding::IniNumber:
        break;
    }
    // Writing such a setting as a number is a programming error, so it throws instead of leaving
    // the cell unchanged.
    throw std::logic_error("no cell value");
}

bool Fits(const SettingRow& row, qint64 value) {
    // Both limits are allowed values, in raw units. Used for numbers from the settings file and
    // for those about to be saved, not for what a cell read gives.
    return value >= row.min && value <= row.max;
}

QString SettingCaption(const SettingRow& row) {
    // Some rows have no key, such as the heating value; they skip the dictionary and show their
    // design caption.
    const QString text = row.captionKey ? modMain::DictText(QString::fromLatin1(row.captionKey)) : QString();
    // A key whose dictionary text is empty falls back to the design caption too.
    return text.isEmpty() ? QString::fromUtf8(row.designCaption) : text;
}

} // namespace modSettings
