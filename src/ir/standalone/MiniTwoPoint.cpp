/*
 * Works out a two-point calibration from tables in IrState and moves those tables to and from the
 * sensor. ReadCharacteristics fills the factory and user data; FactorySignalAt, NormaliseSignal
 * and TwoPointLine then give a line, MapCharacteristic applies it to the factory columns, and
 * WriteCharacteristic sends the calculated columns. The write therefore relies on a successful
 * mapping, and the mapping on factory data being in the tables. CopyFactoryCalibration works on
 * the sensor's cells alone and leaves the tables as they are.
 */
#include "ir/standalone/MiniTwoPoint.h"

#include "ir/engine/IrState.h"
#include "ir/standalone/StandAloneIrCells.h"
#include "ir/standalone/StandAloneLiveReading.h"
#include "modules/base/ModuleCells.h"

#include <cmath>
#include <limits>

namespace ir::mini {

namespace {

namespace cells = standalone;

// 10^decimals by the code as this window counts it.
double scaleOf(std::uint8_t decimals) {
    return std::pow(10.0, DisplayDecimals(decimals));
}

// The range is checked after rounding and includes both ends: 2.5 typed at 2 decimals is tested
// and returned as 250.
std::optional<std::int32_t> rawInRange(double typed, std::uint8_t decimals, double low, double high) {
    const double v = std::nearbyint(typed * scaleOf(decimals));
    // The finite test is needed on its own, because a NaN fails both comparisons and would reach
    // the cast. Capping high at the 32-bit maximum keeps that cast defined.
    if (!std::isfinite(v) || v < low || v > std::min(high, double(std::numeric_limits<std::int32_t>::max())))
        return std::nullopt;
    return std::int32_t(v);
}

bool fitsOffset24(double v) {
    return std::isfinite(v) && v >= Offset24Min && v <= Offset24Max;
}

channelblock::CellData offset24Cell(std::int32_t value) {
    // Offset24Min is stored as 0 and the bytes run from the lowest up. The subtraction is done in
    // 64 bits so it cannot overflow; the value must already fit Offset24, as bits above the third
    // byte are dropped.
    const auto v = std::uint32_t(std::int64_t(value) - Offset24Min);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), 0};
}

std::int32_t offset24Of(const channelblock::CellData& cell) {
    return channelblock::decodeOffset24(cell[0], cell[1], cell[2]);
}

} // namespace

std::int64_t CalGasLimitRaw(std::int32_t deltaPpm, std::uint8_t unit, std::uint8_t decimals) {
    const double steps = 250.0 * deltaPpm;
    if (unit == 0)
        return std::int64_t(steps);
    // One percent is 10000 ppm. A step of 400 ppm gives 100000 ppm, which at 2 decimals becomes
    // 1000 raw steps, shown as 10 %.
    return std::int64_t(std::nearbyint(steps * scaleOf(decimals) / 10000));
}

QString CalGasRangeText(std::int64_t limitRaw, std::uint8_t decimals, const QString& unit) {
    return QStringLiteral("[0..") + QString::number(double(limitRaw) / scaleOf(decimals)) + unit + u']';
}

std::optional<std::int32_t> ZeroGasRaw(double typed, std::uint8_t unit, std::uint8_t decimals) {
    // The 65535 cap takes effect for ppm with decimals: at 1 decimal 30000 ppm would be 300000 raw
    // steps.
    const double high = std::min(scaleOf(decimals) * (unit == 0 ? 30000 : 3), 65535.0);
    return rawInRange(typed, decimals, 0, high);
}

std::optional<std::int32_t> CalGasRaw(double typed, std::uint8_t decimals, std::int64_t limitRaw) {
    return rawInRange(typed, decimals, LowestCalibrationGas, double(limitRaw));
}

bool ServedConsistently(std::uint8_t unit, std::uint8_t decimals) {
    return unit != 0 || DisplayDecimals(decimals) == 0;
}

std::optional<double> NormaliseSignal(double x1, double x2, double zeroCh2) {
    // When x2 equals zeroCh2 the ratio is 1 and x1 comes back, apart from rounding. An x2 equal to
    // K divides by zero, and the finite test turns that into nothing.
    const double n = K - (K - x1) * (K - zeroCh2) / (K - x2);
    return std::isfinite(n) ? std::optional(n) : std::nullopt;
}

