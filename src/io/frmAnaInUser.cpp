/*
 * Drives the analogue-input window at run time: it reads the module's settings, shows them, tracks
 * edits and sends commands. A successful read fills both halves of each value pair, an edit
 * changes the second half, and MarkChanges compares them, leaves the result in the Save button's
 * "toSave" property and ends in SetControlStates, which enables the controls. LoadingInputs keeps
 * the edit handlers quiet while the program fills the boxes. ShowInputModuleSettings works from
 * what ReadInputModuleSettings stored, so the read has to come first.
 */
#include "io/frmAnaInUser.h"

#include "core/AppState.h"
#include "core/ChangeMarks.h"
#include "core/CoreState.h"
#include "core/Prompter.h"
#include "link/WindowSequence.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

using channelblock::formatSignal;
using modulewindow::Text;

// Message boxes use the same dictionary key as the window caption set in ApplyLanguage.
QString title() {
    return Text("frmAIN_001");
}

// A command the program turned away is reported as such, not as the module's silence.
void showError(const char* key) {
    prompter().error(title(), sequences::UnansweredText(Text(key)));
}

void showUnanswered() {
    showError("TxtMsg_132");
}

// setStyleSheet replaces the label's earlier sheet, so a colour from a previous read does not
// linger.
void setColour(QLabel* label, const char* colour) {
    label->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromLatin1(colour)));
}

} // namespace

// clicked and activated are not emitted by setChecked or setCurrentIndex, so filling the window
// sends no commands through them. textChanged does fire on setText, which is why the serial and
// date handlers test LoadingInputs. The lambdas copy n because they run after the loop has ended.
void frmAnaInUser::connectHandlers() {
    for (int n = 0; n < anain::InputCount; ++n) {
        const Input& in = inputs_[std::size_t(n)];
        // Clicks that send commands wait for a running pass or sequence.
        connect(in.voltage, &QRadioButton::clicked, this,
                [this, n] { runAction("kind", [this, n] { onKindClicked(n, false); }); });
        connect(in.current, &QRadioButton::clicked, this,
                [this, n] { runAction("kind", [this, n] { onKindClicked(n, true); }); });
        // Choosing a time records an edit and sends nothing, so it does not go through runAction.
        connect(in.cbAVRTime, &QComboBox::activated, this,
                [this, n](int entry) { onAveragingChosen(n, entry); });
        connect(in.btnZeroing, &QPushButton::clicked, this,
                [this, n] { runAction("zero", [this, n] { onZero(n); }); });
        connect(in.btnRemoveZeroing, &QPushButton::clicked, this,
                [this, n] { runAction("unzero", [this, n] { onRemoveZeroing(n); }); });
        connect(in.btnCalibU, &QPushButton::clicked, this,
                [this, n] { runAction("calibrate", [this, n] { onCalibrate(n, false); }); });
        connect(in.btnCalibI, &QPushButton::clicked, this,
                [this, n] { runAction("calibrate", [this, n] { onCalibrate(n, true); }); });
    }
    connect(txtSerial, &QLineEdit::textChanged, this, &frmAnaInUser::onSerialEdited);
    connect(txtCalDate, &QLineEdit::textChanged, this, &frmAnaInUser::onDateEdited);
    connect(txtCalDate, &QLineEdit::editingFinished, this, &frmAnaInUser::onDateLeft);
    connect(btnCurrentDate, &QPushButton::clicked, this, &frmAnaInUser::onCurrentDate);
    connect(optVirgin0, &QRadioButton::clicked, this, [this] { onCalibrationType(anain::CalibrationAuto); });
    connect(optVirgin1, &QRadioButton::clicked, this,
            [this] { onCalibrationType(anain::CalibrationManual); });
    connect(btnZeroingAll, &QPushButton::clicked, this,
            [this] { runAction("zero", [this] { onZeroAll(); }); });
    setStopButton(btnStartStop);
    // Refresh and Save may be clicked while a pass waits: they run once it has ended.
    connect(btnRefresh, &QPushButton::clicked, this,
            [this] { runAction("refresh", [this] { onRefresh(); }); });
    connect(btnSaveSettings, &QPushButton::clicked, this,
            [this] { runAction("save", [this] { onSave(); }); });
    connect(CancelButton, &QPushButton::clicked, this, &frmAnaInUser::reject);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SetControlStates(); });
}

