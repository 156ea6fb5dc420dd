#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The newer IR module's single settings that its window changes without a dialog: lamp, amplitude
// regulation, cross-corrections, zeroing and the calibration gas. Every typed value is checked
// against its range before it becomes bytes; each write says what the module holds afterwards.
namespace ir {

// A typed text as a whole number (halves to even) within min..max; nothing otherwise.
std::optional<std::int64_t> WholeInRange(const QString& text, std::int64_t min, std::int64_t max);

constexpr int LampDacMax = 4095;
constexpr int LampFrequencyMin = 17;
constexpr int LampFrequencyMax = 35;

// Cell 4 bytes 0 and 1 by two byte writes, no store, then cell 4 read back: the value read.
std::optional<std::int32_t> WriteLampDac(int value);
// Cell 61 byte 0 (frequency) or 1 (pulse width), the store command, cell 61 read back.
std::optional<std::uint8_t> WriteLampByte(int byteIndex, int value);
// Cell 7 bytes 0 and 1, the store command, a wait of `waitTicks` ticks with events running, cell
// 7 read back: the two bytes read. Nothing is read back after an unanswered write.
std::optional<std::pair<std::uint8_t, std::uint8_t>> WritePotentiometers(int base, int aux,
                                                                         int waitTicks = 1000);
// Cell 8 + index = the value (Offset24, byte 3 = 0), 85 into byte 2 + index of cell 7, the store
// command. True when all three were answered.
bool WriteAmplitude(std::int32_t value, int index);
// Zeroing of channel 0 at 0x8000 ([5, A, 0, 0, 128, 0, 0, 0]) and the store command. True when
// both were answered.
bool ZeroMeasuringChannel();

// A correction typed into the input box: CO2 and CH4 whole 0..65535 (a fraction rounded), O2 from
// -65535 to 0 and kept as its magnitude.
enum class NewerCorrectionEntry { Valid, Refused, PositiveO2 };
struct NewerCorrection {
    NewerCorrectionEntry entry = NewerCorrectionEntry::Refused;
    std::uint16_t cellValue = 0;
};
NewerCorrection ParseNewerCorrection(const QString& text, bool o2);

// The calibration-gas list: item 0 the module's own gas (code 255), items 1..5 codes 81..85.
// A code outside 81..85 selects item 0.
int CalibrationGasItem(int code);
std::uint8_t CalibrationGasCode(int item);
// The code into cell 268 byte 1, no store, no read-back. True when answered.
bool WriteCalibrationGas(std::uint8_t code);

} // namespace ir
