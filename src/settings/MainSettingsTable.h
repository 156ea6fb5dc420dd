#pragma once

#include "settings/MainUnit.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// The main settings of the analyser's main unit, one row per setting: where it lives, how it is
// encoded, how its control shows it, which values fit, and on which devices it is read and
// written. The read and the save walk these rows; nothing else knows a cell number.
namespace modSettings {

enum class Setting : int {
    FuelName,
    FuelCo2Max,
    FuelHeatingValue,
    FuelCoefficientA,
    FuelCoefficientB,
    FuelAlpha,
    FuelO2Reference,
    FuelVss,
    FuelVair,
    FuelKind,
    FuelDewPoint,
    PpmToMgFactors,
    PumpCapacity,
    FlowFlags,
    MinimumFlow,
    NoInNoxShare,
    Co2FromO2,
    TargetTemperature,
    TargetHysteresis,
    TargetTemperatureOn,
    SdStoragePeriod,
    SdStorageOn,
    SdFileNumber,
    MiniWorkMode,
    StartUpDelay,
    StorageDays,
    DisplayBlocks,
    DisplayAuxFlags,
    PurgingDisplayMode,
    MeasurementDisplayMode,
    GasRouteFlags,
    MediumPressureLimit,
    AuxGasFlags,
    AuxMeasureTime,
    AuxHoldOffTime,
    AuxModeFlags,
    AuxParamFlags,
    AuxCutOffs,
    Rs485AddressSetting,
    BlowBackTime,
    SensorConditionInZeroing,
    ResultHead,
    ResultSize,
    ResultSizeMB,
};
constexpr int SettingCount = int(Setting::ResultSizeMB) + 1;

enum class Encoding {
    Byte,
    U16,       // two bytes, low first
    Bits,      // one bit an element, eight elements a byte
    Offset16,  // signed 16 bits stored as value + 32768
    BcdTime,   // three packed BCD bytes seconds, minutes, hours; the value in seconds
    Text20,    // 20 characters over five cells, one Windows-1250 byte each
    Flag,      // the element is 1 when the byte equals onByte, written onByte or 0
    Times16,   // a byte holding value x 16 (the RS485 address)
    ConfigBit, // a bit of the CPU configuration byte (ConfigBits)
    IniNumber, // a whole number in [MainSettings]
};

// Devices a setting is read or written on.
enum class Where {
    Everywhere,
    Never,
    FuelDevices,              // all but 25 and 26
    MiniAnalysers,            // 27..30
    MiniWorkModeDevices,      // 27..30 below 8.9.0
    NotMiniAnalysers,         // all but 27..30
    SensorConditionDevices,   // 28 and 30
    TargetTemperatureDevices, // 144..254
    NoNewStyleCycle,
    AuxGasCells, // from firmware 10.3.5, and wherever the save writes them (all but 27..30)
    AtOnce,      // written by its own control at once, never by the save
};
bool Applies(Where where, const MainUnit& unit);

struct SettingRow {
    Setting id;
    const char* name;
    // Cell of the first element on CPUs and on the mini analysers (27..30); -1 for none.
    int cell;
    int miniCell;
    int firstByte;
    int byteCount; // of one element (Bits: of the whole field)
    int count;     // elements (rows of an array setting)
    int perCell;   // elements in one cell before the next cell starts
    Encoding encoding;
    int onByte; // Flag only
    // The control shows (value - controlOffset) / controlScale.
    double controlScale;
    double controlOffset;
    // The values the save accepts.
    qint64 min;
    qint64 max;
    Where read;
    Where write;
    int writtenCount; // elements the save writes (the first ones)
    bool guardedRead;
    bool guardedWrite;
    bool copy0Only; // the read fills copy 0; copy 1 comes from the window's controls
    const char* iniKey;
    const char* iniDefault;
    // The control's caption: a dictionary key, or its design text when it has none.
    const char* captionKey;
    const char* designCaption;
};

std::span<const SettingRow> SettingRows();
const SettingRow& RowOf(Setting setting);

// Where element e of a row sits on a device: cell, first byte, and the bit for Bits.
struct Place {
    int cell;
    int byte;
    int bit;
};
Place PlaceOf(const SettingRow& row, int element, const MainUnit& unit);

using Cell = std::array<std::uint8_t, 4>;

// The element's value as the cell holds it (not for Text20, ConfigBit, IniNumber).
qint64 DecodeElement(const SettingRow& row, const Cell& cell, const Place& place);
// Puts the element's value into the cell's bytes; the value must fit (Fits).
void EncodeElement(const SettingRow& row, qint64 value, Cell& cell, const Place& place);
bool Fits(const SettingRow& row, qint64 value);

// The text that names a setting in messages: its caption, or its name.
QString SettingCaption(const SettingRow& row);

} // namespace modSettings