// Reads the settings into read_, the value pairs and the signal and reference boxes; the other
// controls wait for ShowInputModuleSettings. When the read gives nothing, loaded_ is false and
// LoadingInputs stays true, while read_ and the pairs keep what they held before.
bool frmAnaInUser::ReadInputModuleSettings() {
    LoadingInputs = true;
    std::optional<anain::Settings> read;
    {
        Job job(*this);
        read = anain::ReadSettings();
        loaded_ = read.has_value();
    }
    // Without a whole read the editing controls stay disabled and their events ignored.
    if (!read)
        return false;
    read_ = read;
    ModuleState& m = moduleState();
    for (int n = 0; n < anain::InputCount; ++n) {
        const anain::InputSettings& s = read->inputs[std::size_t(n)];
        const Input& in = inputs_[std::size_t(n)];
        in.txtZeroSignal->setText(formatSignal(s.zeroSignal));
        in.txtURef->setText(formatSignal(s.voltageReference));
        in.txtURefSignal->setText(formatSignal(s.voltageReferenceSignal));
        in.txtIRef->setText(formatSignal(s.currentReference));
        in.txtIRefSignal->setText(formatSignal(s.currentReferenceSignal));
        // The shared module state keeps the time as read and EditedAvrTimes the edited one; they
        // are equal until onAveragingChosen changes the second.
        m.AvrTimes[std::size_t(n)] = s.averaging;
        EditedAvrTimes[std::size_t(n)] = s.averaging;
    }
    // Both halves get the value just read, so a successful reload drops unsaved edits of date,
    // serial number and type.
    CalibrationDate = {read->calibrationDate, read->calibrationDate};
    ModuleSerialText = {read->serial, read->serial};
    CalibrationType = {read->calibrationType, read->calibrationType};
    LoadingInputs = false;
    SetControlStates();
    return true;
}

void frmAnaInUser::ShowInputModuleSettings() {
    if (!read_)
        return;
    // The setText calls below emit textChanged, which would be taken for typing without this flag.
    LoadingInputs = true;
    txtSerial->setText(ModuleSerialText[0]);
    txtCalDate->setText(anain::DateText(CalibrationDate[0]));
    lblVersion->setText(Text("frmAIN_031") + u' ' + read_->version);
    if (CalibrationType[0] == anain::CalibrationManual) {
        optVirgin1->setChecked(true);
        setColour(lblVersion, "#000080");
    } else {
        // Types other than CalibrationManual check the Auto button and turn the version red; the
        // text added to the label tells CalibrationAuto from the rest.
        setColour(lblVersion, "red");
        optVirgin0->setChecked(true);
        lblVersion->setText(lblVersion->text() + u' ' +
                            Text(CalibrationType[0] == anain::CalibrationAuto ? "frmAIN_032" : "frmAIN_033"));
    }
    for (int n = 0; n < anain::InputCount; ++n) {
        const Input& in = inputs_[std::size_t(n)];
        const anain::InputSettings& s = read_->inputs[std::size_t(n)];
        in.cbAVRTime->clear();
        // The entry for time t stands at index t - ShortestAveraging, so the "averaging - 1" below
        // relies on a shortest time of 1: a time of 5 then selects index 4. onAveragingChosen and
        // averagingToSave add the 1 back.
        for (int t = anain::ShortestAveraging; t <= anain::LongestAveraging; ++t)
            in.cbAVRTime->addItem(QString::number(t));
        // A time outside the list leaves it without a selection.
        in.cbAVRTime->setCurrentIndex(s.averaging >= anain::ShortestAveraging &&
                                              s.averaging <= anain::LongestAveraging
                                          ? s.averaging - 1
                                          : -1);
        (s.current ? in.current : in.voltage)->setChecked(true);
        ShowInputUnit(n, s.current);
    }
    MarkChanges();
    LoadingInputs = false;
    SetControlStates();
}

