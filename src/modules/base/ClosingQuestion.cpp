/*
 * Decides whether a window may close and settles its close event accordingly. The decision comes
 * from a callback, which can put the save question to the user; the event is touched only after
 * that returns and the window still exists.
 */
#include "modules/base/ClosingQuestion.h"

#include "link/WindowSequence.h"
#include "modules/base/WindowParts.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

namespace modulewindow {

bool AskToSaveBeforeClosing(const ClosingQuestion& ask, const QString& title, const char* refusalKey,
                            const std::function<bool()>& save) {
    const Prompter::Reply reply =
        prompter().message(ask.icon, ask.questionTitle, ask.question, Prompter::Buttons::YesNoCancel);
    if (reply == Prompter::Reply::Cancel)
        return false;
    if (reply == Prompter::Reply::No)
        return true;
    // A known refusal is reported without calling save, so nothing is written.
    if (refusalKey) {
        prompter().error(title, Text(refusalKey));
        return false;
    }
    if (save())
        return true;
    // A false from save is reported as a module that did not answer.
    prompter().error(title, sequences::UnansweredText(Text("TxtMsg_049")));
    return false;
}

void SettleClose(QWidget& window, QCloseEvent* event, const std::function<bool()>& mayClose,
                 const std::function<void()>& closing) {
    if (sequences::DeferClose(window, event))
        return;
    const QPointer<QWidget> alive(&window);
    const bool closes = mayClose();
    if (!alive)
        return;
    if (!closes) {
        event->ignore();
        return;
    }
    // Runs only once the close is certain, while the window still exists.
    if (closing)
        closing();
    event->accept();
}

} // namespace modulewindow
