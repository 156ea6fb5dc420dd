/*
 * Shows the analyser's cycle settings, lays the window out for the selected work mode and guards
 * its closing. ShowCycleSettings reads into settings_ and fills the controls;
 * MarkChangedCycleSettings compares the controls with settings_ and sets settingsChanged_, which
 * decides whether closing asks about a save. LayoutForWorkMode picks the rows, panels and locks
 * from the selected mode, the unit, the running timer and the link state. FormReady is false while
 * the controls are being filled, and coreState().Busy locks the editing controls and turns a close
 * away.
 */
#include "settings/frmCycleTime.h"

#include "core/AppState.h"
#include "core/ChangeMarks.h"
#include "core/CoreState.h"
#include "core/Fonts.h"
#include "core/Prompter.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "settings/CycleChecks.h"
#include "settings/CyclePictureView.h"
#include "settings/KeyText.h"
#include "settings/SettingsWindowOpener.h"
#include "spinbox/SpinnerBox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>

using modMain::DictText;
using namespace modSettings;

namespace {

bool sameTime(const SpinnerBox* box, const HmsTime& t) {
    return box->Hour() == t.hours && box->Minute() == t.minutes && box->Second() == t.seconds;
}

// A QTime holds only real times of day, so an impossible stored time, such as one with 75 minutes,
// is equal to nothing that a time control can show.
bool sameTime(const QTime& time, const HmsTime& t) {
    return time.hour() == t.hours && time.minute() == t.minutes && time.second() == t.seconds;
}

// A time of day from BCD bytes; an impossible one counts as 00:00:00.
HmsTime timeOfDay(const BcdTimeBytes& bytes) {
    // One bad field discards the whole time: 10:75:00 becomes 00:00:00, not 10:00:00.
    const HmsTime t = HmsFromBcd(bytes);
    return t.seconds > 59 || t.minutes > 59 || t.hours > 23 ? HmsTime{} : t;
}

} // namespace

frmCycleTime::frmCycleTime(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCycleTime"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildWindow();
    connectEvents();

    LinkState& s = linkState();
    s.Slot = 0;
    modMain::ComputeDeviceAddress();
    // The unit must be known before ApplyLanguage, which fills the work mode list from it, and
    // before ShowCycleSettings, which reads with it and selects a row of that list.
    unit_ = CycleUnitOfDevice();
    ApplyLanguage();
    // ShowCycleSettings returns at once while this is false, so it has to be set before the first
    // read.
    FormReady = true;
    coreState().Busy = false;
    SwitchReadoutView();
    ShowCycleSettings();
    ShowCycleState();
    MarkChangedCycleSettings();
    LayoutForWorkMode(false);
    DrawCycle(true);
}

frmCycleTime::~frmCycleTime() = default;

