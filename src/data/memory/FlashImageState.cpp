/*
 * One state is built on the first call; a reset assigns a fresh value into it, so references
 * already handed out stay valid.
 */
#include "data/memory/FlashImageState.h"

FlashImageState& flashImageState() {
    static FlashImageState state;
    return state;
}

void resetFlashImageState() {
    flashImageState() = FlashImageState{};
}
