/*
 * Keeps one shared object, built on first use; a reset assigns defaults into it, so held
 * references stay valid.
 */
#include "blocks/OutputsState.h"

OutputsState& outputsState() {
    static OutputsState state;
    return state;
}

void resetOutputsState() {
    outputsState() = OutputsState{};
}
