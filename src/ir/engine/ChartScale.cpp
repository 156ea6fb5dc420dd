/*
 * Turns data ranges into chart axes whose divisions fall on round numbers, and thins out the
 * division numbers until they fit. It is plain arithmetic without shared state.
 */
#include "ir/engine/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace ir {

AxisScale HorizontalScale(std::int32_t deltaPpm) {
    const double end = 250.0 * (deltaPpm == 0 ? 1 : deltaPpm);
    return {std::min(0.0, end), std::max(0.0, end), 5, 5};
}

AxisScale VerticalScale(const std::vector<double>& values) {
    double low = 20000, high = 0;
    for (const double s : values) {
        low = std::min(low, s);
        high = std::max(high, s);
    }
    // An empty list leaves low above high. It ends as 0 .. 1100000 with 22 major divisions and 2
    // minor ones in each.
    if (low > high) {
        low = 0;
        high = 1000000;
    }
    constexpr double step = 100000;
    AxisScale scale;
    scale.minimum = step * std::floor(low / step);
    scale.maximum = step * (std::trunc(high / step) + 1);
    scale.majorDivisions = int((scale.maximum - scale.minimum) / 50000);
    scale.minorDivisions = scale.majorDivisions >= 11 ? 2 : scale.majorDivisions >= 6 ? 5 : 10;
    return scale;
}

int NumberEveryNthDivision(double divisionPixels, double numberPixels) {
    int every = 1;
    // Divisions of 12 pixels and a number of 50 stop at 5, since 24 is too little and 60 is
    // enough.
    for (const int step : {1, 2, 5, 10, 20, 50, 100}) {
        every = step;
        if (divisionPixels * step >= numberPixels)
            break;
    }
    return every;
}

} // namespace ir
