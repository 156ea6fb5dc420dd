#pragma once

#include "SimModule.h"

#include <array>
#include <cstdint>

namespace sim {

// The atmospheric-pressure compensation of the newer IR module: cell 62 set to one-point
// compensation by the sensor (bytes 2, 3 = 255, 170), keeping its reference pressure, and the
// multipoint table of cells 160..194 filled as a module calibrated at three pressures with three
// gases: gases 0, 1000, 5000 (4 and 5 not in use), pressures 900.0, 1000.0, 1100.0 hPa (4 and 5
// not in use) and readings that rise with the pressure. The module's own whole-cell writes, their
// echo faults and its silence switch cover these cells as every other.
struct SimPressureCompensation {
    static void install(SimModule& module);

    static constexpr std::array<int, 3> Gases{0, 1000, 5000};
    static constexpr std::array<int, 3> PressuresTenthsHpa{9000, 10000, 11000};
    // The reading of gas g at pressure p (both in use).
    static constexpr int Reading(int p, int g) { return Gases[std::size_t(g)] * (9 + p) / 10; }
};

} // namespace sim
