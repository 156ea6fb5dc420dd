#pragma once

#include <QObject>
#include <QString>

class QCloseEvent;
class QWidget;

#include <functional>

// The program talks to the analyser in window sequences: a poll pass, a save, a transfer or a
// reload, from its first command to its last wait. Every wait lets window events run, so a click
// or a timer can arrive in the middle of one; its commands must not interleave with the running
// sequence's (the command layer would turn them away). One rule for every window:
// - a sequence holds a WindowSequence for its whole length;
// - a timer's poll starts only when PollMayStart();
// - a user action that sends commands, and a close, go through RunUserAction: at once when no
//   sequence runs, else once, as soon as the running one has ended, as a sequence of its own;
//   nothing when the window has gone first. Stop and Cancel buttons act at once and are not
//   passed through it.
// What holds back is a sequence's wait: a click or a timer that arrives while a sequence waits
// (for an answer, a pause, a turn of events in a long loop) waits for it, while code that the
// sequence calls itself runs as part of it. A modal dialog or box that a sequence shows suspends
// it: the dialog's own actions and polls do not wait for the sequence beneath it.
namespace sequences {

class WindowSequence {
public:
    WindowSequence();
    ~WindowSequence();
    WindowSequence(const WindowSequence&) = delete;
    WindowSequence& operator=(const WindowSequence&) = delete;

    // A command of this sequence was turned away because another was under way.
    bool metRefusal() const;

private:
    int level_;
    int refusalsAtStart_;
};

// A sequence waits beneath the caller at its level: the caller is an event that arrived during
// its wait (a sequence beneath a modal dialog the caller is in does not count).
bool SequenceRunning();
// A poll may start: no sequence runs and no user action waits for its turn.
bool PollMayStart();
// An action of this window waits for its turn; the window greys its writing controls meanwhile.
bool ActionWaiting(const QObject* window);

enum class Turn {
    Now,           // it ran at once
    Later,         // it waits for the running sequence
    AlreadyWaiting // the same action of this window waits already: not queued twice
};
// Runs action now when no sequence runs, else once as soon as the running one has ended; either
// way the action is a sequence. One action of a kind (tag) waits per window; nothing runs when
// the window has gone first. showWaiting, where given, shows that the click waits (its button or
// the window's writing controls greyed): it is called with true as the action starts to wait and
// with false as its turn comes, before it runs; not when it runs at once.
using ShowWaiting = std::function<void(bool waiting)>;
Turn RunUserAction(QObject* window, const char* tag, std::function<void()> action,
                   ShowWaiting showWaiting = {});

// The ShowWaiting that greys one control, or a whole window, while the click waits.
ShowWaiting GreyWhileWaiting(QWidget* control);

// A close asked for while a sequence runs (reject(), Escape, a Close button) is put off: close
// runs once the sequence has ended, so that what closing sends (the window session's refresh) is
// not turned away. True when it was put off; false when the caller closes now. Where given,
// *closing is set while the close is put off (clicks that wait for their turn look at it and stay
// away) and cleared as close runs; it belongs to the window.
bool PutOffClose(QObject* window, std::function<void()> close, bool* closing = nullptr);
// The same from a close event: the event is ignored and the window closed again later.
bool DeferClose(QWidget& window, QCloseEvent* event);

// Marks a dialog run modally without an event loop of its own (a scripted dialog in tests): like
// an event loop, it suspends the sequences beneath it.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// The text of a box that reports an unanswered command: the given one when the analyser was
// asked, or that the program was busy when the running sequence's command was turned away.
QString UnansweredText(const QString& text);

// Forgets every sequence and waiting action; tests only.
void ResetForTests();

} // namespace sequences
