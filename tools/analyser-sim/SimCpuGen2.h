#pragma once

#include "SimModule.h"

namespace sim {

// What a generation II CPU is built with, on request.
struct CpuGen2Options {
    // Firmware numbered the older way: identity byte 2 below 8 (shown as 259.07).
    bool oldVersion = false;
    // Channel 0 measures the atmospheric pressure (type 19) with its two calibration points.
    bool pressureChannel0 = false;
};

// A generation II CPU (type 245): channel blocks 0 Tox0 (CO), 1 O2 (its sensor kind in byte 1 of
// cell 272), 2 Tox1 (NO), 3 Tint; serial number (cell 3), zero shifts of channels 0 and 2 (cell
// 60), O2 range (cell 70: 0 = 20.95 %, 1 = 25 %), live values that move, and the channel commands
// 5..8 and 20 of SimChannelCommands.h.
void loadCpuGen2(SimModule& module, CpuGen2Options options = {});

} // namespace sim
