// What the work-cycle window does with what is typed and clicked: limits, marks, the save, the
// defaults and the cycle commands.
#include "settings/frmCycleTime.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Prompter.h"
#include "core/Waits.h"
#include "link/WindowSequence.h"
#include "settings/CycleChecks.h"
#include "settings/CycleCommands.h"
#include "settings/CyclePictureView.h"
#include "settings/KeyText.h"
#include "spinbox/SpinnerBox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

using namespace modSettings;

namespace {

// Milliseconds are dropped; the settings work in whole seconds.
HmsTime hmsOfTime(const QTime& t) {
    return {t.hour(), t.minute(), t.second()};
}

// Capital MM is the month; Qt reads mm as minutes. The calendar and the text field share this one
// format, so a date written by one can be read back by the other.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// The refused value by the caption the window shows it under, and what the analyser keeps.
QString unfitValueText(const CycleSaveOutcome& outcome) {
    using Value = CycleSaveOutcome::Value;
    // The time boxes allow up to 99 hours because they hold durations. The zeroing time is a time
    // of day and gets its own range below.
    const QString times = QStringLiteral(" (00:00:00..99:59:59)");
    switch (outcome.unfit) {
    case Value::Warming:
        return KeyText("TxtTT_029") + times;
    case Value::FullCycle:
        return KeyText("TxtTT_006") + times;
    case Value::Purge:
        return KeyText("TxtTT_005") + times;
    case Value::Measurement:
        return KeyText("TxtTT_004") + times;
    case Value::AuxMeasure:
        return KeyText("TxtTT_032") + times;
    case Value::TimetableEntry:
        // element counts from 0, so 1 is added to match the numbers beside the timetable: element
        // 4 is shown as #5.
        return KeyText("TxtTT_013") + QStringLiteral(" #%1").arg(outcome.element + 1) + times;
    case Value::ZeroingTime:
        return KeyText("TxtTT_068") + QStringLiteral(" (00:00:00..23:59:59)");
    case Value::ZeroingPeriod:
        return KeyText("TxtTT_070") + QStringLiteral(" (1..30)");
    case Value::None:
        break;
    }
    return {};
}

} // namespace

// Limits a finished entry, marks what changed and redraws. DTSample is marked but not limited.
void frmCycleTime::timeBoxChanged(SpinnerBox* box) {
    if (!FormReady)
        return;
    // setValueSeconds below may raise Change again, and the cleared flag makes that nested call
    // return at once. It must be set back before DrawCycle, which does nothing while FormReady is
    // false.
    FormReady = false;
    // An underscore stands for a digit not typed yet. Limiting such a text would overwrite the
    // entry halfway through typing.
    if (box != DTSample && !box->ValueTime().contains(u'_')) {
        const CycleTimeBox kind = box == DTFull      ? CycleTimeBox::FullCycle
                                  : box == DTvent    ? CycleTimeBox::Purge
                                  : box == DTPicker2 ? CycleTimeBox::Warming
                                                     : CycleTimeBox::Measurement;
        const qint32 limited = LimitCycleTime(kind, box->ValueSeconds(), coreState().ServiceMode);
        // The box is rewritten only when the limit changed the value, so an allowed entry keeps
        // its text as typed.
        if (limited != box->ValueSeconds())
            box->setValueSeconds(limited);
    }
    if (box == DTSample || !box->ValueTime().contains(u'_'))
        MarkChangedCycleSettings();
    FormReady = true;
    DrawCycle(false);
}

// The choice is kept in element 0 of the input's pair, and edits() takes it from there and not
// from the radio buttons. Code that fills the form must therefore keep the two in step.
void frmCycleTime::inputChosen(int input, int option) {
    settings_.InputAction[std::size_t(input)][0] = std::uint8_t(option);
    (input == 0 ? txtInfo1 : txtInfo2)->setText(InputActionText(std::uint8_t(option)));
    MarkChangedCycleSettings();
}

// Runs at each edit by the user. A text that gives no period is reported and replaced by 1, the
// lowest value of the range 1..30.
void frmCycleTime::periodChanged() {
    if (!ZeroingPeriodFromText(txtFluvanPeriod->text())) {
        prompter().information(KeyText("TxtTT_001"), KeyText("TxtTT_077"));
        txtFluvanPeriod->setText(QStringLiteral("1"));
    }
    MarkChangedCycleSettings();
}

