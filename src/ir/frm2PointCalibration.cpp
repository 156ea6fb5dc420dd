// The window's controls, captions, settings, live reading and enabling.
#include "ir/frm2PointCalibration.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "ir/IrLiveReading.h"
#include "ir/IrState.h"
#include "ir/IrWindowParts.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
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

// The text shown for a missing value, unlike ir::NoValue, which is an integer marker.
const QString NoValue = QStringLiteral("---");

// Only an absent value gives dashes; a signal of 0 is a reading and is formatted as one.
QString signalText(const std::optional<std::int32_t>& value) {
    return value ? channelblock::formatSignal(*value) : NoValue;
}

} // namespace

// The order matters. Controls must exist before captions and connections, and the captions must be
// set before readAndShowSettings, which appends to them. Periodic reading starts last, when the
// boxes have already been filled once.
frm2PointCalibration::frm2PointCalibration(QWidget* parent)
    : ModuleForm(QStringLiteral("frm2PointCalibration"),
                 {1000, 1000, BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::StopAndAwait},
                 parent),
      device_(ir::twoChannelIrVariant()) {
    setWindowTitle(QStringLiteral("2 Point Calibration"));
    progressBar()->hide();
    buildControls();
    ApplyLanguage();
    // Both hooks capture this window. They live in device_, a member, so they are tied to the
    // window's own lifetime.
    device_.hooks.activityChanged = [this] { updateControls(); };
    device_.hooks.stopButtonEnabled = [this](bool enabled) { Command6->setEnabled(enabled); };
    connect(Command6, &QPushButton::clicked, this, &frm2PointCalibration::onReadButton);
    connect(CancelButton, &QPushButton::clicked, this, &frm2PointCalibration::close);
    connect(Command2, &QPushButton::clicked, this, &frm2PointCalibration::onZero);
    connect(Command3, &QPushButton::clicked, this, &frm2PointCalibration::onRemoveZero);
    connect(Command4, &QPushButton::clicked, this, &frm2PointCalibration::onSpan);
    connect(Command1, &QPushButton::clicked, this, &frm2PointCalibration::onChart);
    connect(Command5, &QPushButton::clicked, this, &frm2PointCalibration::onFactoryRestore);
    // Covers the children that exist now; a control added later would need its own filter for Esc
    // to reach the window first.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    readAndShowSettings();
    readLivePass();
    // The flag lives in the shared state and outlasts a window, so it is cleared to keep an
    // earlier window's read from counting for this one.
    irState().TwoPointCharacteristicRead = false;
    setReading(true);
}

// The captions given here are starting texts that ApplyLanguage can replace. The measurement
// controls come from a shared builder, and their pointers are kept because readLivePass fills
// them.
void frm2PointCalibration::buildControls() {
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
    Text2 = Box(Name("Text2"), Frame1, "30000.00000");
    Label3 = Label(Name("Label3"), QStringLiteral("ppm"), Frame1);
    Command2 = Button(Name("Command2"), QStringLiteral("Zeruj"), Frame1);
    Command3 = Button(Name("Command3"), QString::fromUtf8("Usuń"), Frame1);
    Label2 = Label(Name("Label2"), QStringLiteral("Gaz kalibracyjny"), Frame1);
    Text3 = Box(Name("Text3"), Frame1, "30000.00000", false);
    Label4 = Label(Name("Label4"), QStringLiteral("ppm"), Frame1);
    Command4 = Button(Name("Command4"), QStringLiteral("Kalibruj"), Frame1);
    Command1 = Button(Name("Command1"), QStringLiteral("Wykres"), Frame1);
    Command5 = Button(Name("Command5"), QStringLiteral("Fabryczna"), Frame1);
    calibration->addWidget(Label1, 0, 0);
    calibration->addWidget(Text2, 0, 1);
    calibration->addWidget(Label3, 0, 2);
    calibration->addWidget(Command2, 0, 3);
    calibration->addWidget(Command3, 0, 4);
    calibration->addWidget(Label2, 1, 0);
    calibration->addWidget(Text3, 1, 1);
    calibration->addWidget(Label4, 1, 2);
    // Spans the two columns that the zeroing and removal buttons take in the row above.
    calibration->addWidget(Command4, 1, 3, 1, 2);
    calibration->addWidget(Command1, 2, 3);
    calibration->addWidget(Command5, 2, 4);

    Command6 = Button(Name("Command6"), QStringLiteral("Odczyty"), this);
    Command6->setDefault(true);
    CancelButton = Button(Name("CancelButton"), QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command6);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame3);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // Ties the window to its layout's size hint: it cannot be resized by hand, but it follows when
    // a longer caption or unit needs room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frm2PointCalibration::ApplyLanguage() {
    modulewindow::ApplyCaptions(*this, irwindow::TwoPointCaptions(objectName(), "Command4"));
}