// Runs after a load and after the module has taken a new kind, so unit and picture follow what was
// read or written, not the bare click.
void frmAnaInUser::ShowInputUnit(int n, bool current) {
    const Input& in = inputs_[std::size_t(n)];
    const QString unit = current ? QStringLiteral("[mA]") : QStringLiteral("[V]");
    in.lblUnit->setText(unit);
    in.lblUnitAll->setText(unit);
    // The voltage pictures come first, then the current ones, counted from 1. With eight inputs, n
    // = 2 gives picture 3 for voltage and 2 + 8 + 1 = 11 for current.
    const int picture = n + anain::InputCount * (current ? 1 : 0) + 1;
    in.Image1->setProperty(PictureProperty, picture);
    in.Image1->setPixmap(QPixmap(anain::InputPicturePath(modMain::ProgramFolder(), picture)));
    in.Image1->setToolTip(unit);
}

// Works out the marks anew from the read and edited values, so an edit set back to its read value
// loses its mark. Handlers that change an edited value call this afterwards.
void frmAnaInUser::MarkChanges() {
    bool toSave = false;
    for (int n = 0; n < anain::InputCount; ++n) {
        const std::size_t i = std::size_t(n);
        const auto read = moduleState().AvrTimes[i];
        // A time with no read value counts as unchanged.
        AvrChanged[i] = read && *read != EditedAvrTimes[i];
        modMain::MarkChanged(inputs_[i].lblAVRTime, AvrChanged[i]);
        inputs_[i].Label3->setVisible(AvrChanged[i]);
        toSave = toSave || AvrChanged[i];
    }
    const bool dateChanged = CalibrationDate[0] != CalibrationDate[1];
    const bool serialChanged = ModuleSerialText[0] != ModuleSerialText[1];
    modMain::MarkChanged(txtCalDate, dateChanged);
    modMain::MarkChanged(txtSerial, serialChanged);
    toSave = toSave || dateChanged || serialChanged;
    // Without an edit, a module read as CalibrationAuto still has its Auto button marked, but that
    // alone does not ask for a save.
    if (CalibrationType[0] == CalibrationType[1]) {
        modMain::MarkChanged(optVirgin1, false);
        modMain::MarkChanged(optVirgin0, CalibrationType[0] == anain::CalibrationAuto);
    } else {
        const bool automatic = CalibrationType[1] == anain::CalibrationAuto;
        modMain::MarkChanged(optVirgin0, automatic);
        modMain::MarkChanged(optVirgin1, !automatic);
        toSave = true;
    }
    // SetControlStates reads this property to enable Save, so it has to be set before that call.
    btnSaveSettings->setProperty("toSave", toSave);
    SetControlStates();
}