void frmCycleTime::ApplyLanguage() {
    modMain::UseProgramTextFont(*this);
    setWindowTitle(KeyText("TxtTT_001"));
    Frame7->setTitle(KeyText("TxtTT_036"));
    Frame2->setTitle(KeyText("TxtTT_002"));
    frmCycleGraph->setTitle(QString());
    const std::pair<QLabel*, const char*> labels[] = {
        {lblTitle, "Txt_HHMMSS"},    {Label6, "TxtTT_003"},       {Label20, "TxtTT_006"},
        {Label21, "TxtTT_005"},      {Label4, "TxtTT_004"},       {Label8, "TxtTT_029"},
        {Label15, "TxtTT_032"},      {lblFluvan1, "TxtTT_068"},   {lblFluvan2, "TxtTT_069"},
        {lblFluvan3, "TxtTT_070"},   {lblLegend[0], "TxtTT_042"}, {lblLegend[1], "TxtTT_030"},
        {lblLegend[2], "TxtTT_016"}, {lblLegend[3], "TxtTT_015"}, {lblLegend[4], "TxtTT_032"},
    };
    for (const auto& [label, key] : labels)
        label->setText(KeyText(key));
    lblInfoName1->setText(KeyText("TxtTT_007") + u':');
    lblInfoName2->setText(KeyText("TxtTT_032a") + u':');
    lblInfoName3->setText(KeyText("TxtTT_032") + u':');
    // With "min" and "h" as the unit texts, the first two labels read [0min..99h] and the third
    // [1min..99h].
    const QString upTo99 = QStringLiteral("..99") + KeyText("Txt_h") + u']';
    Label1[24]->setText(QStringLiteral("[0") + KeyText("Txt_min") + upTo99);
    Label1[31]->setText(QStringLiteral("[0") + KeyText("Txt_min") + upTo99);
    Label1[29]->setText(QStringLiteral("[1") + KeyText("Txt_min") + upTo99);
    Label19->setText(QStringLiteral("[5-10-15") + KeyText("Txt_min") + u']');
    SSTab1->setTabText(0, KeyText("TxtTT_009") + QStringLiteral(" IN1"));
    SSTab1->setTabText(1, KeyText("TxtTT_009") + QStringLiteral(" IN2"));
    for (auto* options : {&optInput1, &optInput2}) {
        (*options)[0]->setText(KeyText("TxtTT_044"));
        (*options)[1]->setText(KeyText("TxtTT_012"));
        (*options)[3]->setText(KeyText("TxtTT_045"));
    }
    const std::pair<QPushButton*, const char*> buttons[] = {
        {cmdZapis, "Txt_Save"},  {Command2, "Txt_Default"}, {Command7, "TxtTT_027"},
        {Command3, "TxtTT_042"}, {cmdOdczyt, "TxtTT_040"},  {Command1, "Txt_Close"},
    };
    for (const auto& [button, key] : buttons)
        button->setText(KeyText(key));
    // The rows of the combo box and the entries of WorkModes must keep the same order, because
    // selectedEntry uses the row number as an index into the list.
    settings_.WorkModes = WorkModeList(unit_);
    cbWorkMode->clear();
    for (const WorkModeEntry& entry : settings_.WorkModes)
        cbWorkMode->addItem(DictText(entry.captionKey), entry.layoutCode);
}

