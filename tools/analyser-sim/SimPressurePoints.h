#pragma once

#include "SimModule.h"

namespace sim {

// The two calibration points of an atmospheric-pressure channel: references 950.0 and 1050.0 hPa
// in tenths (+3, +4) with the signals measured at them (+6, +7), and a live pressure of about
// 1013.2 hPa (result in tenths) at about 1.56 V. Set before the module's channel commands are
// installed, so that commands 7 and 8 overwrite the points and the live values move around these.
void installPressurePoints(SimModule& module, int channel);

// The least main unit of type 29 that calibrates its pressure channel 6: channel blocks 0..6 with
// the channel commands, serial number and identity; no IR behaviour.
void loadPressureMainUnit29(SimModule& module);

} // namespace sim
