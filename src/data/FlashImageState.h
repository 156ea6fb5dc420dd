#pragma once

#include "data/ModuleMemoryImage.h"

// The memory editor's image: it outlives the editor, so that a reopened editor shows the last
// complete read again. One instance; tests reset it with resetFlashImageState().
struct FlashImageState {
    ModuleMemoryImage FlashImage;
    // FlashImage holds a complete read of all 1024 cells of a module.
    bool FlashImageComplete = false;
};

FlashImageState& flashImageState();
void resetFlashImageState();
