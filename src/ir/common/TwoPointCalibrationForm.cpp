/*
 * Supplies the live reading and the control handling common to the two-point calibration windows,
 * leaving zeroing, calibration and factory restore to virtual methods. The constructor builds just
 * the measurement boxes; a derived window then creates the remaining controls, lays them out and
 * calls connectControls. updateControls must not run before that, because it uses those pointers
 * without a check. A live pass goes through readLivePass into the boxes, while the greying follows
 * the shared Busy flag and the running job. Calls that may outlast the window are followed by a
 * QPointer test before its members are used again.
 */
#include "ir/common/TwoPointCalibrationForm.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/CoreState.h"
#include "ir/common/IrWindowParts.h"
#include "ir/common/frmRaport.h"
#include "ir/engine/IrLiveReading.h"
#include "ir/engine/IrState.h"
#include "link/DetectionHooks.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using modulewindow::signalText;

} // namespace

TwoPointCalibrationForm::TwoPointCalibrationForm(const QString& name, ir::IrVariant variant, QWidget* parent)
    : ModuleForm(name,
                 {1000, 1000, BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::StopAndAwait},
                 parent),
      device_(std::move(variant)) {
    setWindowTitle(QStringLiteral("2 Point Calibration"));
    // Esc stops the reading, and closes the stopped window.
    setEscapeButtons({"Command6", "CancelButton"});
    const irwindow::TwoPointMeasurements m = irwindow::BuildTwoPointMeasurements(this);
    Frame3 = m.Frame3;
    Text1 = m.Text1;
    Text18 = m.Text18;
    Text19 = m.Text19;
    Text10 = m.Text10;
    Label6 = m.Label6;
    // Storing the hook runs nothing yet, so it can be set here although updateControls needs
    // controls and a stopOffered that the derived window supplies later.
    device_.hooks.activityChanged = [this] { updateControls(); };
}

// The derived window must have created these controls first. Columns 3 and 4 of the second row
// stay free for its own buttons.
void TwoPointCalibrationForm::placeGasRows(QGridLayout& grid) {
    grid.addWidget(Label1, 0, 0);
    grid.addWidget(Text2, 0, 1);
    grid.addWidget(Label3, 0, 2);
    grid.addWidget(Command2, 0, 3);
    grid.addWidget(Command3, 0, 4);
    grid.addWidget(Label2, 1, 0);
    grid.addWidget(Text3, 1, 1);
    grid.addWidget(Label4, 1, 2);
}

void TwoPointCalibrationForm::stackFrames(QLayout* buttons) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame3);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // The window follows the layout's size hint, so a longer caption widens it and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TwoPointCalibrationForm::connectControls(QPushButton* calibrate) {
    calibrate_ = calibrate;
    connect(Command6, &QPushButton::clicked, this, &TwoPointCalibrationForm::onReadButton);
    connect(CancelButton, &QPushButton::clicked, this, &TwoPointCalibrationForm::close);
    connect(Command2, &QPushButton::clicked, this, &TwoPointCalibrationForm::onZero);
    connect(Command3, &QPushButton::clicked, this, &TwoPointCalibrationForm::onRemoveZero);
    connect(calibrate, &QPushButton::clicked, this, &TwoPointCalibrationForm::onCalibrate);
    connect(Command1, &QPushButton::clicked, this, &TwoPointCalibrationForm::onChart);
    connect(Command5, &QPushButton::clicked, this, &TwoPointCalibrationForm::onFactoryRestore);
    // findChildren searches all levels but finds just the controls that exist now; one created
    // later would get Esc before the window does.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool TwoPointCalibrationForm::UsuwajZerowanie(std::uint8_t channel) {
    return device_.UsuwajZerowanie(channel);
}

// A box changes only when the reading got as far as its step. A pass that breaks off after Ch1
// renews Text1, leaves the older texts in the other boxes and counts as unanswered.
ModuleForm::Pass TwoPointCalibrationForm::readLivePass() {
    using ir::LiveStep;
    const ir::IrLiveReading r = ir::ReadLiveValues(LiveStep::Ch2);
    if (r.reached(LiveStep::Ch1))
        Text1->setText(signalText(r.ch1));
    if (r.reached(LiveStep::Result)) {
        Text18->setText(signalText(r.normalised));
        showConcentration(r.concentration);
    }
    if (r.reached(LiveStep::Ch2))
        Text19->setText(signalText(r.ch2));
    return r.reached(LiveStep::Ch2) ? Pass::Complete : Pass::Unanswered;
}

// Command6 and CancelButton are left out of the greyed list, so that a reading can still be
// stopped, or the window closed, while work is under way.
void TwoPointCalibrationForm::updateControls() {
    const bool busy = coreState().Busy || jobRunning();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Label1, Label2, Text2, Text3, Command1,
                                                      Command2, Command3, calibrate_, Command5})
        w->setEnabled(!busy);
    const bool stop = stopOffered();
    const QString caption = modulewindow::Text(stop ? "Txt_Halt" : "Txt_Read");
    Command6->setText(!caption.isEmpty() ? caption
                      : stop             ? QStringLiteral("Stop")
                                         : QStringLiteral("Odczyty"));
}

// Returning true ends the delivery, so a focused control does not act on the same Esc after the
// window has handled it.
bool TwoPointCalibrationForm::eventFilter(QObject* watched, QEvent* event) {
    if (irwindow::IsPlainEscape(event)) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return ModuleForm::eventFilter(watched, event);
}

void TwoPointCalibrationForm::onReadButton() {
    // toggleReading may end with the window destroyed; the pointer is then null and the status bar
    // action is not queued on a dead object.
    const QPointer<TwoPointCalibrationForm> self(this);
    toggleReading();
    // The stop acts at once; the status bar, which asks the analyser, waits for a pass under way.
    if (self)
        runAction("statusBar", [] { RedrawStatusBar(); });
}

// The result says whether the window still exists, not whether the module answered; the shared
// TwoPointCharacteristicRead flag decides if a read is needed.
bool TwoPointCalibrationForm::characteristicsRead() {
    const QPointer<TwoPointCalibrationForm> self(this);
    if (!irState().TwoPointCharacteristicRead)
        CzytajCharakterystykeIR();
    return !self.isNull();
}

// The window can go during the reading and again while the chart opens, hence a test after each of
// the two.
void TwoPointCalibrationForm::showChart(const std::function<void(frmRaport&)>& prepare) {
    const QPointer<TwoPointCalibrationForm> self(this);
    if (!characteristicsRead())
        return;
    frmRaport::OpenOrFocus(this, prepare);
    if (self)
        updateControls();
}