// Derives the enabled states afresh from the mode, the load, running jobs and the selected kinds,
// so it can be called after a change to one of them. The input kind asks canWrite(false);
// averaging, zeroing, calibration and the module settings ask canWrite(true).
void frmAnaInUser::SetControlStates() {
    // Returns while the constructor has not made the Save button yet.
    if (!btnSaveSettings)
        return;
    const bool service = coreState().ServiceMode;
    const bool idle = loaded_ && canWrite(false);
    const bool serviceIdle = loaded_ && canWrite(true);
    for (int n = 0; n < anain::InputCount; ++n) {
        const Input& in = inputs_[std::size_t(n)];
        in.voltage->setEnabled(idle);
        in.current->setEnabled(idle);
        for (QWidget* w : std::initializer_list<QWidget*>{in.cbAVRTime, in.btnZeroing, in.btnRemoveZeroing})
            w->setEnabled(serviceIdle);
        for (QWidget* w : {static_cast<QWidget*>(in.txtURef), static_cast<QWidget*>(in.txtURefSignal),
                           static_cast<QWidget*>(in.btnCalibU)})
            w->setEnabled(serviceIdle && in.voltage->isChecked());
        for (QWidget* w : {static_cast<QWidget*>(in.txtIRef), static_cast<QWidget*>(in.txtIRefSignal),
                           static_cast<QWidget*>(in.btnCalibI)})
            w->setEnabled(serviceIdle && in.current->isChecked());
        // In Qt a disabled group box disables its children, so outside service mode these frames
        // close whatever was set on the single controls.
        in.frmZeroing->setEnabled(service);
        in.frmCalibration->setEnabled(service);
    }
    frmModSettings->setEnabled(service);
    for (QWidget* w : std::initializer_list<QWidget*>{optVirgin0, optVirgin1, txtSerial, txtCalDate,
                                                      btnCurrentDate, btnZeroingAll})
        w->setEnabled(serviceIdle);
    btnStartStop->setText(reading() ? Text("frmAIN_029") : Text("frmAIN_028"));
    // Stop stays available during a reading even if a job runs; Start has to wait for the job to
    // end.
    btnStartStop->setEnabled(reading() || !jobRunning());
    btnRefresh->setEnabled(!jobRunning());
    btnSaveSettings->setEnabled(btnSaveSettings->property("toSave").toBool() && service && loaded_ &&
                                !jobRunning());
}

// Asks the radio button and not read_, because onKindClicked writes a new kind without updating
// read_.
bool frmAnaInUser::currentSelected(int n) const {
    return inputs_[std::size_t(n)].current->isChecked();
}

std::uint8_t frmAnaInUser::averagingToSave(int n) const {
    const int entry = inputs_[std::size_t(n)].cbAVRTime->currentIndex();
    // A list without a selection writes back the time it read.
    if (entry < 0)
        return moduleState().AvrTimes[std::size_t(n)].value_or(0);
    return std::uint8_t(entry + 1);
}

// Reads the result of each input in turn for the row under the tabs, and the raw signal for the
// shown tab alone. The first missing answer ends the pass; boxes filled before it keep their new
// values.
ModuleForm::Pass frmAnaInUser::readLivePass() {
    // Taken once, so a tab change during the pass takes effect in the next one.
    const int shown = SSTab1->currentIndex();
    for (int n = 0; n < anain::InputCount; ++n) {
        const Input& in = inputs_[std::size_t(n)];
        const auto result = anain::ReadResult(n);
        // passGoesOn is asked after the device read and before the answer reaches a box, since the
        // reading may have ended in the meantime.
        if (!result || !passGoesOn()) {
            showUnanswered();
            return Pass::Unanswered;
        }
        if (n == shown) {
            const auto signal = channelblock::device::readLiveSignal(n);
            if (!signal || !passGoesOn()) {
                showUnanswered();
                return Pass::Unanswered;
            }
            in.txtSignal_uV->setText(formatSignal(signal->microvolts));
            in.txtSignal_DIG->setText(formatSignal(signal->digits));
            in.txtResult->setText(anain::ResultText(*result));
        }
        in.txtResultAll->setText(anain::ResultText(*result));
    }
    return Pass::Complete;
}

void frmAnaInUser::showLoadFailed() {
    showUnanswered();
}

// Does not start the reading, so after a save it stays stopped.
void frmAnaInUser::reloadAndShow() {
    if (ReadInputModuleSettings())
        ShowInputModuleSettings();
    else
        showLoadFailed();
}

void frmAnaInUser::reloadAndRead() {
    if (ReadInputModuleSettings()) {
        ShowInputModuleSettings();
        setReading(true);
    } else {
        showLoadFailed();
    }
}

