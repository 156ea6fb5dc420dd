#pragma once

#include <QDate>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

// What the IR windows, their dialogs, the calibration engine and the chart share: the module's
// settings as last read and the calibration tables. Rows of the point tables run 1..11 and
// their columns from 1, as the tables are named; index 0 is unused. The gas code (IrGasType)
// lives with the device status, where the identity readers put it. One instance; tests reset
// it with resetIrState().
namespace ir {

constexpr int CalRows = 11;
constexpr int CharacteristicEntries = 256;

// Columns of IrCalPoints.
enum CalPointColumn : int {
    PointConcentration = 1, // ppm, as set up from the grid
    PointCh1 = 2,
    UserConcentration = 3, // user points as read from the module
    UserCh1 = 4,
    FactoryConcentration = 5, // factory points as read from the module
    FactoryCh1 = 6,
    PointCh2 = 7,
    FactoryCh2 = 8,
};
// Columns of IrCalPointActive.
enum CalPointFlag : int {
    PointTicked = 1,
    UserPointActive = 2,
    FactoryPointActive = 3,
};
// Columns of IrCalNormPoints.
enum NormColumn : int {
    NormConcentration = 1,
    NormSignal = 2,
};
// Columns of IrCharacteristic.
enum CharacteristicColumn : int {
    EntryConcentration = 1,
    EntryCalculated = 2,
    EntryActive = 3,  // as read from, or written back to, the module
    EntryFactory = 4, // likewise
};

// A value whose read went unanswered. It lies outside every Offset24 value, so it is never
// taken for one; the chart leaves it out.
constexpr std::int32_t NoValue = std::numeric_limits<std::int32_t>::min();

// The Offset24 range of points, X20 and characteristic entries.
constexpr std::int32_t Offset24Min = -8388608;
constexpr std::int32_t Offset24Max = 8388607;

} // namespace ir

struct IrState {
    std::uint8_t IrUnit = 0; // 0 ppm, 1 %, others no unit
    std::uint8_t IrDecimals = 0;
    std::int32_t IrDeltaPpm = 0;          // characteristic step; the range is 250 steps
    std::int32_t IrX20 = 0;               // Ch2 of the zero point, as the module holds it
    std::uint8_t IrApproximationType = 1; // 0 linear, 1 non-linear
    // Latest live signals, uV; empty when the last reading had no value (all value bytes 0).
    std::optional<std::int32_t> IrSignalCh1;
    std::optional<std::int32_t> IrSignalCh2;
    bool IrCharacteristicRead = false;
    // The two-point calibration window has read the characteristics since it opened.
    bool TwoPointCharacteristicRead = false;
    QDate IrCalibrationDate;
    std::uint8_t IrDeviceIndex = 0;
    // The channel of the stand-alone sensor's last NTC "calib" button (4 or 5); 0 before any.
    int NtcChannel = 0;

    // Settings the calibration record prints.
    std::int32_t IrDivider = 1;
    std::int32_t IrRounder = 0;
    std::int32_t IrRounder1 = 0;
    std::int32_t IrZeroShift = 0;
    std::int32_t IrZeroGas = 0;
    std::int32_t IrCo2Correction = 0;
    std::int32_t IrCh4Correction = 0;
    std::int32_t IrO2Correction = 0; // its magnitude

    std::array<std::array<std::int32_t, 9>, ir::CalRows + 1> IrCalPoints{};
    std::array<std::array<bool, 4>, ir::CalRows + 1> IrCalPointActive{};
    std::array<std::array<std::int32_t, 3>, ir::CalRows + 1> IrCalNormPoints{};
    std::array<std::array<std::int32_t, 5>, ir::CharacteristicEntries> IrCharacteristic{};
};

IrState& irState();
void resetIrState();

namespace ir {

// Clears what a window starts afresh: both columns of IrCalNormPoints, columns 1..6 of
// IrCalPoints, column 1 of IrCalPointActive and columns 1..3 of IrCharacteristic. The factory
// columns that are not listed keep their values.
void KasujTabliceKalibracyjne();

} // namespace ir
