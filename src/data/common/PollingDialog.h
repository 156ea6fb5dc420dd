#pragma once

#include <QDialog>
#include <QTimer>

// A window that reads the analyser on its timer Timer1, one pass a tick. A pass lets window
// events run while it waits for answers, so the timer may fire and the user may close the
// window meanwhile: a tick during a pass is dropped, and a close asked for during a pass
// happens once the pass is over, so that no pass outlives its window.
class PollingDialog : public QDialog {
    Q_OBJECT
public:
    // The timer's interval from now on; tests shorten it.
    void setPollInterval(int ms) { Timer1.setInterval(ms); }
    bool passRunning() const { return passRunning_; }
    // One pass now, as a tick of Timer1 runs it (dropped while a pass runs).
    void passNow();
    int passesRun() const { return passesRun_; }
    // A close was asked for: the window goes once the running sequence has ended.
    bool closing() const { return closePending_ || closed_; }

protected:
    PollingDialog(const QString& name, int intervalMs, QWidget* parent);

    // One pass of the window's reading.
    virtual void runPass() = 0;
    // A close may happen now; a refused close leaves the window as it is.
    virtual bool mayClose() const { return true; }
    // The window's last words (settings, the window session), after its last pass.
    virtual void unload() {}

    // The one gate of every close: the close box, Esc and the Close buttons.
    void reject() override;
    // No button is pressed by Enter.
    void showEvent(QShowEvent* event) override;

    QTimer Timer1;

private:
    void finishClose();

    bool passRunning_ = false;
    bool closePending_ = false;
    bool closed_ = false;
    int passesRun_ = 0;
};
