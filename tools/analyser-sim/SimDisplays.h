#pragma once

#include "SimModule.h"

#include <chrono>

namespace sim {

// The front-panel displays, the flash card and the input/output lines of a main unit. Assumed
// here, where the analyser's documents say nothing:
// - cells 62, 63 (display sources) and 64 (byte 0 displays fitted, byte 1 card flags) are plain
//   memory; the card's CSD register is in cells 37..40 (mini analysers 27..30: 368..371), most
//   significant byte first, its partition's sectors in cell 42 (373);
// - a write of cell 15 byte 3 with bit 3 set is the line test of lines 1 and 2 (status byte 7
//   bits 0 and 1) for `length`, then they are what they were: bit 6 of the value switches line 1
//   on, bit 7 line 2, neither switches both off;
// - a write of 136 into cell 33 byte 0 is the blow-back valve test: status byte 4 bit 1 is set
//   for `length` (the identify answer's byte 4 is the firmware's third part otherwise).
void installIoLineTests(SimModule& mainUnit, std::chrono::milliseconds length = std::chrono::seconds(8));

// The card of the demo: an 8 GB high-capacity card with a 7.4 GiB partition.
void loadDemoCard(SimModule& mainUnit, bool miniAnalyser);
// Displays 1..5 fitted showing O2, CO2, CO, the pump flow and NO; the card slot with the card;
// no flow alarm.
void loadDemoDisplayCells(SimModule& mainUnit, bool miniAnalyser);
// The pump and flow alarm: status byte 6 bit 6.
void setFlowAlarm(SimModule& mainUnit, bool alarm);

} // namespace sim
