#pragma once

#include "core/Prompter.h"

#include <QString>

#include <functional>

class QCloseEvent;
class QWidget;

namespace modulewindow {

// The closing question of a window with unsaved changes (Yes, No, Cancel): Cancel keeps the
// window, No lets it close, Yes saves first. A save that is refused (refusalKey, a dictionary
// key) or fails ("TxtMsg_049") is reported under `title` and keeps the window, so nothing
// edited is lost.
struct ClosingQuestion {
    Prompter::Icon icon = Prompter::Icon::Warning;
    QString questionTitle;
    QString question;
};
bool AskToSaveBeforeClosing(const ClosingQuestion& ask, const QString& title, const char* refusalKey,
                            const std::function<bool()>& save);

// Accepts or ignores a close event by what `mayClose` says; it may run the event loop, so a
// window that went meanwhile is left alone. `closing` runs before a close is accepted. A close
// asked for while a sequence runs is settled once it has ended.
void SettleClose(QWidget& window, QCloseEvent* event, const std::function<bool()>& mayClose,
                 const std::function<void()>& closing = {});

} // namespace modulewindow