// The two failures differ in what stays in the field: a text that is no date is replaced by today,
// while a date out of range is left for the user to correct. Both return the focus to the field.
void frmCycleTime::dateLeft() {
    switch (CheckZeroingDate(txtFluvan->text())) {
    case ZeroingDateCheck::Valid:
        break;
    case ZeroingDateCheck::NoDate:
        prompter().error(KeyText("TxtTT_001"), KeyText("TxtTT_081"));
        txtFluvan->setText(QDate::currentDate().toString(DateFormat));
        txtFluvan->setFocus();
        break;
    case ZeroingDateCheck::OutOfRange:
        prompter().information(KeyText("TxtTT_001"), KeyText("TxtTT_082"));
        txtFluvan->setFocus();
        break;
    }
    MarkChangedCycleSettings();
}

// Opens the calendar in place of the text of Label7. A date that cannot be parsed leaves the
// calendar at its earlier selection.
void frmCycleTime::dateClicked() {
    mvCalendar->show();
    txtFluvan->show();
    lblFluvan2->show();
    Label7->hide();
    const QDate date = QDate::fromString(txtFluvan->text().trimmed(), DateFormat);
    if (date.isValid())
        mvCalendar->setSelectedDate(date);
}

// Undoes what dateClicked changed and takes the date over. Text set by code does not raise
// editingFinished, so the marks are refreshed here.
void frmCycleTime::calendarChosen() {
    mvCalendar->hide();
    txtFluvan->show();
    lblFluvan2->show();
    Label7->show();
    txtFluvan->setText(mvCalendar->selectedDate().toString(DateFormat));
    MarkChangedCycleSettings();
    cmdZapis->setFocus();
}

// The press is passed on and not consumed, so the field still takes the focus and places its
// cursor. The enabled test matters because an event filter sees events before the widget can
// ignore them.
bool frmCycleTime::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFluvan && event->type() == QEvent::MouseButtonPress && txtFluvan->isEnabled())
        dateClicked();
    return QDialog::eventFilter(watched, event);
}

// Collects the form into one value that the write can check as a whole. Without a selected work
// mode the two codes keep the defaults of CycleEdits.
CycleEdits frmCycleTime::edits() const {
    CycleEdits e;
    if (const WorkModeEntry* entry = selectedEntry()) {
        e.workModeCode = entry->deviceCode;
        e.layoutCode = entry->layoutCode;
    }
    for (int i = 0; i < TimetableEntries; ++i) {
        e.timetable[std::size_t(i)] = hmsOfTime(DTPicker1[std::size_t(i)]->time());
        e.timetableActive[std::size_t(i)] = Check1[std::size_t(i)]->isChecked();
    }
    e.warmingSeconds = DTPicker2->ValueSeconds();
    e.fullCycleSeconds = DTFull->ValueSeconds();
    e.purgeSeconds = DTvent->ValueSeconds();
    e.measurementSeconds = DTMeasTime->ValueSeconds();
    e.auxMeasureSeconds = DTSample->ValueSeconds();
    e.inputAction = {settings_.InputAction[0][0], settings_.InputAction[1][0]};
    e.zeroingTime = hmsOfTime(dtFluvan->time());
    // The check is called for the date it writes through the pointer; its verdict is not used
    // here.
    CheckZeroingDate(txtFluvan->text(), &e.zeroingDate);
    // Text that gives no period becomes 0, which lies outside 1..30 and so cannot pass for a real
    // period.
    e.zeroingPeriod = ZeroingPeriodFromText(txtFluvanPeriod->text()).value_or(0);
    return e;
}

void frmCycleTime::showSaveOutcome(const CycleSaveOutcome& outcome) {
    using Result = CycleSaveOutcome::Result;
    const QString title = KeyText("TxtMsg_002");
    switch (outcome.result) {
    case Result::Saved:
        prompter().information(title, KeyText("TxtMsg_001"));
        return;
    case Result::WriteUnanswered:
        prompter().error(title, sequences::UnansweredText(KeyText("TxtMsg_049")));
        return;
    case Result::ReadIncomplete:
        prompter().error(title, KeyText("TxtMSet_070"));
        return;
    case Result::DateOutOfRange:
        prompter().information(title, KeyText("TxtTT_082"));
        return;
    case Result::ValueDoesNotFit:
        prompter().error(title, KeyText("TxtMSet_071") + u'\n' + unfitValueText(outcome));
        return;
    }
}

