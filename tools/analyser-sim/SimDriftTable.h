#pragma once

#include "SimModule.h"

namespace sim {

// The thermal-drift table every IR module keeps (cells 416..437): curve 0 for 0 ppm with points
// 0..2 in use, curve 1 for 10000 ppm with points 0 and 1 in use, at 10, 20 .. 50 degC. Curve 1's
// first signal keeps byte 0 at 10: the same byte is channel 10's averaging time (cell 428).
// The cells answer, refuse and fall silent through the module's common faults.
void loadDriftTable(SimModule& module);

// The newer module's switch of the multipoint temperature correction, cell 64 byte 2: on (85).
void loadDriftCorrectionSwitch(SimModule& module);

} // namespace sim
