#pragma once

#include "SimModule.h"

#include <cstdint>

namespace sim {

// A generation III CPU (type 230; 144 is its "Fluvan" variant and 152 the CPU with one
// toxic-gas sensor and the O2 sensor in channel 0): channel blocks 0..8, serial number (cell
// 3), flags (5), VOC use (32), zero shifts or O2 calibration (60) and O2 range (70), live values
// that move from one reading to the next, and the channel commands 5..8 and 20.
void loadCpuGen3(SimModule& module, std::uint8_t type = 230);

// The demo analyser's CPU, for the results windows: live values of its measurement blocks
// (command 11) that move from one reading to the next, in the decimals of the block descriptors
// (SimBlockDescriptors.h), and the ambient temperature in hundredths of a degree as the result
// of channel 3.
void addDemoBlockValues(SimModule& module);

} // namespace sim
