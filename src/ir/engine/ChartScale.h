#pragma once

#include <cstdint>
#include <vector>

// The axes of the calibration-curve chart.
namespace ir {

struct AxisScale {
    double minimum = 0;
    double maximum = 0;
    int majorDivisions = 0;
    int minorDivisions = 0; // per major division
    bool operator==(const AxisScale&) const = default;
};

// 0 .. 250 steps, 5 major and 5 minor divisions; a step of 0 gives 0 .. 250.
AxisScale HorizontalScale(std::int32_t deltaPpm);

// From the signals of the shown series: the range starts at 20000 .. 0 and takes in every
// value; with none it is 0 .. 1000000. The minimum goes down and the maximum up to whole
// 100000s (the maximum always one step above), with a major division every 50000 and 2, 5 or
// 10 minor divisions as the majors are many or few.
AxisScale VerticalScale(const std::vector<double>& values);

// Which divisions carry a number: every 1st, 2nd, 5th, 10th ... (up to every 100th), the first
// whose spacing gives a number the pixels it needs to be read whole.
int NumberEveryNthDivision(double divisionPixels, double numberPixels);

} // namespace ir
