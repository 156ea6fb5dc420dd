/*
 * Keeps one shared state, built on first use; a reset assigns into the same object, so references
 * stay valid.
 */
#include "data/FlashImageState.h"

FlashImageState& flashImageState() {
    static FlashImageState state;
    return state;
}

void resetFlashImageState() {
    flashImageState() = FlashImageState{};
}
