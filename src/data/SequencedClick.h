#pragma once

#include "link/WindowSequence.h"

#include <functional>

class QObject;

namespace datawindows {

// A click whose work talks to the analyser (a read, a write, a reload): the work runs now when
// no window sequence runs, else once the running one has ended, and is one window sequence
// itself, waits and boxes included. Nothing runs when the window has gone by then, or when
// mayRun() (where given) says no, for instance because a close was asked for meanwhile.
sequences::Turn RunSequencedClick(QObject* window, const char* tag, std::function<bool()> mayRun,
                                  std::function<void()> work);

// A close asked for while a window sequence runs is put off until it has ended, so that what the
// close sends is not turned away: *closing is set meanwhile (clicks that wait for their turn
// look at it and stay away), then cleared as close runs. False when no sequence runs: the
// caller closes now.
bool PutOffClose(QObject* window, bool* closing, std::function<void()> close);

} // namespace datawindows
