#include "data/common/PollingDialog.h"

#include "link/WindowSequence.h"

#include <QPointer>
#include <QPushButton>

PollingDialog::PollingDialog(const QString& name, int intervalMs, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    Timer1.setInterval(intervalMs);
    connect(&Timer1, &QTimer::timeout, this, &PollingDialog::passNow);
}

void PollingDialog::passNow() {
    if (passRunning_ || closed_ || closePending_ || !sequences::PollMayStart())
        return;
    const QPointer<PollingDialog> self(this);
    passRunning_ = true;
    ++passesRun_;
    {
        const sequences::WindowSequence sequence;
        runPass();
    }
    if (!self)
        return;
    passRunning_ = false;
}

void PollingDialog::reject() {
    if (closed_ || closePending_ || !mayClose())
        return;
    Timer1.stop();
    // The window's last words run once no sequence runs, so that nothing of them is turned away.
    closePending_ = true;
    sequences::RunUserAction(this, "close", [this] { finishClose(); });
}

void PollingDialog::finishClose() {
    if (closed_)
        return;
    closed_ = true;
    Timer1.stop();
    {
        // What the window sends as it goes is a sequence too: no other window's poll starts in it.
        const sequences::WindowSequence ending;
        unload();
    }
    QDialog::reject();
}

void PollingDialog::showEvent(QShowEvent* event) {
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    QDialog::showEvent(event);
}