std::optional<double> FactorySignalAt(std::int64_t raw, std::int32_t divider, std::int32_t deltaPpm) {
    if (deltaPpm <= 0)
        return std::nullopt;
    const std::int64_t p = raw * divider;
    // Raw 500 with divider 10 and step 400 gives p = 5000, j = 12 and r = 200, halfway between
    // entries 12 and 13. The cap at 254 keeps j + 1 inside the table; r may then exceed one step
    // and the line is extended. There is no lower cap, so p must not be negative.
    const std::int64_t j = std::min<std::int64_t>(p / deltaPpm, 254);
    const double r = double(p - j * deltaPpm);
    const auto& table = irState().IrCharacteristic;
    const double s0 = table[std::size_t(j)][EntryFactory];
    const double s1 = table[std::size_t(j + 1)][EntryFactory];
    const double s = s0 + r * (s1 - s0) / deltaPpm;
    return std::isfinite(s) ? std::optional(s) : std::nullopt;
}

std::optional<Line> TwoPointLine(double normalised, double zeroCh1, double factoryZero, double factoryCal) {
    if (factoryZero == factoryCal)
        return std::nullopt;
    const double span = factoryCal - factoryZero;
    // Factory signals 100 and 300 with measured signals 110 and 510 give gain 2 and offset -90:
    // 100 maps to 110 and 300 to 510.
    const Line line{(normalised - zeroCh1) / span, (zeroCh1 * factoryCal - factoryZero * normalised) / span};
    if (!std::isfinite(line.gain) || !std::isfinite(line.offset))
        return std::nullopt;
    return line;
}

std::optional<bool> MapCharacteristic(const Line& line) {
    IrState& s = irState();
    // Both result sets are built in local arrays and checked first, so a value that does not fit
    // leaves the shared tables untouched.
    std::array<double, CharacteristicEntries> entries{};
    std::array<double, CalRows + 1> points{};
    for (int k = 0; k < CharacteristicEntries; ++k) {
        entries[std::size_t(k)] =
            std::nearbyint(line.offset + s.IrCharacteristic[std::size_t(k)][EntryFactory] * line.gain);
        if (!fitsOffset24(entries[std::size_t(k)]))
            return std::nullopt;
    }
    for (int row = 1; row <= CalRows; ++row) {
        points[std::size_t(row)] =
            std::nearbyint(line.offset + s.IrCalPoints[std::size_t(row)][FactoryCh1] * line.gain);
        if (!fitsOffset24(points[std::size_t(row)]))
            return std::nullopt;
    }
    // A characteristic that does not rise is still stored; the caller learns it from the false
    // result. The test uses rounded values, so two neighbours that round to the same number count
    // as not rising.
    bool rising = true;
    for (int k = 0; k < CharacteristicEntries; ++k) {
        s.IrCharacteristic[std::size_t(k)][EntryCalculated] = std::int32_t(entries[std::size_t(k)]);
        if (k > 0 && entries[std::size_t(k)] <= entries[std::size_t(k - 1)])
            rising = false;
    }
    for (int row = 1; row <= CalRows; ++row)
        s.IrCalPoints[std::size_t(row)][PointCh1] = std::int32_t(points[std::size_t(row)]);
    return rising;
}

