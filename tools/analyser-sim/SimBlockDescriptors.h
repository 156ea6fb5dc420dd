#pragma once

#include "SimBus.h"

namespace sim {

// The block descriptors of the demo analyser's main unit (memory type 5, cell 4 x block): byte 2
// gives every block 0..63 the unit and decimals of its kind, as decimals + 8 x unit code from
// firmware 10.3.4 on (and on the type-152 CPU) or as decimals alone before. Blocks 39..46, the
// analogue inputs, follow the analogue-input module in the slots whenever they are read: mA for
// a current input, V otherwise.
void loadBlockDescriptors(SimAnalyser& analyser);

} // namespace sim