// Reads all settings and fills the controls from them. FormReady is lowered throughout, which also
// makes a nested call return at once. If the window goes during the read, nothing more is touched.
void frmCycleTime::ShowCycleSettings() {
    if (!FormReady)
        return;
    FormReady = false;
    const QPointer<frmCycleTime> self(this);
    ReadCycleSettings(unit_, settings_);
    if (!self)
        return;
    // The seconds are taken back from the box after it is set, so they match what it holds rather
    // than what was passed in. A box holding 01:02:03 gives 3600 + 120 + 3 = 3723.
    const auto show = [](SpinnerBox* box, int h, int m, int s) {
        box->setValueTime(FormatHms(h, m, s));
        return qint32(box->Hour()) * 3600 + box->Minute() * 60 + box->Second();
    };
    const HmsTime full = HmsFromBcd(settings_.FullCycle), purge = HmsFromBcd(settings_.Purge),
                  measurement = HmsFromBcd(settings_.Measurement), aux = HmsFromBcd(settings_.AuxMeasure),
                  warming = HmsFromBcd(settings_.Warming);
    fullRead_ = show(DTFull, full.hours, full.minutes, full.seconds);
    // The purge box shows no hours.
    purgeRead_ = show(DTvent, 0, purge.minutes, purge.seconds);
    measurementRead_ = show(DTMeasTime, measurement.hours, measurement.minutes, measurement.seconds);
    auxRead_ = show(DTSample, aux.hours, aux.minutes, aux.seconds);
    // The seconds of the warming time are not shown: 00:30:45 is put into the box as 00:30:00.
    warmingRead_ = show(DTPicker2, warming.hours, warming.minutes, 0);

    cbWorkMode->setCurrentIndex(WorkModePosition(settings_.WorkModes, settings_.WorkMode));
    for (int input = 0; input < 2; ++input) {
        const std::uint8_t action = settings_.InputAction[std::size_t(input)][1];
        // Only actions 1 and 3 have an option of their own; any other value, 2 included, selects
        // option 0.
        const int option = action == 1 || action == 3 ? action : 0;
        auto& options = input == 0 ? optInput1 : optInput2;
        options[std::size_t(option)]->setChecked(true);
        (input == 0 ? txtInfo1 : txtInfo2)->setText(InputActionText(std::uint8_t(option)));
    }
    // An entry is three BCD time bytes followed by a flag. Only the exact value TimetableActive
    // ticks the entry; an unticked one still shows its time, but locked.
    for (int e = 0; e < TimetableEntries; ++e) {
        const auto& entry = settings_.Timetable[std::size_t(e)];
        const HmsTime t = timeOfDay({entry[0], entry[1], entry[2]});
        const bool ticked = entry[3] == TimetableActive;
        Check1[std::size_t(e)]->setChecked(ticked);
        DTPicker1[std::size_t(e)]->setEnabled(ticked);
        DTPicker1[std::size_t(e)]->setTime(QTime(t.hours, t.minutes, t.seconds));
    }
    if (unit_.newStyleCycle && cbWorkMode->currentIndex() >= 0) {
        const std::optional<QDate> date = DateFromBcd(settings_.ZeroingDate);
        // Today stands in for a date that cannot be read. The date kept for comparison is the one
        // shown, so this substitute does not count as a change by the user.
        zeroingDateAsRead_ = date.value_or(QDate::currentDate());
        txtFluvan->setText(zeroingDateAsRead_.toString(QStringLiteral("dd/MM/yyyy")));
        const HmsTime zeroing = timeOfDay(settings_.ZeroingTime);
        const HmsTime raw = HmsFromBcd(settings_.ZeroingTime);
        // An impossible time is replaced in settings_ as well. Otherwise MarkChangedCycleSettings
        // would compare the 00:00:00 on screen with the raw bytes and report a change that nobody
        // made.
        if (raw.seconds > 59 || raw.minutes > 59 || raw.hours > 23)
            settings_.ZeroingTime = {0, 0, 0};
        dtFluvan->setTime(QTime(zeroing.hours, zeroing.minutes, zeroing.seconds));
        txtFluvanPeriod->setText(QString::number(settings_.ZeroingPeriod));
    }
    FormReady = true;
}

// Falls back to the first entry when the combo box has no valid row, so index -1 gives entry 0.
// The result is null only for an empty list, and it points into settings_.WorkModes, so it must
// not be kept after that list is filled again.
const WorkModeEntry* frmCycleTime::selectedEntry() const {
    if (settings_.WorkModes.isEmpty())
        return nullptr;
    const int index = cbWorkMode->currentIndex();
    return &settings_.WorkModes.at(index >= 0 && index < settings_.WorkModes.size() ? index : 0);
}

// Shows or hides a caption together with its box and side labels. The row must be 0 to 5, as it is
// not checked.
void frmCycleTime::ShowTimesRow(int row, bool visible) {
    const std::initializer_list<QWidget*> rows[] = {
        {lblTitle, Label6},
        {Label20, DTFull},
        {Label21, DTvent, Label19, lblTimePrzew},
        {Label4, DTMeasTime, Label1[24], lblTimePomiar},
        {Label8, DTPicker2, Label1[29], Label9},
        {Label15, DTSample, Label1[31], lblTimeAuxiliary},
    };
    for (QWidget* w : rows[row])
        w->setVisible(visible);
}

// Locks the editing controls while Busy is set. The read-out button is the exception: it is locked
// only during a save, and otherwise stays usable so that a running read-out can be stopped.
// cancelIsReadout_ follows Busy and tells reject what Esc means.
void frmCycleTime::EnableEditing(bool saving) {
    const bool busy = coreState().Busy;
    cancelIsReadout_ = busy;
    cmdOdczyt->setEnabled(saving ? !busy : true);
    for (QWidget* w : std::initializer_list<QWidget*>{
             DTvent,   DTFull,       DTMeasTime,   DTSample,     cmdZapis,     Command1,        Command2,
             Command7, Command3,     cbWorkMode,   dtFluvan,     txtFluvan,    txtFluvanPeriod, Frame9,
             Frame10,  optInput1[0], optInput1[1], optInput1[3], optInput2[0], optInput2[1],    optInput2[3]})
        w->setEnabled(!busy);
    // The warming time can be edited only in service mode, even when nothing is running.
    DTPicker2->setEnabled(!busy && coreState().ServiceMode);
}

