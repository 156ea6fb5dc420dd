#pragma once

#include "SimModule.h"

// The analogue-input module (type 104) in a slot: eight inputs, 0..3 voltage and 4..7 current
// inputs, their zero signals in field +9 of the block, references at +3/+4 with their signals at
// +6/+7, averaging times at +12; the date (cell 1, a day number), serial (3) and calibration type
// (5, 85 auto). Commands 5 (the zero signal takes the live signal), 7 and 8 (reference and its
// signal) and 20 answer with their echo (SimChannelCommands.h); results are in hundredths.
namespace sim {

void loadAnalogueInputModule(SimModule& module);

} // namespace sim
