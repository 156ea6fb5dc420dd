/*
 * Passes a window's clicks and closing to RunUserAction, and greys the window while a click waits
 * its turn.
 */
#include "settings/ClickWhenFree.h"

#include "link/WindowSequence.h"

#include <QPointer>

#include <memory>

namespace modSettings {

void ClickWhenFree(QWidget& window, const char* tag, std::function<void()> action) {
    const QPointer<QWidget> self(&window);
    // Shared with the action, which may run after this call has returned. It stays false for an
    // action run at once, so that one does not enable a window disabled elsewhere.
    const auto greyed = std::make_shared<bool>(false);
    const sequences::Turn turn =
        sequences::RunUserAction(&window, tag, [self, greyed, action = std::move(action)] {
            // Another click that still waits keeps the window greyed.
            if (self && *greyed && !sequences::ActionWaiting(self))
                self->setEnabled(true);
            action();
        });
    if (turn == sequences::Turn::Now)
        return;
    *greyed = true;
    window.setEnabled(false);
}

bool DeferReject(QWidget& window, std::function<void()> reject) {
    if (!sequences::SequenceRunning())
        return false;
    sequences::RunUserAction(&window, "close", std::move(reject));
    return true;
}

} // namespace modSettings
