#include "link/WindowSequence.h"

#include "core/AppState.h"
#include "core/Waits.h"
#include "link/LinkState.h"

#include <QCloseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace sequences {

namespace {

struct WaitingAction {
    QPointer<QObject> window;
    const QObject* windowKey; // compared only: the window may have gone
    std::string tag;
    int level;
    std::function<void()> action;
    ShowWaiting showWaiting;
};

struct Running {
    const WindowSequence* sequence;
    int level;     // modal level it runs at
    int waitDepth; // waits it started inside
};

struct Gate {
    std::vector<Running> running;
    std::deque<WaitingAction> waiting;
    int modalScopes = 0;
    bool drainPosted = false;
};

Gate& gate() {
    static Gate g;
    return g;
}

// How deep in modal dialogs the caller stands: each event loop of a modal dialog or box, and
// each scripted dialog, is a level.
int currentLevel() {
    return QThread::currentThread()->loopLevel() + gate().modalScopes;
}

// A sequence holds back what arrives during one of its waits at its level or above; code that
// the sequence itself calls, outside its waits, is part of it.
bool runningAt(int level) {
    const auto& running = gate().running;
    const int depth = modMain::WaitDepth();
    return std::any_of(running.begin(), running.end(),
                       [level, depth](const Running& r) { return r.level >= level && r.waitDepth < depth; });
}

bool actionWaitingAt(int level) {
    const auto& waiting = gate().waiting;
    return std::any_of(waiting.begin(), waiting.end(),
                       [level](const WaitingAction& w) { return w.window && w.level >= level; });
}

void drain();

void postDrain() {
    Gate& g = gate();
    if (g.drainPosted)
        return;
    g.drainPosted = true;
    QTimer::singleShot(0, [] { drain(); });
}

// Runs the first waiting action whose turn has come; the next one gets its turn after it.
void drain() {
    Gate& g = gate();
    g.drainPosted = false;
    for (auto it = g.waiting.begin(); it != g.waiting.end();) {
        if (!it->window) {
            it = g.waiting.erase(it);
            continue;
        }
        if (runningAt(it->level)) {
            ++it;
            continue;
        }
        const std::function<void()> action = std::move(it->action);
        const ShowWaiting showWaiting = std::move(it->showWaiting);
        g.waiting.erase(it);
        {
            const WindowSequence sequence;
            if (showWaiting)
                showWaiting(false);
            action();
        }
        if (!gate().waiting.empty() && !runningAt(currentLevel()))
            postDrain();
        return;
    }
}

} // namespace

WindowSequence::WindowSequence() : level_(currentLevel()), refusalsAtStart_(linkState().RefusedCommands) {
    gate().running.push_back({this, level_, modMain::WaitDepth()});
}

WindowSequence::~WindowSequence() {
    auto& running = gate().running;
    const auto it =
        std::find_if(running.begin(), running.end(), [this](const Running& r) { return r.sequence == this; });
    if (it != running.end())
        running.erase(it);
    if (!gate().waiting.empty())
        postDrain();
}

bool WindowSequence::metRefusal() const {
    return linkState().RefusedCommands != refusalsAtStart_;
}

bool SequenceRunning() {
    return runningAt(currentLevel());
}

bool PollMayStart() {
    const int level = currentLevel();
    return !runningAt(level) && !actionWaitingAt(level);
}

bool ActionWaiting(const QObject* window) {
    const auto& waiting = gate().waiting;
    return std::any_of(waiting.begin(), waiting.end(),
                       [window](const WaitingAction& w) { return w.window && w.windowKey == window; });
}

Turn RunUserAction(QObject* window, const char* tag, std::function<void()> action, ShowWaiting showWaiting) {
    Gate& g = gate();
    const std::string kind(tag);
    for (const WaitingAction& w : g.waiting)
        if (w.window && w.windowKey == window && w.tag == kind)
            return Turn::AlreadyWaiting;
    const int level = currentLevel();
    // Actions take their turns in order: one that waits goes before a later click.
    if (!runningAt(level) && !actionWaitingAt(level)) {
        const WindowSequence sequence;
        action();
        return Turn::Now;
    }
    g.waiting.push_back({QPointer<QObject>(window), window, kind, level, std::move(action), showWaiting});
    if (!runningAt(level))
        postDrain();
    if (showWaiting)
        showWaiting(true);
    return Turn::Later;
}

ShowWaiting GreyWhileWaiting(QWidget* control) {
    return [control = QPointer<QWidget>(control)](bool waiting) {
        if (control)
            control->setEnabled(!waiting);
    };
}

bool PutOffClose(QObject* window, std::function<void()> close, bool* closing) {
    if (!SequenceRunning())
        return false;
    if (closing)
        *closing = true;
    // The gate drops the close when the window has gone, and the flag with it.
    RunUserAction(window, "close", [closing, close = std::move(close)] {
        if (closing)
            *closing = false;
        close();
    });
    return true;
}

bool DeferClose(QWidget& window, QCloseEvent* event) {
    QWidget* target = &window;
    if (!PutOffClose(target, [target] { target->close(); }))
        return false;
    event->ignore();
    return true;
}

ModalScope::ModalScope() {
    ++gate().modalScopes;
}

ModalScope::~ModalScope() {
    --gate().modalScopes;
    if (!gate().waiting.empty())
        postDrain();
}

QString UnansweredText(const QString& text) {
    const auto& running = gate().running;
    const bool refused =
        linkState().CommandRefused || (!running.empty() && running.back().sequence->metRefusal());
    return refused ? modMain::DictText(QStringLiteral("Txt_ProgramBusy")) : text;
}

void ResetForTests() {
    gate() = Gate{};
}

} // namespace sequences
