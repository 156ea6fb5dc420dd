// The window's controls, captions, settings, live reading and enabling.
#include "ir/frm2PointCalibration_miniOrvix.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "ir/IrLiveReading.h"
#include "ir/IrModuleSettings.h"
#include "ir/IrState.h"
#include "ir/IrWindowParts.h"
#include "ir/StandAloneIrCells.h"
#include "ir/StandAloneLiveReading.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/ModuleCells.h"
#include "modules/WindowCaptions.h"
#include "modules/WindowParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using irwindow::Name;
using modulewindow::Box;
using modulewindow::Button;
using modulewindow::Label;
namespace cells = ir::standalone;

// Shown in place of a value that did not arrive, so a missing reading cannot be mistaken for a
// zero one.
const QString NoValue = QStringLiteral("---");

// Tests whether the optional holds a value, not the value itself: a signal of 0 is still formatted
// as a number and only an absent one becomes dashes.
QString signalText(const std::optional<std::int32_t>& value) {
    return value ? channelblock::formatSignal(*value) : NoValue;
}

} // namespace

// The order matters: the controls must exist before captions, connections and event filters touch
// them, and the settings must be read before the first live pass, which formats with the unit and
// decimals they supply.
frm2PointCalibration_miniOrvix::frm2PointCalibration_miniOrvix(QWidget* parent)
    : ModuleForm(QStringLiteral("frm2PointCalibration_miniOrvix"),
                 {1000, 1000, BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::StopAndAwait},
                 parent),
      device_(ir::standAloneIrVariant()) {
    setWindowTitle(QStringLiteral("2 Point Calibration"));
    buildControls();
    ApplyLanguage();
    // The hook is held by device_, a member of this window, and re-evaluates which controls are
    // enabled on each activity change the device reports.
    device_.hooks.activityChanged = [this] { updateControls(); };
    connect(Command6, &QPushButton::clicked, this, &frm2PointCalibration_miniOrvix::onReadButton);
    connect(CancelButton, &QPushButton::clicked, this, &frm2PointCalibration_miniOrvix::close);
    connect(Command2, &QPushButton::clicked, this, &frm2PointCalibration_miniOrvix::onZero);
    connect(Command3, &QPushButton::clicked, this, &frm2PointCalibration_miniOrvix::onRemoveZero);
    connect(btnCalibrate, &QPushButton::clicked, this, &frm2PointCalibration_miniOrvix::onCalibrate);
    connect(Command1, &QPushButton::clicked, this, &frm2PointCalibration_miniOrvix::onChart);
    connect(Command5, &QPushButton::clicked, this, &frm2PointCalibration_miniOrvix::onFactoryRestore);
    // The search is recursive, so the boxes and buttons inside the frames are covered too. A
    // widget created after this loop would not pass its key events through eventFilter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // Comes before readLivePass, which needs displayDecimals_ and unit_ to write the concentration
    // and its unit.
    ReadSettings();
    // One pass is made at once and its outcome is ignored: the periodic reading is switched on
    // even if this pass went unanswered.
    readLivePass();
    setReading(true);
    ZeroCaptured = false;
    KasujTabliceKalibracyjne();
}