// Meant to run once per window, since the gas name and the format hint are appended to the
// existing title and label; a second call would add them again. Without a descriptor the title and
// units stay as they were.
void frm2PointCalibration::readAndShowSettings() {
    Job job(*this);
    const ir::TwoPointSettings read = ir::ReadTwoPointSettings();
    if (const auto& d = read.descriptor) {
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + modMain::GetIrGasName(d->gas) +
                       QStringLiteral(" IR"));
        const QString unit = d->unit != 0 ? QStringLiteral("%") : QStringLiteral("ppm");
        const QString hint = ir::FormatHint(d->decimals);
        for (QLabel* label : {Label3, Label4})
            label->setText(unit);
        Label6->setText(unit + hint);
        Label2->setText(Label2->text() + hint);
    }
    const LinkState& link = linkState();
    const std::uint8_t device = link.Rs485Mode ? link.Rs485Address : 0;
    // The zero gas needs the descriptor as well as its own value to become text, so dashes appear
    // if either is missing. Outside RS485 mode the firmware question is asked for address 0.
    Text2->setText(read.zeroGas && read.descriptor ? ir::ZeroGasText(*read.zeroGas, *read.descriptor,
                                                                     ir::HasOlderFirmware(device, link.Slot))
                                                   : NoValue);
}

// Fills the boxes as far as the reading got. A step not reached leaves its box with the previous
// text, while a step reached without a value shows dashes. Only a pass that gets to Ch2 counts as
// complete.
ModuleForm::Pass frm2PointCalibration::readLivePass() {
    using ir::LiveStep;
    const ir::IrLiveReading r = ir::ReadLiveValues(LiveStep::Ch2);
    if (r.reached(LiveStep::Ch1))
        Text1->setText(signalText(r.ch1));
    if (r.reached(LiveStep::Result)) {
        Text18->setText(signalText(r.normalised));
        Text10->setText(r.concentration ? ir::ConcentrationText(*r.concentration, irState().IrDecimals)
                                        : NoValue);
    }
    if (r.reached(LiveStep::Ch2))
        Text19->setText(signalText(r.ch2));
    return r.reached(LiveStep::Ch2) ? Pass::Complete : Pass::Unanswered;
}

void frm2PointCalibration::updateControls() {
    const bool busy = coreState().Busy || jobRunning();
    // Label3 and Label4 need no entry, as Qt disables children along with Frame1. Command6 is left
    // out because it has to remain usable for stopping; its enabling comes through the
    // stopButtonEnabled hook.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Label1, Label2, Text2, Text3, Command1,
                                                      Command2, Command3, Command4, Command5})
        w->setEnabled(!busy);
    // The caption follows Busy alone, so a job running without Busy greys the controls but still
    // offers reading. If the text lookup yields nothing, a built-in caption is used.
    const QString caption = modulewindow::Text(coreState().Busy ? "Txt_Halt" : "Txt_Read");
    Command6->setText(!caption.isEmpty() ? caption
                      : coreState().Busy ? QStringLiteral("Stop")
                                         : QStringLiteral("Odczyty"));
}

void frm2PointCalibration::onReadButton() {
    // The window may be deleted while toggleReading runs. The QPointer then turns null and the
    // status bar refresh is skipped.
    const QPointer<frm2PointCalibration> self(this);
    toggleReading();
    if (self)
        callHook(detectionHooks().refreshStatusBar, false);
}

bool frm2PointCalibration::eventFilter(QObject* watched, QEvent* event) {
    // Esc goes straight to the window's own key handling, and returning true keeps the focused
    // control from seeing it. The cast relies on IsPlainEscape accepting key events only.
    if (irwindow::IsPlainEscape(event)) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return ModuleForm::eventFilter(watched, event);
}

void frm2PointCalibration::showStatus(const QString& text) {
    callHook(detectionHooks().setStatusPanel, StatusPanelStatus, text);
}
