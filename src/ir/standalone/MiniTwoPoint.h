#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// The mini analyser's two-point calibration as plain code: the gas limits, the factory signal
// at a concentration, the straight line through the two measured points, the characteristics
// read and written, and the factory calibration restored. The window only shows and asks.
namespace ir::mini {

constexpr double K = 1607000;
constexpr int LowestCalibrationGas = 10; // raw steps
constexpr int CharacteristicReads = 568; // cell 66, both characteristics, both point sets
constexpr int ProgressEntries = 534;     // what the progress bar counts of them
constexpr int RestoreCopies = 556;       // the factory copy's reads and writes

// Raw steps are 10^-decimals of the unit. A decimals code above 4 counts as 0 wherever this window
// scales or checks, as it shows its values (DisplayDecimals).

// The upper limit of the calibration gas in raw steps: 250 steps of the characteristic, in ppm
// for unit 0, else as a % value at the sensor's decimals.
std::int64_t CalGasLimitRaw(std::int32_t deltaPpm, std::uint8_t unit, std::uint8_t decimals);
// "[0..", the limit in the unit, the unit and "]": "[0..10%]".
QString CalGasRangeText(std::int64_t limitRaw, std::uint8_t decimals, const QString& unit);

// A typed gas value in raw steps (rounded half to even) when it lies in its range: the zero gas
// 0 .. 30000 ppm or 0 .. 3 % (and never above the 65535 its cell holds), the calibration gas
// 10 .. the limit (and never beyond a 32-bit value).
std::optional<std::int32_t> ZeroGasRaw(double typed, std::uint8_t unit, std::uint8_t decimals);
std::optional<std::int32_t> CalGasRaw(double typed, std::uint8_t decimals, std::int64_t limitRaw);

// A ppm sensor with decimals above 0 keeps raw steps that are not ppm when multiplied by the
// divider: the calibration cannot look its factory characteristic up.
bool ServedConsistently(std::uint8_t unit, std::uint8_t decimals);

// K - (K - x1) (K - zeroCh2) / (K - x2).
std::optional<double> NormaliseSignal(double x1, double x2, double zeroCh2);

// The factory characteristic (IrCharacteristic column 4) at a concentration in raw steps:
// p = c x divider ppm, j = p / step (at most 254), r = p - j x step, interpolated between
// entries j and j + 1 (extrapolated beyond entry 255). Nothing for a step of 0 or non-finite.
std::optional<double> FactorySignalAt(std::int64_t raw, std::int32_t divider, std::int32_t deltaPpm);

struct Line {
    double gain = 1;
    double offset = 0;
};
// The line mapping the factory signals at the zero and calibration gas onto the measured zero
// and normalised calibration signals; nothing when they are equal or a result is not finite.
std::optional<Line> TwoPointLine(double normalised, double zeroCh1, double factoryZero, double factoryCal);

// IrCharacteristic column 2 and IrCalPoints column 2 (factory Ch1 points) mapped by the line,
// rounded half to even. Nothing is set and nullopt comes back when a value is not finite or
// leaves Offset24; else whether the new characteristic rises over entries 0..255.
std::optional<bool> MapCharacteristic(const Line& line);

// The progress of a long transfer: the entry done and the text for the status panel.
using Progress = std::function<void(int done, const QString& status)>;

// CzytajCharakterystykeIR of this window: cell 66, the active and the factory characteristic,
// the user points (copied into columns 1) and the factory points with their active flags, 568
// reads, none stopping the others. TwoPointCharacteristicRead is set only when all were
// answered. Returns the count of unanswered reads.
int ReadCharacteristics(const Progress& progress = {});

// IrCharacteristic column 2 to cells 768..1023 and, for rows whose factory point is active,
// IrCalPoints column 2 to the user Ch1 point. Stops at the first write left unanswered.
bool WriteCharacteristic(const Progress& progress = {});

// The factory characteristic copied over the active one and the factory Ch1 and Ch2 points over
// the user points (rows 1..11 with entries 1..11), each cell read and written as read; stops at
// the first command left unanswered. The count of entries fully copied.
int CopyFactoryCalibration(const Progress& progress = {});

// KasujTabliceKalibracyjne of this window: also the factory column of the characteristic.
void ClearTables();

} // namespace ir::mini
