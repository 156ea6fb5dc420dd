// What the dialog writes (the mode, the one-point reference, the multipoint table) and its live
// reading.
#include "ir/compensation/frmPressAtm.h"

#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "core/Waits.h"
#include "ir/newer/NewerIrSettings.h"
#include "link/DetectionHooks.h"
#include "link/WindowSequence.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using modulewindow::Text;

constexpr int SaveWaitTicks = 3;
constexpr int OnePointSteps = 4;
// Three cells per point would not fit every table, so the range adds both per-point columns and
// the readings separately.
constexpr int MultipointSteps = 2 * ir::CompensationPoints + ir::CompensationReadings;
// Both limits are in tenths of a hPa and both are allowed: 500 hPa is 5000 and passes, 499.9 hPa
// is 4999 and is refused.
constexpr std::int32_t LowestReference = 5000; // 0.1 hPa
constexpr std::int32_t HighestReference = 12000;

} // namespace

void frmPressAtm::ReadLiveValues() {
    // A reading that outlasts the interval is not entered again; none starts inside another
    // window sequence or before a click that waits for its turn.
    if (liveRunning_ || !sequences::PollMayStart())
        return;
    // Set before the first command, because the timer can fire again while the command waits for
    // its answer.
    liveRunning_ = true;
    // The window can be destroyed while a command waits, so its members are touched only after
    // this pointer has been checked.
    const QPointer<frmPressAtm> self(this);
    {
        // The inner block ends the sequence before liveRunning_ is cleared below.
        const sequences::WindowSequence pass;
        SetBusyWithMenus(true);
        const auto concentration = pressurecompensation::ReadConcentration();
        // A write or the closing may have stopped the reading while the command waited.
        if (self && Timer1->isActive()) {
            Text10->setText(
                modulewindow::shown(concentration, [s = scale()](std::int32_t v) { return s.text(v); }));
            // Asked only when the first value was still wanted, so a write requested during the
            // concentration reading does not have to wait for a second command.
            const auto pressure = pressurecompensation::ReadCurrentPressure();
            if (self && Timer1->isActive())
                Text1->setText(modulewindow::shown(pressure, ir::PressureText));
        }
        SetBusyWithMenus(false);
    }
    if (self)
        liveRunning_ = false;
}

// Timer1 stays stopped until the write itself starts it again, in writeMode or endWrite. A write
// passed in here therefore has to reach one of the two on every path, or the live values stay
// frozen.
void frmPressAtm::requestWrite(const char* tag, std::function<void()> write) {
    // The live reading stops at once: a value that comes in meanwhile is not shown.
    Timer1->stop();
    sequences::RunUserAction(this, tag, std::move(write), [this](bool waiting) { showWaiting(waiting); });
}

void frmPressAtm::showWaiting(bool waiting) {
    for (QRadioButton* option : Option1)
        option->setEnabled(!waiting);
    Command2->setEnabled(!waiting);
    cmdClose->setEnabled(!waiting);
}

void frmPressAtm::onModeClicked(int option) {
    // The option is captured by value, since the write may run only after a live reading has
    // ended.
    requestWrite("mode", [this, option] { writeMode(option); });
}

// The window state and the shared settings change only once the module has taken the mode, so a
// failed write leaves both at the last mode that was written.
void frmPressAtm::writeMode(int option) {
    setSaving(true);
    const ir::CompensationMode mode = ir::ModeOfOption(option);
    if (pressurecompensation::WriteMode(mode)) {
        ir::newerIrSettings().pressureModeByte = mode.computedBy;
        onePointMode_ = mode.kind == ir::OnePointCode;
        shownOption_ = option;
    } else {
        writeFailed();
    }
    // After a failure shownOption_ still holds the earlier option, so the mouse click is undone:
    // with option 1 in force and option 3 clicked, the mark returns to 1.
    Option1[std::size_t(shownOption_)]->setChecked(true);
    setSaving(false);
    // Has to follow the change of onePointMode_, which decides between the one-point and the
    // multipoint save.
    UpdateModeControls();
    Timer1->start();
}

void frmPressAtm::onSave() {
    requestWrite("save", [this] { save(); });
}

void frmPressAtm::save() {
    Command2->setEnabled(false);
    cmdClose->setEnabled(false);
    setSaving(true);
    modMain::WaitTicks(SaveWaitTicks);
    ProgressBar1->setValue(0);
    // The store command follows only a complete write. The save functions report their own
    // failures, so the result needs no message here, and endWrite runs in either case.
    if (onePointMode_ ? saveOnePoint() : saveMultipoint())
        storeAndReread();
    endWrite();
}

bool frmPressAtm::saveOnePoint() {
    Label5->setText(Text("frmSIR2_036"));
    ProgressBar1->setRange(0, OnePointSteps);
    const auto typed = modMain::NumberBoxValue(Text2->text());
    if (!typed)
        return false;
    // The box is typed in hPa and compared in tenths: 1013 becomes 10130, which lies within the
    // limits.
    const auto tenths = ir::PressureTenths(*typed);
    if (!tenths || *tenths < LowestReference || *tenths > HighestReference) {
        prompter().error(modMain::DefaultTitle(), Text("frmSIR2_030") + u'\n' + Text("frmSIR2_031") +
                                                      QStringLiteral(" 500 - 1200 hPa"));
        return false;
    }
    if (!pressurecompensation::WriteReferencePressure(*tenths)) {
        writeFailed();
        return false;
    }
    // The shared settings follow only after the module has accepted the pressure, so a refused or
    // unanswered value never reaches them.
    ir::NewerIrSettings& settings = ir::newerIrSettings();
    settings.pressureCompensationLock = false;
    settings.referencePressure = *tenths;
    return true;
}

bool frmPressAtm::saveMultipoint() {
    ProgressBar1->setRange(0, MultipointSteps);
    // A table that was not read completely is not written, whatever the boxes hold.
    if (!stored_.complete()) {
        prompter().error(modMain::DefaultTitle(), Text("frmPressAtm_001"));
        return false;
    }
    ir::TypedCompensationTable table = typedTable();
    const ir::CompensationScale s = scale();
    // This first conversion only checks the entries. It comes before the sort, so a table that is
    // refused stays on the screen in the order it was typed.
    if (!ir::CompensationCells(table, s)) {
        prompter().error(modMain::DefaultTitle(), Text("frmPressAtm_002"));
        return false;
    }
    // The sort and the cell write share this step, so both move the same bar onwards.
    const auto step = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };
    ir::SortCompensationTable(table, step);
    showTyped(table);
    Label5->setText(Text("frmSIR2_036"));
    // Converted again because the sort has changed the order of the cells. Using the result
    // without a test relies on the check made before the sort.
    const auto cells = ir::CompensationCells(table, s);
    // A count below the number of cells means that the write broke off, and the store command is
    // then not sent.
    if (pressurecompensation::WriteCells(*cells, step) < int(cells->size())) {
        writeFailed();
        return false;
    }
    return true;
}

bool frmPressAtm::storeAndReread() {
    if (!modulecells::store()) {
        writeFailed();
        return false;
    }
    prompter().information(Text("frmSIR2_029"), Text("frmSIR2_035"));
    // The table is read back so that the boxes show what the module holds and not what was typed.
    ReadPressureTables();
    ShowPressureTables();
    return true;
}

void frmPressAtm::writeFailed() {
    prompter().error(modMain::DefaultTitle(), sequences::UnansweredText(Text("txtFlashEE_008")));
}

void frmPressAtm::endWrite() {
    setSaving(false);
    Command2->setEnabled(true);
    cmdClose->setEnabled(true);
    Timer1->start();
}
