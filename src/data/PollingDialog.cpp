/*
 * Runs timed passes and delays a close asked for during a pass: reject() only marks it, and
 * passNow() queues finishClose() afterwards.
 */
#include "data/PollingDialog.h"

#include <QPointer>
#include <QPushButton>

PollingDialog::PollingDialog(const QString& name, int intervalMs, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    Timer1.setInterval(intervalMs);
    connect(&Timer1, &QTimer::timeout, this, &PollingDialog::passNow);
}

void PollingDialog::passNow() {
    if (passRunning_ || closed_)
        return;
    const QPointer<PollingDialog> self(this);
    passRunning_ = true;
    ++passesRun_;
    runPass();
    // The window may have been destroyed during runPass(); its members must not be touched then.
    if (!self)
        return;
    passRunning_ = false;
    if (closePending_)
        QTimer::singleShot(0, this, &PollingDialog::finishClose);
}

void PollingDialog::reject() {
    if (closed_ || !mayClose())
        return;
    Timer1.stop();
    if (passRunning_) {
        closePending_ = true;
        return;
    }
    finishClose();
}

void PollingDialog::finishClose() {
    // If another pass has started before the queued call arrives, this returns, and the end of
    // that pass queues it again.
    if (closed_ || passRunning_)
        return;
    closed_ = true;
    Timer1.stop();
    unload();
    QDialog::reject();
}

void PollingDialog::showEvent(QShowEvent* event) {
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    QDialog::showEvent(event);
}
