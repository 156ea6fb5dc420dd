// The live state of the work cycle in its window: the read-out switch, the timer, the state
// texts, the phase picture and the cycle picture.
#include "settings/frmCycleTime.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Prompter.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "settings/CycleChecks.h"
#include "settings/CyclePictureView.h"
#include "settings/KeyText.h"
#include "spinbox/SpinnerBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

using namespace modSettings;

namespace {

// Whole seconds since midnight: 01:00:05 gives 3605.
qint64 secondsOfDay(const QTime& t) {
    return t.msecsSinceStartOfDay() / 1000;
}

} // namespace

void frmCycleTime::cmdOdczyt_Click() {
    // Stopping acts at once, also while a tick waits for the analyser.
    if (Timer1->isActive()) {
        // The timer is stopped before SwitchReadoutView, which takes the view to show from
        // isActive().
        Timer1->stop();
        picCycle->ShowTimeCursor(-1, 15);
        SwitchReadoutView();
        return;
    }
    // Starting reads the settings again: it waits for the last tick of a read-out just stopped.
    sequences::RunUserAction(
        this, "readout",
        [this] {
            // The action may run later than the click. If the read-out has started meanwhile, a
            // second start would set the timer's interval going afresh and switch the view again.
            if (Timer1->isActive())
                return;
            Timer1->start();
            SwitchReadoutView();
        },
        sequences::GreyWhileWaiting(this));
}

// Brings the window in line with the timer: the view, the button and the Busy flag. When the
// read-out begins it also reads the settings again.
void frmCycleTime::SwitchReadoutView() {
    const bool running = Timer1->isActive();
    // This must be worked out before Busy is overwritten. The first call with a running timer
    // finds Busy false and reads the settings; a repeated call finds it true and skips the read.
    const bool started = running && !coreState().Busy;
    coreState().Busy = running;
    // The phase picture covers the timetable and the zeroing panel.
    webStanCyklu->setVisible(running);
    Frame3->setVisible(!running);
    Label7->setVisible(!running);
    cmdOdczyt->setText(KeyText(running ? "TxtTT_041" : "TxtTT_040"));
    cmdOdczyt->setStyleSheet(running ? QStringLiteral("background-color: rgb(255, 128, 128)") : QString());
    if (started) {
        const QPointer<frmCycleTime> self(this);
        const sequences::WindowSequence reread;
        ShowCycleSettings();
        if (!self)
            return;
        MarkChangedCycleSettings();
        DrawCycle(true);
    }
    LayoutForWorkMode(false);
    // The two views differ in height: the window takes the one it shows, not the taller of both.
    adjustSize();
}

// One tick reads the state if the link answers, the window is visible, no earlier read is still
// waiting and no other sequence has the link. Otherwise the tick is dropped and not queued.
void frmCycleTime::timerTick() {
    if (linkState().NoAnswer || !isVisible()) {
        Timer1->stop();
        coreState().Busy = false;
        LayoutForWorkMode(false);
        RedrawMenus();
        return;
    }
    // The ticks that come while this notice is open are not stacked on it.
    if (stateReadRunning_) {
        if (busyNoticeOpen_)
            return;
        // The message box runs its own event loop, so the timer goes on ticking behind it. The
        // flag is set before the box opens to catch those ticks.
        busyNoticeOpen_ = true;
        const QPointer<frmCycleTime> self(this);
        prompter().information(KeyText("TxtTT_001"), KeyText("TxtTT_080"));
        if (self)
            busyNoticeOpen_ = false;
        return;
    }
    // No state read inside another sequence, nor before a click that waits for its turn.
    if (!sequences::PollMayStart())
        return;
    const sequences::WindowSequence tick;
    ShowCycleState();
}