// The radio button has already moved when this runs, and the command goes out at once without
// waiting for Save. The braces end the Job before SetControlStates asks whether writing is
// possible.
void frmAnaInUser::onKindClicked(int n, bool current) {
    if (LoadingInputs)
        return;
    const Input& in = inputs_[std::size_t(n)];
    bool written = false;
    {
        Job job(*this);
        written = anain::WriteInputKind(n, current);
    }
    // setChecked does not emit clicked, so putting the option back sends no second command. Unit
    // and picture have not been changed yet and need no undoing.
    if (!written) {
        // The option goes back, so that a later save does not write a kind the module refused.
        (current ? in.voltage : in.current)->setChecked(true);
        showUnanswered();
        SetControlStates();
        return;
    }
    ShowInputUnit(n, current);
    SetControlStates();
}

void frmAnaInUser::onAveragingChosen(int n, int entry) {
    if (LoadingInputs)
        return;
    EditedAvrTimes[std::size_t(n)] = std::uint8_t(entry + 1);
    MarkChanges();
}

void frmAnaInUser::onSerialEdited(const QString& text) {
    if (LoadingInputs)
        return;
    // What is stored is the parsed number put through SerialText, not the typed characters.
    if (const auto serial = anain::SerialFromText(text)) {
        ModuleSerialText[1] = anain::SerialText(*serial);
        MarkChanges();
        return;
    }
    // setText emits textChanged and so calls this method again with the shorter text. Each round
    // drops one character, so it ends at an accepted text or an empty one; an empty box leaves the
    // last accepted serial stored.
    if (!text.isEmpty()) {
        // The last character typed goes again; the box answers for the text that is left.
        txtSerial->setText(text.left(text.size() - 1));
        txtSerial->setCursorPosition(txtSerial->text().size());
    }
}

// A text that is not yet a date, as in the middle of typing, changes nothing, so
// CalibrationDate[1] keeps the last valid day.
void frmAnaInUser::onDateEdited(const QString& text) {
    if (LoadingInputs)
        return;
    if (const auto day = anain::DayNumberFromText(text)) {
        CalibrationDate[1] = *day;
        MarkChanges();
    }
}

// Rewrites the box from the stored day, which replaces an unfinished text. The blocker keeps this
// setText from coming back through onDateEdited.
void frmAnaInUser::onDateLeft() {
    if (LoadingInputs)
        return;
    const QSignalBlocker quiet(txtCalDate);
    txtCalDate->setText(anain::DateText(CalibrationDate[1]));
    MarkChanges();
}