int ReadCharacteristics(const Progress& progress) {
    IrState& s = irState();
    int unanswered = 0;
    // An unanswered read leaves no value and is counted.
    const auto read = [&unanswered](int cell) -> std::optional<channelblock::CellData> {
        const auto data = modulecells::read(cell);
        if (!data)
            ++unanswered;
        return data;
    };
    const auto value = [](const std::optional<channelblock::CellData>& data) {
        return data ? offset24Of(*data) : NoValue;
    };
    const auto active = [](const std::optional<channelblock::CellData>& data) {
        // Byte 3 equal to 255 marks a point as inactive, and an unanswered read counts as inactive
        // too.
        return data && (*data)[3] != 255;
    };
    // An unanswered step keeps the previous IrDeltaPpm, unlike the table values below, which
    // become NoValue.
    if (const auto step = read(cells::StepCell))
        s.IrDeltaPpm = (*step)[0] + 256 * (*step)[1];
    int done = 0;
    const auto announce = [&](int index, int phase) {
        // Progress counts table entries, not reads: 256 + 256 + 11 + 11 = 534, although a row of
        // points takes two or three reads.
        if (progress)
            progress(++done, QStringLiteral(" #%1 (%2/4)").arg(index).arg(phase));
    };
    for (int k = 0; k < CharacteristicEntries; ++k) {
        s.IrCharacteristic[std::size_t(k)][EntryActive] = value(read(cells::ActiveCharacteristicCell + k));
        announce(k, 1);
    }
    for (int k = 0; k < CharacteristicEntries; ++k) {
        s.IrCharacteristic[std::size_t(k)][EntryFactory] = value(read(cells::FactoryCharacteristicCell + k));
        announce(k, 2);
    }
    for (int i = 1; i <= CalRows; ++i) {
        auto& points = s.IrCalPoints[std::size_t(i)];
        auto& flags = s.IrCalPointActive[std::size_t(i)];
        const auto concentration = read(cells::UserConcentrationBase + i);
        points[UserConcentration] = value(concentration);
        flags[UserPointActive] = active(concentration);
        // The user's concentrations and flags also fill the working columns, replacing what stood
        // there.
        points[PointConcentration] = points[UserConcentration];
        flags[PointTicked] = flags[UserPointActive];
        points[UserCh1] = value(read(cells::UserCh1Base + i));
        announce(i, 3);
    }
    for (int i = 1; i <= CalRows; ++i) {
        auto& points = s.IrCalPoints[std::size_t(i)];
        const auto concentration = read(cells::FactoryConcentrationBase + i);
        points[FactoryConcentration] = value(concentration);
        s.IrCalPointActive[std::size_t(i)][FactoryPointActive] = active(concentration);
        points[FactoryCh1] = value(read(cells::FactoryCh1Base + i));
        points[FactoryCh2] = value(read(cells::FactoryCh2Base + i));
        announce(i, 4);
    }
    // With even one read unanswered the values that did arrive stay in the tables, but the flag is
    // false.
    s.TwoPointCharacteristicRead = unanswered == 0;
    return unanswered;
}

// Returning false leaves the cells written so far changed, so the sensor may then hold a mix of
// new and old entries.
bool WriteCharacteristic(const Progress& progress) {
    const IrState& s = irState();
    for (int k = 0; k < CharacteristicEntries; ++k) {
        if (!modulecells::writeCell(cells::ActiveCharacteristicCell + k,
                                    offset24Cell(s.IrCharacteristic[std::size_t(k)][EntryCalculated])))
            return false;
        // In this loop k is both the entry and the point row, so rows 1..11 are written along with
        // entries 1..11.
        if (k >= 1 && k <= CalRows && s.IrCalPointActive[std::size_t(k)][FactoryPointActive] &&
            !modulecells::writeCell(cells::UserCh1Base + k,
                                    offset24Cell(s.IrCalPoints[std::size_t(k)][PointCh1])))
            return false;
        if (progress)
            progress(k + 1, QString());
    }
    return true;
}

int CopyFactoryCalibration(const Progress& progress) {
    for (int k = 0; k < CharacteristicEntries; ++k) {
        // Progress is reported before the copy, so k is the number of entries already finished
        // while the text names the one in hand.
        if (progress)
            progress(k, QStringLiteral("Restoring Factory Calibration, point #%1/256)").arg(k + 1));
        if (modulecells::copyCells(cells::FactoryCharacteristicCell + k, cells::ActiveCharacteristicCell + k,
                                   1) != 1)
            return k;
        // An entry counts as done only when its Ch1 and Ch2 points were copied too, so a result
        // below CharacteristicEntries means the copy stopped.
        if (k >= 1 && k <= CalRows &&
            (modulecells::copyCells(cells::FactoryCh1Base + k, cells::UserCh1Base + k, 1) != 1 ||
             modulecells::copyCells(cells::FactoryCh2Base + k, cells::UserCh2Base + k, 1) != 1))
            return k;
    }
    return CharacteristicEntries;
}

void ClearTables() {
    KasujTabliceKalibracyjne();
    IrState& s = irState();
    for (auto& entry : s.IrCharacteristic)
        entry[EntryFactory] = 0;
    // The flag falls together with the data, so the zeros are not taken for a characteristic read
    // from the sensor.
    s.TwoPointCharacteristicRead = false;
}

} // namespace ir::mini