// Creates the controls under the object names that the caption table refers to; renaming one here
// means changing its caption entry as well. The texts given here are in place until ApplyLanguage
// runs.
void frm2PointCalibration_miniOrvix::buildControls() {
    // The measurement group comes from a shared builder. Its pointers are copied into members so
    // that readLivePass and ReadSettings can fill the boxes directly.
    const irwindow::TwoPointMeasurements m = irwindow::BuildTwoPointMeasurements(this);
    Frame3 = m.Frame3;
    Text1 = m.Text1;
    Text18 = m.Text18;
    Text19 = m.Text19;
    Text10 = m.Text10;
    Label6 = m.Label6;

    Frame1 = modulewindow::Group("Frame1", "Kalibracja", this);
    auto* calibration = new QGridLayout(Frame1);
    Label1 = Label(Name("Label1"), QStringLiteral("Gaz zerowania"), Frame1);
    Text2 = Box(Name("Text2"), Frame1, "30000.0000", false);
    Label3 = Label(Name("Label3"), QStringLiteral("[0..30000ppm]"), Frame1);
    Label2 = Label(Name("Label2"), QStringLiteral("Gaz kalibracyjny"), Frame1);
    Text3 = Box(Name("Text3"), Frame1, "30000.0000", false);
    Label4 = Label(Name("Label4"), QStringLiteral("[0..]"), Frame1);
    Command2 = Button(Name("Command2"), QStringLiteral("Zeruj"), Frame1);
    btnCalibrate = Button(Name("btnCalibrate"), QStringLiteral("Kalibruj"), Frame1);
    Command3 = Button(Name("Command3"), QString::fromUtf8("Usuń"), Frame1);
    Command5 = Button(Name("Command5"), QStringLiteral("Fabryczna"), Frame1);
    calibration->addWidget(Label1, 0, 0);
    calibration->addWidget(Text2, 0, 1);
    calibration->addWidget(Label3, 0, 2);
    calibration->addWidget(Command2, 0, 3);
    calibration->addWidget(Command3, 0, 4);
    calibration->addWidget(Label2, 1, 0);
    calibration->addWidget(Text3, 1, 1);
    calibration->addWidget(Label4, 1, 2);
    calibration->addWidget(btnCalibrate, 1, 3);
    calibration->addWidget(Command5, 1, 4);

    Command6 = Button(Name("Command6"), QStringLiteral("Odczyty"), this);
    Command1 = Button(Name("Command1"), QStringLiteral("Wykres"), this);
    CancelButton = Button(Name("CancelButton"), QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progressBar());
    buttons->addStretch();
    buttons->addWidget(Command6);
    buttons->addWidget(Command1);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame3);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // The window keeps to its layout's size hint and cannot be resized by hand, so a longer
    // caption or range text makes the window itself wider.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frm2PointCalibration_miniOrvix::ApplyLanguage() {
    modulewindow::ApplyCaptions(*this, irwindow::TwoPointCaptions(objectName(), "btnCalibrate"));
}

// Each cell is read separately and may come back empty. An empty answer skips only what depends on
// it, and members and shared state it would have set keep their earlier values. The Job object
// lives to the end of the method, so the reads and the one write all fall within it.
void frm2PointCalibration_miniOrvix::ReadSettings() {
    Job job(*this);
    IrState& s = irState();
    const auto descriptor = modulecells::read(cells::DescriptorCell);
    // Byte 0 is the gas type, byte 2 the unit and byte 3 the decimals. Without this answer unit_
    // and decimals_ keep their initial 0 when called from the constructor, so the window shows ppm
    // and its title gets no gas name.
    if (descriptor) {
        deviceStatus().IrGasType = (*descriptor)[0];
        s.IrUnit = unit_ = (*descriptor)[2];
        s.IrDecimals = decimals_ = (*descriptor)[3];
    }
    // The gas code's copy: written back only over what was read.
    if (const auto copy = modulecells::read(cells::GasCopyCell); copy && descriptor) {
        // Only byte 0 is replaced; the remaining bytes go back exactly as they were read.
        channelblock::CellData bytes = *copy;
        bytes[0] = (*descriptor)[0];
        modulecells::writeCell(cells::GasCopyCell, bytes);
    }
    // Computed after the descriptor and before the first ResultText call. decimals_ stays as read
    // because the gas limit is derived from it, while displayDecimals_ serves the texts.
    displayDecimals_ = ir::DisplayDecimals(decimals_);
    if (const auto divider = modulecells::read(cells::DividerCell))
        s.IrDivider = cells::dividerOf(*divider);
    const auto zeroGas = ir::readWord(cells::ZeroGasCell);
    Text2->setText(zeroGas ? ir::ResultText(*zeroGas, displayDecimals_) : NoValue);
    // Without a step no limit can be derived: CalGasLimitRaw becomes 0 and IrDeltaPpm in the
    // shared state is left alone.
    const auto step = ir::readWord(cells::StepCell);
    if (step)
        s.IrDeltaPpm = *step;
    // Only unit 0 means ppm; every other value is shown as percent.
    const QString unit = unit_ == 0 ? QStringLiteral("ppm") : QStringLiteral("%");
    CalGasLimitRaw = step ? ir::mini::CalGasLimitRaw(*step, unit_, decimals_) : 0;
    Label6->setText(unit);
    // Both texts state the same range, since 1% is 10000 ppm and 30000 ppm is therefore 3%.
    Label3->setText(unit_ == 0 ? QStringLiteral("[0..30000ppm]") : QStringLiteral("[0..3%]"));
    // Unlike the fixed zero gas range above, this one follows the limit just computed and uses the
    // same decimals as the results.
    Label4->setText(ir::mini::CalGasRangeText(CalGasLimitRaw, std::uint8_t(displayDecimals_), unit));
    // The gas name is appended to the title in force, so this has to follow ApplyLanguage, and a
    // second call on the same window would append it again.
    if (descriptor)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + modMain::GetIrGasName((*descriptor)[0]) +
                       QStringLiteral(" miniOrvix"));
}

