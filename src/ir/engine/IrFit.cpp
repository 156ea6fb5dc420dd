/*
 * Turns the points of the grid into the characteristic that is written to the module. The grid is
 * first copied into the IR state, then coverage is tested and the curve is calculated from that
 * state alone. Ticked points are normalised with X20 and joined by straight lines or by a power
 * law, and the result is sampled at equal concentration steps. A failure does not stop the
 * calculation: the tables are still filled, and only the return value tells.
 */
#include "ir/engine/IrFit.h"

#include "ir/engine/IrState.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace ir {

namespace {

struct Point {
    double c; // concentration, ppm
    double s; // normalised signal
};

std::optional<std::int32_t> toInt32(double value) {
    // The range is tested before the cast, which would be undefined for a value that int32 cannot
    // hold.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// The line through the lower and upper point around z, extended beyond the outer points.
// `points` holds the ticked rows in order.
double linearAt(const std::vector<Point>& points, double z) {
    // Needs at least two points in rising order. Keeping `lower` off the last point and starting
    // `upper` at the second leaves two different points even when z lies outside them all.
    const std::size_t last = points.size() - 1;
    std::size_t lower = 0;
    for (std::size_t k = 0; k < last; ++k)
        if (points[k].c <= z)
            lower = k;
    std::size_t upper = last;
    for (std::size_t k = 1; k <= last; ++k)
        if (points[k].c > z) {
            upper = k;
            break;
        }
    const auto [u, v] = points[lower];
    const auto [r, o] = points[upper];
    // Intercept plus slope times z: the points (0, 1000) and (500, 3000) give 1000 + 4 * 250 =
    // 2000 at z = 250.
    return (v * r - u * o) / (r - u) + (o - v) / (r - u) * z;
}

// y = A z^w + B z + C through three consecutive points: the lowest whose concentration is at
// most z (among all but the last two; else the first) and the two after it.
double powerLawAt(const std::vector<Point>& points, double z, double w) {
    // Needs at least three points; with fewer, the unsigned subtraction would wrap around.
    const std::size_t lastLower = points.size() - 3;
    std::size_t lower = 0;
    for (std::size_t k = 0; k <= lastLower; ++k)
        if (points[k].c <= z)
            lower = k;
    const auto [u, v] = points[lower];
    const auto [r, o] = points[lower + 1];
    const auto [m, h] = points[lower + 2];
    const double uw = std::pow(u, w), rw = std::pow(r, w), mw = std::pow(m, w);
    // Subtracting the first point's equation removes C, and combining the two differences removes
    // A, which leaves B. With w = 2, the points (0, 1), (1, 3) and (2, 7) give B = 1, A = 1 and C
    // = 1. An exponent of 1 would make the denominator 0.
    const double b =
        ((o - v) * (mw - uw) - (rw - uw) * (h - v)) / ((r - u) * (mw - uw) - (rw - uw) * (m - u));
    const double a = (o - v - b * (r - u)) / (rw - uw);
    const double c = v - b * u - a * uw;
    return a * std::pow(z, w) + b * z + c;
}

} // namespace

void UstalTabKal(IrGrid& grid, IrState& state) {
    for (int i = 1; i <= CalRows; ++i) {
        IrGridRow& row = grid.row(i);
        if (!row.ticked) {
            for (QString* text : {&row.ch1, &row.ch2})
                if (!pointSignal(*text))
                    *text = QStringLiteral("0");
        }
        state.IrCalPoints[i][PointConcentration] =
            pointConcentration(row.concentration, state.IrUnit).value_or(0);
        state.IrCalPointActive[i][PointTicked] = row.ticked;
        state.IrCalPoints[i][PointCh1] = pointSignal(row.ch1).value_or(0);
        state.IrCalPoints[i][PointCh2] = pointSignal(row.ch2).value_or(0);
    }
}

bool PokrycieZakresu(const IrState& state) {
    // 70 % of the span: a step of 20 ppm gives 5120 * 0.7 = 3584, and at least one ticked point
    // must lie above it.
    const double limit = double(state.IrDeltaPpm) * 256 * 0.7;
    for (int i = 1; i <= CalRows; ++i)
        if (state.IrCalPointActive[i][PointTicked] && state.IrCalPoints[i][PointConcentration] > limit)
            return true;
    return false;
}

double FitExponent(std::uint8_t gasCode) {
    // Held as float and widened on return, so the exponent differs slightly from the same decimal
    // written as a double.
    float w = 0.78f;
    switch (gasCode) {
    case 5: // CO2
        w = 0.631f;
        break;
    case 7: // NO
        w = 1.393f;
        break;
    case 8: // SO2
        w = 2.1f;
        break;
    default: // CO, CH4 and every other gas
        break;
    }
    return double(w);
}

double NormalisedSignal(double ch1, double ch2, double x20, double k) {
    // With ch2 equal to x20 the result is ch1 itself. For k = 100, ch1 = 40, ch2 = 50 and x20 = 60
    // it is 100 - 60 * 40 / 50 = 52.
    return k - (k - ch1) * (k - x20) / (k - ch2);
}

bool ObliczAproksymacje(IrState& state, int option, std::uint8_t gasCode, double k) {
    // Any other option keeps the type already in the state.
    if (option == 0 || option == 1)
        state.IrApproximationType = std::uint8_t(option);
    bool ok = true;
    std::vector<Point> points;
    for (int i = 1; i <= CalRows; ++i) {
        const bool ticked = state.IrCalPointActive[i][PointTicked];
        const auto normalised = toInt32(
            NormalisedSignal(state.IrCalPoints[i][PointCh1], state.IrCalPoints[i][PointCh2], state.IrX20, k));
        // A row that takes no part only lands in the record; a ticked one must be a number.
        if (!normalised && ticked)
            ok = false;
        state.IrCalNormPoints[i][NormConcentration] = state.IrCalPoints[i][PointConcentration];
        state.IrCalNormPoints[i][NormSignal] = normalised.value_or(0);
        // The fit uses the rounded signals just stored, so it matches the normalised points kept
        // in the state.
        if (ticked)
            points.push_back({double(state.IrCalNormPoints[i][NormConcentration]),
                              double(state.IrCalNormPoints[i][NormSignal])});
    }
    const std::uint8_t type = state.IrApproximationType;
    if ((type == 0 && points.size() < 2) || (type == 1 && points.size() < 3))
        ok = false;
    const double w = FitExponent(gasCode);
    for (int i = 0; i < CharacteristicEntries; ++i) {
        const double z = double(i) * state.IrDeltaPpm;
        double y = 0;
        if (ok && type == 0)
            y = linearAt(points, z);
        else if (ok && type == 1)
            y = powerLawAt(points, z, w);
        const auto entry = offset24Value(y);
        // Once an entry does not fit, ok is false and the rest of the curve is calculated from 0.
        if (!entry)
            ok = false;
        state.IrCharacteristic[i][EntryConcentration] = toInt32(z).value_or(0);
        state.IrCharacteristic[i][EntryCalculated] = entry.value_or(0);
    }
    // Each entry must be strictly above the one before. This also refuses the flat curve left by a
    // step of 0 ppm or an unknown type.
    for (int i = 1; i < CharacteristicEntries; ++i)
        if (state.IrCharacteristic[i][EntryCalculated] <= state.IrCharacteristic[i - 1][EntryCalculated])
            ok = false;
    return ok;
}

} // namespace ir