// With onDateEdited blocked, the day is stored and MarkChanges called here directly. If today has
// no day number, nothing changes.
void frmAnaInUser::onCurrentDate() {
    const auto today = anain::DayNumberOf(QDate::currentDate());
    if (!today)
        return;
    CalibrationDate[1] = *today;
    const QSignalBlocker quiet(txtCalDate);
    txtCalDate->setText(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
    MarkChanges();
}

void frmAnaInUser::onCalibrationType(std::uint8_t type) {
    CalibrationType[1] = type;
    MarkChanges();
}

// The settings are read again even after an unanswered command, so the window shows what the
// module holds; the reading starts if that read succeeds.
void frmAnaInUser::onZero(int n) {
    bool done = false;
    {
        Job job(*this);
        done = anain::Zero(n);
    }
    if (!done)
        showUnanswered();
    reloadAndRead();
}

// No value from ZeroAll means success. A number below InputCount, such as 3, ends here without a
// reload; one at or above it still reloads the settings, then reports the missing answer and does
// not start the reading.
void frmAnaInUser::onZeroAll() {
    std::optional<int> unanswered;
    {
        Job job(*this);
        unanswered = anain::ZeroAll();
    }
    // Nothing more goes out after the first input left unanswered.
    if (unanswered && *unanswered < anain::InputCount) {
        showUnanswered();
        return;
    }
    const bool reloaded = ReadInputModuleSettings();
    if (reloaded)
        ShowInputModuleSettings();
    if (unanswered || !reloaded)
        showUnanswered();
    else
        setReading(true);
}

// Reloads whether or not the command was answered. Success needs both the command and the reload;
// a failure of either gives a single message. Unlike onZero, this does not start the reading.
void frmAnaInUser::onRemoveZeroing(int n) {
    bool done = false;
    {
        Job job(*this);
        done = anain::RemoveZeroing(n);
    }
    const bool reloaded = ReadInputModuleSettings();
    if (reloaded)
        ShowInputModuleSettings();
    if (done && reloaded)
        prompter().information(title(), Text("TxtMsg_p_062"));
    else
        showUnanswered();
}

// Takes the reference from the box of the chosen kind, and a box without a number ends the call
// silently. Only a finished calibration reloads the settings, which refreshes the reference
// signals shown.
void frmAnaInUser::onCalibrate(int n, bool current) {
    const Input& in = inputs_[std::size_t(n)];
    const auto reference = modulewindow::NumberIn(current ? in.txtIRef : in.txtURef);
    if (!reference)
        return;
    anain::Calibration outcome = anain::Calibration::Refused;
    {
        Job job(*this);
        outcome = anain::Calibrate(n, current, *reference);
    }
    switch (outcome) {
    // Shows the permitted range, so the user can correct the reference and click again.
    case anain::Calibration::Refused:
        prompter().error(
            title(), Text("TxtMod_001") +
                         QStringLiteral(" %1..%2").arg(anain::LowestReference).arg(anain::HighestReference));
        return;
    case anain::Calibration::Unanswered:
    case anain::Calibration::StoreUnanswered:
        showError("TxtMsg_152a");
        return;
    case anain::Calibration::Done:
        break;
    }
    reloadAndRead();
}

// Stops the reading before the settings are read; reloadAndRead starts it again if that read
// succeeds. A successful refresh drops unsaved edits.
void frmAnaInUser::onRefresh() {
    if (reading())
        setReading(false);
    reloadAndRead();
}

// Collects the full set, changed or not, from the buttons, the lists and the edited halves of the
// pairs, and hands it over as one request.
bool frmAnaInUser::SaveInputModuleSettings() {
    anain::SaveRequest request;
    for (int n = 0; n < anain::InputCount; ++n) {
        request.current[std::size_t(n)] = currentSelected(n);
        request.averaging[std::size_t(n)] = averagingToSave(n);
    }
    // A serial that is no number (an unanswered read) is left as the module holds it.
    request.serial = anain::SerialFromText(ModuleSerialText[1]);
    request.calibrationDate = CalibrationDate[1];
    request.calibrationType = optVirgin0->isChecked()   ? anain::CalibrationAuto
                              : optVirgin1->isChecked() ? anain::CalibrationManual
                                                        : anain::CalibrationNone;
    // onSave and askAndClose already hold a Job when they call this, so Job scopes nest here.
    Job job(*this);
    return anain::Save(request);
}

void frmAnaInUser::onSave() {
    if (reading())
        setReading(false);
    {
        // The box belongs to the save, so that it can tell a command turned away.
        Job saving(*this);
        if (SaveInputModuleSettings())
            prompter().information(title(), Text("frmAIN_034"));
        else
            showError("frmAIN_035");
    }
    // Runs after a failed save as well; if the read succeeds, the window shows what the module
    // holds in place of the edits.
    reloadAndShow();
}

void frmAnaInUser::reject() {
    // The question waits for the pass under way to end.
    runAction("close", [this] { askAndClose(); });
}

void frmAnaInUser::askAndClose() {
    // Cancel below does not start the reading again.
    if (reading())
        setReading(false);
    const bool changed = std::any_of(AvrChanged.begin(), AvrChanged.end(), [](bool c) { return c; });
    if (changed) {
        const auto reply = prompter().message(Prompter::Icon::Warning, title(), Text("frmAIN_036"),
                                              Prompter::Buttons::YesNoCancel);
        if (reply == Prompter::Reply::Cancel) {
            refreshMenus(true);
            return;
        }
        if (reply == Prompter::Reply::Yes) {
            Job saving(*this);
            if (!SaveInputModuleSettings())
                showError("frmAIN_035");
        }
    }
    // The base method has to be named, since a plain reject() would queue this question again.
    ModuleForm::reject();
}
