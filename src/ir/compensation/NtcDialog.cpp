/*
 * Polls the live channels of a calibration dialog on a timer and lets settings be written only
 * while that polling is stopped. Timer1 being active is what counts as measuring; working_ marks a
 * reading or write in progress, and the two together decide Busy and which controls are enabled. A
 * subclass hands over its buttons, live boxes and write controls first, then calls load. Calls to
 * the module can outlive the dialog, so code that touches members after one first checks a
 * QPointer to itself.
 */
#include "ir/compensation/NtcDialog.h"

#include "core/Prompter.h"
#include "ir/compensation/NtcCalibration.h"
#include "link/DetectionHooks.h"
#include "link/WindowSequence.h"
#include "modules/base/WindowParts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int TickMs = 2000;
}

// Both caption keys are kept as bare pointers and looked up again at each enabling pass, so the
// strings must outlive the dialog.
NtcDialog::NtcDialog(const QString& name, const char* haltKey, const char* readKey, QWidget* parent)
    : QDialog(parent), haltKey_(haltKey), readKey_(readKey) {
    setObjectName(name);
    setModal(true);
    Timer1.setInterval(TickMs);
    connect(&Timer1, &QTimer::timeout, this, &NtcDialog::onTick);
}

NtcDialog::~NtcDialog() {
    // Busy is program-wide, so a dialog destroyed while it holds Busy has to give it back here.
    Timer1.stop();
    if (busy_)
        SetBusyWithMenus(false);
}

void NtcDialog::setButtons(QPushButton* measurements, QPushButton* close) {
    Command2 = measurements;
    CancelButton = close;
    connect(Command2, &QPushButton::clicked, this, &NtcDialog::Command2_Click);
    connect(CancelButton, &QPushButton::clicked, this, &NtcDialog::reject);
}

void NtcDialog::load() {
    {
        // The block ends this sequence before onTick runs, because a poll does not start inside a
        // window sequence and the first reading would be skipped.
        const sequences::WindowSequence settings;
        if (!reread())
            return;
    }
    setMeasuring(true);
    onTick();
}

bool NtcDialog::reread() {
    const QPointer<NtcDialog> self(this);
    CzytajNastawyIRNTC();
    if (!self)
        return false;
    WypelnijForme();
    return true;
}

std::optional<int> NtcDialog::referenceIn(QLineEdit* box) {
    const auto reference = ntc::ReferenceToSend(box->text());
    if (!reference) {
        prompter().warning(windowTitle(), modulewindow::Text("TxtIRNTC_009"));
        box->setFocus();
        box->selectAll();
    }
    return reference;
}

void NtcDialog::showSetting(QLineEdit* box, std::optional<int> value) {
    box->setText(modulewindow::shown(value, [](int v) { return QString::number(v); }));
}

void NtcDialog::setMeasuring(bool on) {
    if (on)
        Timer1.start();
    else
        Timer1.stop();
    refreshBusy();
    UstalAktywnoscWFormie();
}

void NtcDialog::refreshBusy() {
    const bool busy = measuring() || working_;
    if (busy == busy_)
        return;
    // Stored before the call, so that a nested refreshBusy during the menu refresh finds no change
    // and returns.
    busy_ = busy;
    SetBusyWithMenus(busy);
}

void NtcDialog::requestWrite(const char* tag, std::function<void()> write) {
    const QPointer<NtcDialog> self(this);
    sequences::RunUserAction(
        this, tag,
        [self, write = std::move(write)] {
            // The action may run long after the click, when the dialog is already closed or
            // destroyed.
            if (!self || self->closed_)
                return;
            write();
            if (self)
                self->UstalAktywnoscWFormie();
        },
        [this](bool) { UstalAktywnoscWFormie(); });
}

void NtcDialog::UstalAktywnoscWFormie() {
    const bool on = measuring();
    const bool waiting = working_ || sequences::ActionWaiting(this);
    for (QWidget* w : writeControls_)
        w->setEnabled(!on && !waiting);
    for (const LiveBoxes& b : live_)
        for (QLineEdit* box : {b.resistance, b.signal, b.temperature})
            box->setEnabled(on);
    CancelButton->setEnabled(!on && !waiting);
    // Measuring can be halted even in the middle of a reading. Once halted, the button stays grey
    // until that reading has ended, so a restart cannot overlap it.
    Command2->setEnabled(on || !waiting);
    Command2->setText(modulewindow::Text(on ? haltKey_ : readKey_));
}

void NtcDialog::Command2_Click() {
    // Switching on only starts the timer, so the first reading comes after a full TickMs; load
    // calls onTick itself to avoid that wait.
    setMeasuring(!measuring());
}

void NtcDialog::OdczytCykliczny() {
    const QPointer<NtcDialog> self(this);
    for (const LiveBoxes& b : live_) {
        const ntc::LiveReading reading = ntc::ReadLive(b.channel);
        // live_ dies with the dialog, so neither b nor the loop may be touched again.
        if (!self)
            return;
        if (reading.signal)
            b.signal->setText(QString::number(*reading.signal));
        // One missing result ends the whole pass, and the channels after it keep their old
        // numbers.
        if (!reading.result)
            return;
        b.temperature->setText(channelblock::resultText(*reading.result, 2));
        b.resistance->setText(ntc::ResistanceText(*reading.result));
    }
}

void NtcDialog::onTick() {
    // A reading that outlasts the interval, or a write, is not entered again; nor does one start
    // inside another window's sequence.
    if (working_ || !measuring() || !sequences::PollMayStart())
        return;
    const QPointer<NtcDialog> self(this);
    working_ = true;
    ++ticksRun_;
    {
        const sequences::WindowSequence pass;
        OdczytCykliczny();
    }
    if (self)
        finishWork();
}

bool NtcDialog::runWrite(const std::function<void()>& sequence) {
    const QPointer<NtcDialog> self(this);
    working_ = true;
    refreshBusy();
    UstalAktywnoscWFormie();
    {
        const sequences::WindowSequence write;
        sequence();
    }
    // The sequence may have destroyed the dialog, so no member is touched before this check.
    if (!self)
        return false;
    finishWork();
    return !closed_;
}

void NtcDialog::finishWork() {
    working_ = false;
    refreshBusy();
    UstalAktywnoscWFormie();
}

void NtcDialog::reject() {
    // Stopped at once, so no new reading starts while the close waits its turn.
    Timer1.stop();
    // A close during a reading or a write, of this dialog or another window, happens once that
    // has ended: clearing Busy refreshes the menus, which asks the analyser.
    sequences::RunUserAction(this, "close", [this] { finishClose(); });
}

void NtcDialog::finishClose() {
    if (closed_)
        return;
    // Set before Busy is cleared, so a second close arriving during the menu refresh returns at
    // the check above.
    closed_ = true;
    {
        const sequences::WindowSequence closing;
        refreshBusy();
    }
    // The base version is called directly; the override would only queue another close.
    QDialog::reject();
}

void NtcDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && measuring()) {
        // While measuring, Esc answers "Measurements".
        Command2_Click();
        return;
    }
    // QDialog would turn this Esc into reject, so it is dropped while a write or a last reading
    // still runs.
    if (event->key() == Qt::Key_Escape && working_)
        return;
    QDialog::keyPressEvent(event);
}
