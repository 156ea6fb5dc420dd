/*
 * Hands clicks and closes to the sequence gate, which may run them later, so their conditions are
 * tested when they run.
 */
#include "data/SequencedClick.h"

#include <QObject>
#include <QPointer>

namespace datawindows {

sequences::Turn RunSequencedClick(QObject* window, const char* tag, std::function<bool()> mayRun,
                                  std::function<void()> work) {
    const QPointer<QObject> self(window);
    return sequences::RunUserAction(window, tag, [self, mayRun = std::move(mayRun), work = std::move(work)] {
        // The window is tested first, since mayRun may use it.
        if (!self || (mayRun && !mayRun()))
            return;
        // Lives until work() returns, which makes the whole work one sequence.
        const sequences::WindowSequence sequence;
        work();
    });
}

bool PutOffClose(QObject* window, bool* closing, std::function<void()> close) {
    if (!sequences::SequenceRunning())
        return false;
    *closing = true;
    // The gate drops the action when the window has gone, and *closing with it.
    sequences::RunUserAction(window, "close", [closing, close = std::move(close)] {
        *closing = false;
        // The flag is cleared beforehand because close() may destroy the window that holds it.
        close();
    });
    return true;
}

} // namespace datawindows