// Makes one live reading and updates only the boxes whose step was reached. If the reading breaks
// off, the boxes of later steps keep their previous text; a step that was reached but carries no
// value shows dashes instead.
ModuleForm::Pass frm2PointCalibration_miniOrvix::readLivePass() {
    using ir::LiveStep;
    const ir::IrLiveReading r = ir::ReadLiveValues(LiveStep::Ch2, 2);
    if (r.reached(LiveStep::Ch1))
        Text1->setText(signalText(r.ch1));
    // The normalised signal and the concentration belong to the same step, so they change
    // together, and the unit label is refreshed along with them.
    if (r.reached(LiveStep::Result)) {
        Text18->setText(signalText(r.normalised));
        Text10->setText(r.concentration ? ir::ResultText(*r.concentration, displayDecimals_) : NoValue);
        Label6->setText(ir::UnitText(unit_));
    }
    if (r.reached(LiveStep::Ch2))
        Text19->setText(signalText(r.ch2));
    // Ch2 is the step the reading was asked to go to, so reaching it is what makes the pass
    // complete. Earlier values stay on screen even when the pass is reported as unanswered.
    return r.reached(LiveStep::Ch2) ? Pass::Complete : Pass::Unanswered;
}

// Disables the calibration controls and the chart button while anything is under way. Command6 and
// CancelButton are left out on purpose of the list, so the reading can still be stopped and the
// window closed.
void frm2PointCalibration_miniOrvix::updateControls() {
    // Either source is enough: the shared Busy flag or a job of this window.
    const bool busy = coreState().Busy || jobRunning();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Label1, Label2, Text2, Text3, Command1,
                                                      Command2, Command3, btnCalibrate, Command5})
        w->setEnabled(!busy);
    // The button names what the next press will do. If the language table has no text for the key,
    // the built-in word is used: with the reading on and Txt_Halt empty it shows "Stop".
    const QString caption = modulewindow::Text(reading() ? "Txt_Halt" : "Txt_Read");
    Command6->setText(!caption.isEmpty() ? caption
                      : reading()        ? QStringLiteral("Stop")
                                         : QStringLiteral("Odczyty"));
}

// The QPointer turns null if the window is destroyed while toggleReading runs, and the status bar
// is then not refreshed from here.
void frm2PointCalibration_miniOrvix::onReadButton() {
    const QPointer<frm2PointCalibration_miniOrvix> self(this);
    toggleReading();
    if (self)
        callHook(detectionHooks().refreshStatusBar, false);
}

// Receives the events of the child widgets registered in the constructor. Returning true consumes
// Esc, so the focused box never handles it; everything else goes on to the base class.
bool frm2PointCalibration_miniOrvix::eventFilter(QObject* watched, QEvent* event) {
    // Esc reaches the window before its controls: it stops the reading, or closes.
    if (irwindow::IsPlainEscape(event)) {
        // The cast relies on IsPlainEscape accepting key events only.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return ModuleForm::eventFilter(watched, event);
}

void frm2PointCalibration_miniOrvix::showStatus(const QString& text) {
    callHook(detectionHooks().setStatusPanel, StatusPanelStatus, text);
}

// Selecting the whole text lets the next typed character replace the old value.
void frm2PointCalibration_miniOrvix::selectBox(QLineEdit* box) {
    box->setFocus();
    box->selectAll();
}
