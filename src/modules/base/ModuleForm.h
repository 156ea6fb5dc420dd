#pragma once

#include "blocks/ChannelBlockCodec.h"
#include "core/DialogOpener.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

class QAbstractButton;
class QProgressBar;
class QPushButton;

namespace modulecells {
struct CopyArea;
}

// What every module and calibration window shares: the window session's end, the live reading
// on a timer with its stop button and progress bar, Busy and the greying of the controls that
// write, the close rules and the caption routine (WindowCaptions). A window adds its channel
// table, its own groups and its device class.
class ModuleForm : public QDialog {
    Q_OBJECT
public:
    // Busy follows the whole reading (set while the timer runs) or each pass alone.
    enum class BusyScope { WholeReading, PerPass };
    // A pass that lost an answer stops the reading, or the next tick tries again.
    enum class MissingAnswer { StopReading, NextTick };
    // Closing while reading is refused, or stops the reading and waits for a running pass.
    enum class CloseRule { RefuseWhileReading, StopAndAwait };
    // The buttons Esc presses, by name: one while the live reading runs, one while it is stopped;
    // none where Esc does nothing then. A button that is greyed does not answer Esc either.
    struct EscapeButtons {
        const char* whileReading = nullptr;
        const char* whileStopped = nullptr;
    };
    struct Rules {
        int firstDelayMs = 2000;
        int intervalMs = 2000;
        BusyScope busy = BusyScope::WholeReading;
        MissingAnswer missingAnswer = MissingAnswer::NextTick;
        CloseRule close = CloseRule::RefuseWhileReading;
    };

    ~ModuleForm() override;

    // The live reading runs (CyclicReading of the open window).
    bool reading() const { return reading_; }
    // Switches the live reading on or off (the stop button): Busy, menus and controls follow.
    void setReading(bool on);
    void toggleReading() { setReading(!reading_); }
    // A pass of the live reading, a reload or a write sequence is under way, or a click of this
    // window waits for another window's sequence to end: the writing controls stay greyed.
    bool jobRunning() const { return ownWorkRunning() || sequences::ActionWaiting(this); }
    // The timer's next delay and its interval from then on; tests shorten them.
    void setLiveTiming(int nextDelayMs, int intervalMs);
    int passesRun() const { return passesRun_; }
    QProgressBar* progressBar() const { return progress_; }
    // A click that sends commands, run as one window sequence: now when no sequence runs, else
    // once the running one has ended (one of a kind, tag, waits at a time); the controls follow
    // either way.
    void runAction(const char* tag, std::function<void()> action);

protected:
    ModuleForm(const QString& name, const Rules& rules, QWidget* parent);

    enum class Pass {
        Complete,
        Unanswered, // a command of the pass went unanswered
        Stopped,    // the reading was stopped during the pass
    };
    // One pass of the live reading, on a tick.
    virtual Pass readLivePass() = 0;
    // Enabling and captions of the window's own controls, after every change of state.
    virtual void updateControls() = 0;
    // The window closes: what it keeps of itself is saved before its session ends.
    virtual void closing() {}

    // A pass goes on while the reading runs and Busy is set.
    bool passGoesOn() const;
    // A pass over the channels in order: each channel's live signal, then its result, each handed
    // to the window as it comes. Ends at the first unanswered command or when the reading stops.
    Pass readChannelsLive(const QList<int>& channels,
                          const std::function<void(int, const channelblock::LiveSignal&)>& showSignal,
                          const std::function<void(int, const channelblock::LiveResult&)>& showResult);
    // A control that writes to the module may be used: nothing runs, the reading is stopped,
    // Busy is clear and, where the window asks for it, service mode is on.
    bool canWrite(bool needsServiceMode) const;
    // The main window's menus, re-reading the configuration when asked.
    static void refreshMenus(bool rereadConfig = true);
    // The factory copy of the module's settings in `area`, as a job with the window's progress
    // bar: saved without a question; or, after the question and on Yes, restored, then the
    // window reloaded and the copy stored.
    void saveFactoryCopy(const modulecells::CopyArea& area);
    void restoreFactoryCopy(const modulecells::CopyArea& area, const std::function<void()>& reload);
    // The stop button toggles the reading.
    void setStopButton(QPushButton* button);
    // A control whose click sends commands: each click goes through runAction under the
    // control's name (a check box hands on the state the click gave it).
    void connectAction(QAbstractButton* control, std::function<void()> action);
    void connectAction(QAbstractButton* control, std::function<void(bool)> action);
    // Which of the window's buttons Esc presses; until a window says, none.
    void setEscapeButtons(const EscapeButtons& buttons) { escape_ = buttons; }
    // A reload or write sequence: Busy set while the outermost one runs, menus and controls
    // refreshed at both ends. A close asked for meanwhile happens after it. A window shows its
    // messages within the job and touches nothing of itself after it.
    class Job {
    public:
        explicit Job(ModuleForm& window);
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

    private:
        QPointer<ModuleForm> window_;
        sequences::WindowSequence sequence_;
    };

    // The one gate of every close (close box, Esc, Close buttons).
    void reject() override;
    // Esc presses the window's Esc button of the moment, never closes the window by itself.
    void keyPressEvent(QKeyEvent* event) override;
    // No button is pressed by Enter: the window's buttons write to the module.
    void showEvent(QShowEvent* event) override;

private:
    bool ownWorkRunning() const { return tickRunning_ || jobs_ > 0; }
    void onTick();
    void afterJobs();
    void finishClose();
    QAbstractButton* escapeButton() const;

    Rules rules_;
    EscapeButtons escape_;
    QTimer timer_;
    QProgressBar* progress_;
    bool reading_ = false;
    bool tickRunning_ = false;
    int jobs_ = 0;
    bool closePending_ = false;
    bool closed_ = false;
    int passesRun_ = 0;
};