// Reads the state once and spreads it over the texts, the cursor and the phase picture, and keeps
// the numbers that DrawCycle needs later. The save and the commands call it too, so it must not
// assume a running timer.
void frmCycleTime::ShowCycleState() {
    if (!FormReady)
        return;
    stateReadRunning_ = true;
    CycleStateContext context;
    context.unit = unit_;
    // The context points at settings_ itself, so the settings should be fresh before a state is
    // read; refreshAfterCommand keeps that order.
    context.read = &settings_;
    if (const WorkModeEntry* entry = selectedEntry())
        context.selectedWorkMode = entry->deviceCode;
    context.measurementShown = DTMeasTime->ValueSeconds();
    context.auxShown = DTSample->ValueSeconds();
    const QPointer<frmCycleTime> self(this);
    const CycleStateView v = ReadCycleState(context);
    if (!self)
        return;
    // Cleared before the outcome is looked at, so the early returns below cannot leave the flag
    // set and turn the following ticks into notices.
    stateReadRunning_ = false;
    if (v.outcome == CycleStateView::Outcome::ClockUnanswered)
        return;
    // The clock has answered at this point, so it is shown even when the status has not.
    picCycle->setClockText(v.clockText);
    if (v.outcome == CycleStateView::Outcome::StatusUnanswered) {
        for (QLabel* label : {lblInfoCycle, lblInfoNextZeroing, lblInfoChannelAux})
            label->clear();
        return;
    }
    setWindowTitle(v.caption);
    clockSeconds_ = v.clockSeconds;
    phaseElapsed_ = v.phaseElapsed;
    currentPhase_ = v.phase;
    // Without a new anchor the earlier one stays, and the picture goes on using it.
    if (v.nextZeroingAnchor)
        nextZeroingAnchor_ = *v.nextZeroingAnchor;
    // A read that ends after the read-out was stopped must not bring the cursor back.
    if (Timer1->isActive())
        picCycle->ShowTimeCursor(clockSeconds_, currentPhase_);
    Label9->setText(v.warming);
    lblTimePrzew->setText(v.purge);
    lblTimePomiar->setText(v.measurement);
    lblTimeAuxiliary->setText(v.auxiliary);
    lblInfoCycle->setText(v.statusLine);
    lblInfoNextZeroing->setText(v.countdown);
    lblInfoChannelAux->setText(v.auxText);
    ShowPhasePicture(v.phase, v.auxConfigured, v.mainPathOnly);
}

void frmCycleTime::ShowPhasePicture(int phase, bool auxConfigured, bool mainPathOnly) {
    const QString file = PhasePictureFile(unit_.moduleType, phase, auxConfigured, mainPathOnly);
    // The file name is kept as a property, since a pixmap does not tell which file it came from.
    webStanCyklu->setProperty("pictureFile", file);
    if (file.isEmpty())
        webStanCyklu->clear();
    else
        webStanCyklu->setPixmap(QPixmap(modMain::ProgramFolder() + QStringLiteral("/image/") + file));
}

// The settings come first because the state read uses them and the values shown in the boxes.
void frmCycleTime::refreshAfterCommand() {
    const QPointer<frmCycleTime> self(this);
    ShowCycleSettings();
    if (!self)
        return;
    ShowCycleState();
    if (!self)
        return;
    MarkChangedCycleSettings();
    DrawCycle(true);
}

// fromDevice chooses the source of the timetable alone: the settings as read or the controls. The
// durations come from the boxes in both cases.
void frmCycleTime::DrawCycle(bool fromDevice) {
    if (!FormReady)
        return;
    lastFromDevice_ = fromDevice;
    PictureInput in;
    in.widthTwips = picCycle->pictureWidthTwips();
    in.leftTwips = picCycle->pictureLeftTwips();
    in.times.fullCycle = DTFull->ValueSeconds();
    in.times.warming = DTPicker2->ValueSeconds();
    in.times.purge = DTvent->ValueSeconds();
    in.times.measurement = DTMeasTime->ValueSeconds();
    in.times.auxiliary = DTSample->ValueSeconds();
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while
    // Frame3 is hidden for the read-out, and the picture would change its kind.
    in.timetable = Picture1->isHidden();
    for (int e = 0; e < TimetableEntries; ++e) {
        TimetableStart& start = in.entries[std::size_t(e)];
        if (fromDevice) {
            // Bytes 0 to 2 hold hours, minutes and seconds in BCD, and byte 3 tells whether the
            // entry is active. Bytes 0x01, 0x30, 0x15 mean 01:30:15, so 3600 + 1800 + 15 = 5415
            // seconds.
            const auto& entry = settings_.Timetable[std::size_t(e)];
            const HmsTime t = HmsFromBcd({entry[0], entry[1], entry[2]});
            start = {qint64(t.hours) * 3600 + t.minutes * 60 + t.seconds, entry[3] == TimetableActive};
        } else {
            start = {secondsOfDay(DTPicker1[std::size_t(e)]->time()), Check1[std::size_t(e)]->isChecked()};
        }
    }
    in.nextZeroingAnchor = nextZeroingAnchor_;
    in.phase = currentPhase_;
    in.phaseElapsed = phaseElapsed_;
    in.clockSeconds = clockSeconds_;
    in.warmingAsRead = warmingRead_;
    picCycle->setModel(BuildCyclePicture(in));
}