// Sets a common starting layout first, then lets the switch add or remove what the work mode
// needs. The order matters: the switch overrides rows and buttons set earlier, and the check for a
// missing answer comes last because it overrides them all.
void frmCycleTime::LayoutForWorkMode(bool saving) {
    const bool running = Timer1->isActive();
    picInfo->setVisible(running);
    for (QLabel* label : {lblInfoCycle, lblInfoNextZeroing, lblInfoChannelAux})
        label->clear();
    EnableEditing(saving);
    setWindowTitle(KeyText("TxtTT_001"));
    for (QLabel* label : {lblTimePomiar, lblTimePrzew, Label9})
        label->clear();
    if (!running)
        picCycle->ShowTimeCursor(-1, 15);

    const std::uint8_t type = unit_.moduleType;
    // Rows 1 and 5 start hidden. Row 5 returns for a unit with an auxiliary measurement whose
    // lowest mode bit is set, row 1 only in the default case of the switch.
    for (int row = 0; row < 6; ++row)
        ShowTimesRow(row, row != 1 && row != 5);
    if (unit_.hasAuxMeasure() && (settings_.AuxModeBits & 1))
        ShowTimesRow(5, true);

    SSTab1->setEnabled(true);
    // The tab for IN2 comes back only in the last branch below, for module types other than 27,
    // 144 and 152.
    SSTab1->setTabVisible(1, false);
    for (QLabel* picture : {picIn1_orvix, picIn1_velird, picIn1_fluvan, picIn1_DodeRiri})
        picture->hide();
    if (type == 27) {
        picIn1_velird->show();
    } else if (type == 144) {
        picIn1_fluvan->show();
    } else if (type == 152) {
        picIn1_DodeRiri->show();
    } else {
        picIn1_orvix->show();
        SSTab1->setTabVisible(1, true);
    }

    frmCycleGraph->hide();
    Picture1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{lblFluvan1, lblFluvan2, lblFluvan3, dtFluvan, txtFluvan,
                                                      txtFluvanPeriod, mvCalendar})
        w->hide();
    const WorkModeEntry* entry = selectedEntry();
    // With no work modes at all, the window is laid out as for the continuous mode, which has no
    // case of its own and takes the default one.
    const int layout = entry ? entry->layoutCode : LayoutContinuous;
    const char* label7 = "TxtTT_038";
    Frame3->setTitle(KeyText("TxtTT_037"));
    switch (layout) {
    case LayoutNoCycle:
        for (int row : {1, 2, 3, 5})
            ShowTimesRow(row, false);
        label7 = "TxtTT_074";
        // These locks must follow EnableEditing, which enables both buttons whenever Busy is
        // clear.
        Command7->setEnabled(false);
        Command3->setEnabled(false);
        SSTab1->setEnabled(false);
        break;
    case LayoutTimetable:
        frmCycleGraph->show();
        // CheckTimetableOverlap takes the hidden state of Picture1 as the sign that the timetable
        // is in use.
        Picture1->hide();
        Frame3->setTitle(KeyText("TxtTT_013"));
        label7 = "TxtTT_025";
        break;
    case LayoutInputs:
        label7 = "TxtTT_039";
        break;
    case LayoutZeroingAtDate:
    case LayoutZeroingEveryDays:
        ShowTimesRow(3, false);
        for (QWidget* w : std::initializer_list<QWidget*>{dtFluvan, lblFluvan1, txtFluvan, lblFluvan2})
            w->show();
        // Both zeroing modes share the time and the date; the period belongs only to the one that
        // repeats.
        if (layout == LayoutZeroingEveryDays) {
            txtFluvanPeriod->show();
            lblFluvan3->show();
        }
        label7 = layout == LayoutZeroingAtDate ? "TxtTT_075" : "TxtTT_076";
        break;
    default:
        frmCycleGraph->show();
        ShowTimesRow(1, true);
        if (unit_.newStyleCycle) {
            dtFluvan->show();
            lblFluvan1->show();
        }
        break;
    }
    Label7->setText(KeyText(label7));

    // The timetable is opened by the mode's position in the list, not by its layout code, so this
    // depends on the order that WorkModeList gives. It stays locked while the read-out timer runs.
    const bool timetable = cbWorkMode->currentIndex() == 1 && !running;
    for (int e = 0; e < TimetableEntries; ++e) {
        Check1[std::size_t(e)]->setEnabled(timetable);
        DTPicker1[std::size_t(e)]->setEnabled(timetable && Check1[std::size_t(e)]->isChecked());
    }
    // Without an answer only closing is left. Busy must be cleared because closeEvent turns a
    // close away while it is set, and cancelIsReadout_ because Esc would otherwise go to the
    // locked read-out button and do nothing.
    if (linkState().NoAnswer) {
        ZdezaktywujWszystkieControlki();
        coreState().Busy = false;
        Command1->setEnabled(true);
        cancelIsReadout_ = false;
    }
}

