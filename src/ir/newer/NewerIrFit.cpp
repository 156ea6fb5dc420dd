/*
 * Computes the characteristic from the ticked calibration points, reading from and writing to the
 * same IrState. The first loop normalises the points, the second evaluates a curve y = A x^w + B x
 * + C through three neighbouring points for each entry, and the last checks that the entries rise.
 * A single flag gathers failures from the three stages; the tables are filled to the end even
 * then, with 0 where no value exists. Points are taken in row order, so they must already be
 * sorted by concentration.
 */
#include "ir/newer/NewerIrFit.h"

#include "ir/engine/IrFit.h"
#include "ir/engine/IrGrid.h"
#include "ir/engine/IrState.h"

#include <cmath>
#include <vector>

namespace modCalibrationIR {

namespace {

struct Point {
    double x; // concentration, ppm
    double y; // normalised signal
};

// P1: the highest of the active points but the two highest whose concentration is not above x,
// else the lowest; P2 and P3 the two active points after it.
std::size_t lowerPoint(const std::vector<Point>& points, double x) {
    std::size_t lower = 0;
    // Written as k + 2 < size because size - 2 would wrap round for fewer than two points. With
    // points at 0, 100, 200, 300 and 400, x = 350 stops at index 2, so the curve uses 200, 300 and
    // 400.
    for (std::size_t k = 0; k + 2 < points.size(); ++k)
        if (points[k].x <= x)
            lower = k;
    return lower;
}

} // namespace

bool ObliczAproksymacje(IrState& state, std::uint8_t gasCode) {
    bool ok = true;
    std::vector<Point> points; // the active points in index order
    for (int i = 1; i <= ir::CalRows; ++i) {
        const double normalised = std::nearbyint(ir::NormalisedSignal(state.IrCalPoints[i][ir::PointCh1],
                                                                      state.IrCalPoints[i][ir::PointCh2],
                                                                      state.IrX20, NormalisationConstant));
        const auto value = ir::offset24Value(normalised);
        // An unticked row whose signal does not fit is stored as 0 and does no harm; only a ticked
        // one spoils the fit.
        if (!value && state.IrCalPointActive[i][ir::PointTicked])
            ok = false;
        state.IrCalNormPoints[i][ir::NormConcentration] = state.IrCalPoints[i][ir::PointConcentration];
        state.IrCalNormPoints[i][ir::NormSignal] = value.value_or(0);
        if (state.IrCalPointActive[i][ir::PointTicked])
            points.push_back({double(state.IrCalNormPoints[i][ir::NormConcentration]),
                              double(state.IrCalNormPoints[i][ir::NormSignal])});
    }
    if (points.size() < 3)
        ok = false;
    const double w = ir::FitExponent(gasCode);
    for (int k = 0; k < ir::CharacteristicEntries; ++k) {
        const double x = double(k) * state.IrDeltaPpm;
        std::optional<std::int32_t> entry;
        if (ok) {
            const std::size_t p = lowerPoint(points, x);
            const auto [x1, y1] = points[p];
            const auto [x2, y2] = points[p + 1];
            const auto [x3, y3] = points[p + 2];
            const double x1w = std::pow(x1, w), x2w = std::pow(x2, w), x3w = std::pow(x3, w);
            // Subtracting the first point's equation from the other two removes C, and eliminating
            // A from that pair leaves B. The order matters: A is computed from the already rounded
            // B, and C from both, so that the later terms absorb most of the rounding.
            const double b = std::nearbyint(((y2 - y1) * (x3w - x1w) - (x2w - x1w) * (y3 - y1)) /
                                            ((x2 - x1) * (x3w - x1w) - (x2w - x1w) * (x3 - x1)));
            const float a = float((y2 - y1 - b * (x2 - x1)) / (x2w - x1w));
            const double c = std::nearbyint(y1 - b * x1 - double(a) * x1w);
            entry = ir::offset24Value(double(a) * std::pow(x, w) + b * x + c);
        }
        // Clearing the flag here also skips the fit for the entries that follow, which then get 0.
        if (!entry)
            ok = false;
        state.IrCharacteristic[k][ir::EntryConcentration] = std::int32_t(x); // at most 255 x 65535
        state.IrCharacteristic[k][ir::EntryCalculated] = entry.value_or(0);
    }
    // Equal neighbours count as a failure too, so a flat stretch of the curve is refused.
    for (int k = 1; k < ir::CharacteristicEntries; ++k)
        if (state.IrCharacteristic[k][ir::EntryCalculated] <=
            state.IrCharacteristic[k - 1][ir::EntryCalculated])
            ok = false;
    return ok;
}

} // namespace modCalibrationIR
