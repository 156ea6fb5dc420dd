#pragma once

#include <QWidget>

#include <functional>

namespace modSettings {

// A click of a settings window that sends commands: runs now when no window sequence runs, else
// once the running one has ended (see link/WindowSequence.h). The window is greyed while the
// click waits, as while it saves, so that a second click is not made meanwhile.
void ClickWhenFree(QWidget& window, const char* tag, std::function<void()> action);

// Closing by reject() (the close button, Escape) while a sequence of the window runs: put off
// until it has ended. True when it was put off.
bool DeferReject(QWidget& window, std::function<void()> reject);

} // namespace modSettings