// Locks Command1 too, so a caller that wants the window to stay closable must enable that button
// afterwards, as LayoutForWorkMode does.
void frmCycleTime::ZdezaktywujWszystkieControlki() {
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(false);
    // The frames that hold the close button stay open for it.
    Frame8->setEnabled(true);
    for (QPushButton* button : {cmdZapis, Command2, Command7, Command3, cmdOdczyt, Command1})
        button->setEnabled(false);
}

bool frmCycleTime::IsMarked(const QWidget* control) {
    return modMain::IsMarkedChanged(control);
}

// Works everything out afresh on each call, so a value set back by hand loses its mark, and
// settingsChanged_ becomes false again once nothing differs.
void frmCycleTime::MarkChangedCycleSettings() {
    bool changed = false;
    const auto mark = [&changed](QWidget* control, bool differs) {
        modMain::MarkChanged(control, differs);
        changed = changed || differs;
    };
    const WorkModeEntry* entry = selectedEntry();
    // If the analyser's mode is not in the list, whichever entry is selected differs from it and
    // counts as a change.
    mark(cbWorkMode, entry && entry->deviceCode != settings_.WorkMode);
    mark(Label20, !sameTime(DTFull, HmsFromBcd(settings_.FullCycle)));
    mark(Label4, !sameTime(DTMeasTime, HmsFromBcd(settings_.Measurement)));
    mark(Label8, !sameTime(DTPicker2, HmsFromBcd(settings_.Warming)));
    mark(Label15, !sameTime(DTSample, HmsFromBcd(settings_.AuxMeasure)));
    const HmsTime purge = HmsFromBcd(settings_.Purge);
    // The box shows no hours, so a stored purge of 01:05:00 appears as 5 minutes. The test on the
    // hours marks it as changed even though minutes and seconds agree.
    mark(Label21, DTvent->Minute() != purge.minutes || DTvent->Second() != purge.seconds || purge.hours != 0);
    for (int input = 0; input < 2; ++input) {
        auto& options = input == 0 ? optInput1 : optInput2;
        // All marks are cleared first, because the option to be marked may not be the one marked
        // by the previous call.
        for (int option : {0, 1, 3})
            modMain::MarkChanged(options[std::size_t(option)], false);
        const auto& action = settings_.InputAction[std::size_t(input)];
        if (action[0] != action[1]) {
            changed = true;
            // The action is a raw byte used as an index. A value past the array, or one without a
            // button, still counts as a change but marks no option.
            if (action[0] < options.size() && options[action[0]])
                modMain::MarkChanged(options[action[0]], true);
        }
    }
    for (int e = 0; e < TimetableEntries; ++e) {
        const auto& entry = settings_.Timetable[std::size_t(e)];
        const bool activeAsRead = entry[3] == TimetableActive;
        const bool ticked = Check1[std::size_t(e)]->isChecked();
        // The stored bytes are compared unfiltered, so an impossible time, which the control shows
        // as 00:00:00, counts as a change.
        mark(Label1[std::size_t(e)],
             !sameTime(DTPicker1[std::size_t(e)]->time(), HmsFromBcd({entry[0], entry[1], entry[2]})) ||
                 ticked != activeAsRead);
    }
    if (unit_.newStyleCycle) {
        mark(lblFluvan1, !sameTime(dtFluvan->time(), HmsFromBcd(settings_.ZeroingTime)));
        // The date starts out null. If the check leaves it so, it differs from the valid date as
        // read, and the field is marked. Before any date has been read, no mark is set.
        QDate typed;
        CheckZeroingDate(txtFluvan->text(), &typed);
        mark(lblFluvan2, zeroingDateAsRead_.isValid() && typed != zeroingDateAsRead_);
        mark(lblFluvan3, txtFluvanPeriod->text().trimmed() != QString::number(settings_.ZeroingPeriod));
    }
    settingsChanged_ = changed;
}