// Saves the form and reports the outcome. It returns whether the save succeeded and leaves in
// lastSaveWrote_ whether the form has to be read again.
bool frmCycleTime::ZapiszNastawyCykli() {
    coreState().Busy = true;
    LayoutForWorkMode(true);
    // With nothing selected the first work mode is taken. This comes before edits(), which reads
    // the mode from the selected entry.
    if (cbWorkMode->currentIndex() < 0)
        cbWorkMode->setCurrentIndex(0);
    const CycleEdits e = edits();
    // This is a warning and no refusal: the save goes on after the box is closed.
    if (InputsNeverRestart(e))
        prompter().warning(KeyText("TxtMsg_002"), KeyText("TxtMsg_147"));
    // The write waits for the analyser while events are handled, and the window may be destroyed
    // meanwhile. After such a wait self is tested before a member is touched.
    const QPointer<frmCycleTime> self(this);
    const sequences::WindowSequence sequence;
    const CycleSaveOutcome outcome = WriteCycleSettings(unit_, settings_, e);
    if (!self)
        return outcome.saved();
    showSaveOutcome(outcome);
    // An unanswered write counts as written, because part of the settings may have reached the
    // analyser. save() then reads them back instead of trusting the form.
    lastSaveWrote_ = outcome.saved() || outcome.result == CycleSaveOutcome::Result::WriteUnanswered;
    coreState().Busy = false;
    LayoutForWorkMode(false);
    return outcome.saved();
}

// Blocks input during the save and reloads when something may have been written. The window is
// enabled again only if it still exists.
void frmCycleTime::save() {
    setEnabled(false);
    const QPointer<frmCycleTime> self(this);
    {
        ZapiszNastawyCykli();
        if (!self)
            return;
        // A refused save wrote nothing: the edits stay for the user to correct.
        if (lastSaveWrote_) {
            ShowCycleSettings();
            MarkChangedCycleSettings();
            DrawCycle(true);
            CheckTimetableOverlap();
            ShowCycleState();
            if (!self)
                return;
            // ShowCycleState has just renewed the clock, the phase and its elapsed time, so the
            // picture is drawn once more with them.
            DrawCycle(false);
        }
    }
    setEnabled(true);
}

// The question guards just the write. After No the form is still read again, which replaces
// unsaved edits by what the analyser holds.
void frmCycleTime::restoreDefaults() {
    const QString title = KeyText("TxtMsg_002");
    const QPointer<frmCycleTime> self(this);
    if (prompter().askedYes(Prompter::Icon::Question, title, KeyText("TxtMsg_148"),
                            Prompter::Buttons::YesNo)) {
        const bool all = WriteCycleDefaults(unit_);
        if (!self)
            return;
        if (all)
            prompter().information(title, KeyText("TxtMsg_066"));
        else
            prompter().error(title, sequences::UnansweredText(KeyText("TxtMsg_049")));
    }
    if (!self)
        return;
    refreshAfterCommand();
}

// Sends a restart or a standby after a confirmation whose texts follow the code. A command refused
// in the present phase ends with a notice and no new read.
void frmCycleTime::cycleCommand(std::uint8_t code) {
    const bool restart = code == CycleRestart;
    if (!prompter().askedYes(Prompter::Icon::Warning, KeyText(restart ? "TxtTT_027" : "TxtTT_045"),
                             KeyText(restart ? "TxtTT_067" : "TxtTT_066"), Prompter::Buttons::YesNo))
        return;
    const QPointer<frmCycleTime> self(this);
    const CycleCommandResult result = SendCycleCommand(code);
    if (!self)
        return;
    if (result == CycleCommandResult::NotInThisPhase) {
        prompter().information(KeyText("TxtTT_001"), KeyText("TxtTT_043"));
        return;
    }
    // The pause lets the analyser change over before its settings and phase are read.
    modMain::WaitSeconds(1);
    if (!self)
        return;
    ShowCycleSettings();
    // The phase is read before DrawCycle, which passes currentPhase_ to the picture.
    currentPhase_ = ReadCyclePhase();
    if (!self)
        return;
    MarkChangedCycleSettings();
    DrawCycle(true);
}
