#pragma once

#include "data/memory/FlashImageSource.h"
#include "data/memory/ModuleMemoryImage.h"

// The memory editor's image: it outlives the editor, so that a reopened editor of the same
// module shows the last complete read again. One instance; tests reset it with
// resetFlashImageState().
struct FlashImageState {
    ModuleMemoryImage FlashImage;
    // FlashImage holds a complete read of all 1024 cells of a module.
    bool FlashImageComplete = false;
    // Where FlashImage came from: set by a complete read, a file loaded and a file saved.
    flashee::ImageSource Source;
};

FlashImageState& flashImageState();
void resetFlashImageState();
