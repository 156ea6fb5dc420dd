/*
 * Holds the one shared outputs state; a reset assigns defaults in place, so references to it stay
 * valid.
 */
#include "link/OutputLinesState.h"

namespace {
OutputLinesState state;
}

OutputLinesState& outputLinesState() {
    return state;
}

void resetOutputLinesState() {
    state = OutputLinesState{};
}