void frmCycleTime::CheckPurgeShorterThanCycle() {
    if (PurgeNotShorterThanCycle(DTvent->Minute(), DTvent->Second(), DTFull->ValueSeconds()))
        prompter().information(KeyText("TxtTT_001"), KeyText("TxtTT_079"));
}

void frmCycleTime::CheckTimetableOverlap() {
    // isHidden reports an explicit hide even before the window itself is on screen, whereas
    // isVisible would be false for every control at that stage.
    if (Picture1->isHidden() && TimetableOverlaps(settings_))
        prompter().information(KeyText("TxtTT_001"), KeyText("TxtTT_083"));
}

void frmCycleTime::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the purge notice from appearing again each time.
    if (event->spontaneous())
        return;
    CheckPurgeShorterThanCycle();
    DrawCycle(true);
}

// Returns true when the window may close: nothing has changed, the user gives the changes up, or
// the save succeeds. Cancel and a failed save keep it open.
bool frmCycleTime::askToClose() {
    if (!settingsChanged_)
        return true;
    const Prompter::Reply reply = prompter().message(Prompter::Icon::Warning, KeyText("TxtTT_001"),
                                                     KeyText("TxtMsg_075") + u'\n' + KeyText("TxtMsg_068"),
                                                     Prompter::Buttons::YesNoCancel);
    if (reply == Prompter::Reply::Cancel)
        return false;
    if (reply == Prompter::Reply::No)
        return true;
    // What did not reach the analyser stays on screen.
    return ZapiszNastawyCykli();
}

void frmCycleTime::closeEvent(QCloseEvent* event) {
    if (coreState().Busy) {
        event->ignore();
        return;
    }
    // A close during the last tick of a read-out just stopped waits for it, so that the save it
    // may ask for is not turned away.
    if (sequences::DeferClose(*this, event))
        return;
    // The question and the save can both wait, and the window may be gone by the time they return;
    // the event is then left alone.
    const QPointer<frmCycleTime> self(this);
    const bool closing = askToClose();
    if (!self)
        return;
    if (closing) {
        Timer1->stop();
        event->accept();
    } else {
        event->ignore();
    }
}

// Uses close() instead of QDialog::reject, so that Esc also passes through closeEvent and its
// question about unsaved changes. closeEvent in turn does not call the base class, whose version
// would call reject again.
void frmCycleTime::reject() {
    // Esc stops the read-out while it runs, and closes the window otherwise.
    if (cancelIsReadout_) {
        // While the read-out button is locked, as during a save, Esc does nothing.
        if (cmdOdczyt->isEnabled())
            cmdOdczyt_Click();
        return;
    }
    close();
}

namespace modSettings {

void OpenCycleTime(QWidget* parent) {
    OpenSettingsWindow<frmCycleTime>(parent);
}

} // namespace modSettings
