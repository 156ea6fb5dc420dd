#pragma once

#include "SimModule.h"

namespace sim {

// The relays and analogue outputs of a main unit, as the relays window and the analogue-output
// windows use them. Assumed here, where the analyser's documents say nothing:
// - cells 6, 8, 10 hold OFF (bytes 0-1) and ON (bytes 2-3) thresholds of relay #1, #2 and PV3,
//   cells 7, 9, 11 byte 0 their sources; any value is kept as written;
// - a write of byte i (0..2) of cell 15 switches output i on (8 + 128) or off (8) for 8 s of
//   the PC's clock: the output's status bit (byte 6 bit 1, 2 or 0 of the identify answer; clear
//   is on) shows the test state until then and its own state afterwards; byte 3 (line test) is
//   only stored;
// - command 10 [10, address, k, mode, lo, hi, 0, 0] is echoed and recorded in memory type 10,
//   cell k = {mode, lo, hi, 0}, where the tests read it;
// - cells 0 (pin layout), 4, 13, 79..101 are plain memory; the demo values below make a
//   voltage and a current output follow blocks 0 and 1.
void installOutputs(SimModule& mainUnit);
void loadDemoOutputCells(SimModule& mainUnit);
// The analogue outputs of a stand-alone sensor (types 27..30) in the same cells: assumed to keep
// the main unit's layout, which lies apart from the sensor's calibration cells (20..50,
// 160..230); its outputs follow its CO2 (block 1), the others have no source.
void loadStandAloneOutputCells(SimModule& sensor);

// The memory type where the locks of command 10 are recorded.
constexpr std::uint8_t LockMemoryType = 10;

} // namespace sim
