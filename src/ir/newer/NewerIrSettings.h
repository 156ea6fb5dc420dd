#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The settings of the newer two-channel IR module (types 21, 22) as its window last read them:
// one field per value, empty where the read went unanswered, so that nothing unread is shown
// as a value or written back. The values the older engine shares (range step, unit, decimals,
// divider, rounders, corrections, zero shift and gas, X20, the date) also go to the IR state,
// the gas code to IrGasType and the averaging times of channels 0..9 to AvrTimes. One instance.
namespace ir {

struct NewerIrSettings {
    std::optional<QDate> calibrationDate; // cell 1
    std::optional<std::int32_t> deltaPpm; // 14
    std::optional<int> protocolLevel;     // identify: firmware major, + 1 on types 21, 22
    std::optional<int> firmwareMinor;
    std::optional<std::uint8_t> gas;       // 256 byte 0
    std::optional<std::uint8_t> unit;      // 256 byte 2
    std::optional<std::uint8_t> decimals;  // 256 byte 3
    std::optional<std::int32_t> zeroShift; // 60
    std::optional<std::int32_t> zeroGas;   // 264
    std::optional<std::int32_t> divider;   // 15
    std::optional<std::int32_t> rounder;   // 16 bytes 0-1
    std::optional<std::int32_t> rounder1;  // 16 bytes 2-3
    std::optional<std::int32_t> co2Correction;
    std::optional<std::int32_t> ch4Correction;
    std::optional<std::int32_t> o2Correction;      // its magnitude
    std::optional<std::int32_t> x20;               // 80, the zero point's Ch2
    std::optional<std::int32_t> referencePressure; // 62, 0.1 hPa
    std::optional<std::uint8_t> pressureModeByte;  // 62 byte 2
    std::optional<std::uint8_t> potBase;           // 7
    std::optional<std::uint8_t> potAux;
    std::optional<std::int32_t> amplitudeBase;  // 8
    std::optional<std::int32_t> amplitudeAux;   // 9
    std::optional<std::int32_t> lampDac;        // 4
    std::optional<std::uint8_t> lampFrequency;  // 61 byte 0
    std::optional<std::uint8_t> lampDuty;       // 61 byte 1
    std::optional<std::uint8_t> calibrationGas; // 268 byte 1

    // Set when cell 62 byte 2 reads 85 (the board compensates); the pressure dialog's Close sets it
    // to whether the mode is multipoint. The window then shows "Lock" for the pressure.
    bool pressureCompensationLock = false;

    bool pressureLock() const { return pressureCompensationLock; }
};

NewerIrSettings& newerIrSettings();
void resetNewerIrSettings();

} // namespace ir

namespace modCalibrationIR {

// The settings reader: cells 1, 14, the identity, 256, 60, 264, 15..19, 80, 62, the averaging
// times of channels 0..9 ([17, A, 16 ch + 12, 1, ...]), 7, 8, 9, 4, 61 and 268, in this order,
// each tried whether or not the one before was answered. True when every read was answered.
bool CzytajNastawyIR();

// Cells 8 and 9 (amplitudes) and 7 (potentiometers) again, as the reading cycle does when no
// regulation is under way; False when an amplitude read went unanswered.
bool ReadRegulation();

} // namespace modCalibrationIR

namespace ir {

// What the window shows of a pressure: "Lock" under a pressure lock, else the reference in hPa
// with one decimal; "---" unread.
QString ReferencePressureText(const NewerIrSettings& settings);

} // namespace ir
