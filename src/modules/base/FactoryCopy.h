#pragma once

#include "modules/base/ModuleCells.h"

class QProgressBar;

// The factory copy of a module's settings as its window runs it: saved without a question,
// restored after one, each with the window's progress bar; a copy that stops says at which cell.
namespace factorycopy {

// Copies the area one way; true when every cell went through.
bool Run(QProgressBar* progress, const modulecells::CopyArea& area, bool restore);
// The question before a restore; true on Yes.
bool ConfirmRestore();
// After a restored copy and the window's reload: the store command, then the message that the
// factory settings are back, or the failure.
void StoreRestored();

} // namespace factorycopy
