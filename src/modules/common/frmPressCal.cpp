/*
 * Polls a pressure channel once a second for its live value and signal, and calibrates either of
 * two stored points at a reference the user types. A timer drives onTick, while calibrating and
 * closing go through sequences::RunUserAction so that they take their turn after a running tick.
 * The flags tickRunning_ and calibrating_ together with the timer decide in SetEnabling what may
 * be clicked, so each change to one of them has to be followed by a SetEnabling call. Code that
 * continues after device commands checks a QPointer first, because the window may be gone by then.
 */
#include "modules/common/frmPressCal.h"

#include "core/Encodings.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"
#include "modules/common/PressureCalibration.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Label;
using modulewindow::NoValue;

// Tenths of a hPa as "0.0".
QString pressureText(std::optional<int> tenths) {
    // The device value stays an integer and only the text gets the point: 10132 tenths are shown
    // as 1013.2.
    return tenths ? modMain::FormatByDecimalPoint(*tenths, 1) : NoValue;
}

// Microvolts as a plain number.
QString plainSignalText(std::optional<int> microvolts) {
    return microvolts ? QString::number(*microvolts) : NoValue;
}

} // namespace

frmPressCal::frmPressCal(QWidget* parent)
    : QDialog(parent), channel_(presscal::Channel(linkState().ModuleType)) {
    setObjectName(QStringLiteral("frmPressCal"));
    setWindowTitle(QStringLiteral("Kalibracja ciśnienia APress"));
    auto* frame = modulewindow::Group("Frame1", "Kalibracja", this);
    auto* grid = new QGridLayout(frame);
    txtWynik = Box(ElementName("txtWynik", 0), frame, "-3276.8");
    txtSygnalWuV = Box(QStringLiteral("txtSygnalWuV"), frame, "-8388608");
    RefSig1 = Box(QStringLiteral("RefSig1"), frame, "-3276.8", false);
    RefSig2 = Box(QStringLiteral("RefSig2"), frame, "-3276.8", false);
    txtSygnalWuV1 = Box(QStringLiteral("txtSygnalWuV1"), frame, "-8388608");
    txtSygnalWuV2 = Box(QStringLiteral("txtSygnalWuV2"), frame, "-8388608");
    Command4 = Button(QStringLiteral("Command4"), QStringLiteral("Kalibruj"), frame);
    Command5 = Button(QStringLiteral("Command5"), QStringLiteral("Kalibruj"), frame);
    // The live pair keeps this placeholder until a tick is answered; the point boxes keep it only
    // until ReadPoints runs further down.
    for (QLineEdit* box : {txtWynik, txtSygnalWuV, RefSig1, RefSig2, txtSygnalWuV1, txtSygnalWuV2})
        box->setText(NoValue);
    grid->addWidget(Label(ElementName("Label3", 0), QStringLiteral("hPa"), frame), 0, 1);
    grid->addWidget(Label(ElementName("Label3", 1), QStringLiteral("uV"), frame), 0, 2);
    grid->addWidget(Label(QStringLiteral("Label2"), QStringLiteral("Ciśnienie mierzone"), frame), 1, 0);
    grid->addWidget(txtWynik, 1, 1);
    grid->addWidget(txtSygnalWuV, 1, 2);
    grid->addWidget(Label(ElementName("Label1", 0), QStringLiteral("Punkt 1"), frame), 2, 0);
    grid->addWidget(RefSig1, 2, 1);
    grid->addWidget(txtSygnalWuV1, 2, 2);
    grid->addWidget(Command4, 2, 3);
    grid->addWidget(Label(ElementName("Label1", 1), QStringLiteral("Punkt 2"), frame), 3, 0);
    grid->addWidget(RefSig2, 3, 1);
    grid->addWidget(txtSygnalWuV2, 3, 2);
    grid->addWidget(Command5, 3, 3);

    Command3 = Button(QStringLiteral("Command3"), QStringLiteral("Odczyty"), this);
    Command2 = Button(QStringLiteral("Command2"), QStringLiteral("Zamknij"), this);
    Command3->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    using modulewindow::Fixed;
    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("Txt_PressCal_003")}},
                                        {"Frame1", {Key("frm_2pc_002")}},
                                        {"Label2", {Key("Txt_PressCal_001")}},
                                        {"Label1_0", {Key("Txt_PressCal_002"), Fixed(" 1")}},
                                        {"Label1_1", {Key("Txt_PressCal_002"), Fixed(" 2")}},
                                        {"Command4", {Key("TxtMult_005")}},
                                        {"Command5", {Key("TxtMult_005")}},
                                        {"Label3_0", {Key("TxtMult_018")}},
                                        {"Label3_1", {Key("TxtCpu_022"), Key("frmRel_019")}},
                                        {"Command2", {Key("Txt_Close")}}});
    connect(&timer_, &QTimer::timeout, this, &frmPressCal::onTick);
    connect(Command3, &QPushButton::clicked, this, &frmPressCal::onReadings);
    connect(Command4, &QPushButton::clicked, this, [this] { requestCalibration(1); });
    connect(Command5, &QPushButton::clicked, this, [this] { requestCalibration(2); });
    connect(Command2, &QPushButton::clicked, this, &frmPressCal::reject);

    // The points are read before the timer starts, so no tick can fall between their commands. The
    // closing SetEnabling then sees an active timer, which greys the calibration and gives
    // Command3 its stop caption.
    ReadPoints();
    timer_.setInterval(1000);
    timer_.start();
    SetEnabling();
}

int frmPressCal::ShowFor(QWidget& opener) {
    frmPressCal window(&opener);
    return modulewindow::RunDialog(window);
}

void frmPressCal::ReadPoints() {
    presscal::Points p;
    {
        // The inner block bounds the sequence: it covers the device reads and has ended before the
        // boxes are filled.
        const sequences::WindowSequence reload;
        p = presscal::ReadPoints(channel_);
    }
    RefSig1->setText(pressureText(p.reference1));
    RefSig2->setText(pressureText(p.reference2));
    txtSygnalWuV1->setText(plainSignalText(p.signal1));
    txtSygnalWuV2->setText(plainSignalText(p.signal2));
}

// Calibration is open only when four things hold at once: timer stopped, no tick under way, no
// calibration running and none waiting. Stopping the timer is not enough, because a tick that has
// already begun still has commands to send.
void frmPressCal::SetEnabling() {
    // A calibration that waits for its turn greys them as one that runs.
    const bool stopped =
        !timer_.isActive() && !tickRunning_ && !calibrating_ && !sequences::ActionWaiting(this);
    for (QWidget* w : std::initializer_list<QWidget*>{RefSig1, RefSig2, Command4, Command5})
        w->setEnabled(stopped);
    // Stays usable during a tick, so the reading can be stopped at any moment, but not during a
    // calibration, where it could restart the timer.
    Command3->setEnabled(!calibrating_);
    Command3->setText(timer_.isActive() ? modulewindow::TextOr("Txt_Halt", QStringLiteral("Stop"))
                                        : modulewindow::TextOr("Txt_Read", QStringLiteral("Odczyty")));
}

void frmPressCal::onTick() {
    // A tick that outlasts the interval is not entered again; nor does one start inside another
    // sequence or before a calibration that waits for its turn.
    if (tickRunning_ || calibrating_ || !sequences::PollMayStart())
        return;
    namespace dev = channelblock::device;
    // The window can be destroyed while a command waits for its answer. After each read the
    // pointer is tested before a member is touched, and a dead window returns without resetting
    // tickRunning_, which went with it.
    const QPointer<frmPressCal> self(this);
    tickRunning_ = true;
    ++ticksRun_;
    {
        const sequences::WindowSequence tick;
        // An unanswered command leaves the tick; the next one tries again.
        const auto result = dev::readLiveResult(channel_);
        if (!self)
            return;
        // The signal is asked for only after an answered result, so a silent channel costs one
        // command per tick. A box without a new value keeps its last one.
        if (result) {
            txtWynik->setText(pressureText(result->value));
            const auto signal = dev::readLiveSignal(channel_);
            if (!self)
                return;
            if (signal)
                txtSygnalWuV->setText(QString::number(signal->microvolts));
        }
    }
    // Cleared after the block, when the sequence has ended. The SetEnabling that follows is what
    // frees the calibrate buttons if the timer was stopped during this tick.
    tickRunning_ = false;
    SetEnabling();
}

void frmPressCal::onReadings() {
    // The reading stops and starts at once; a running tick ends with its commands.
    if (timer_.isActive())
        timer_.stop();
    else
        timer_.start();
    // With a tick still running the calibrate buttons stay grey here; onTick refreshes them when
    // it ends.
    SetEnabling();
}

void frmPressCal::requestCalibration(int point) {
    // The action may run later than the click, so it holds the window weakly and does nothing once
    // that is gone.
    const QPointer<frmPressCal> self(this);
    // After a running tick, so that the calibration's commands reach the analyser.
    sequences::RunUserAction(
        this, point == 1 ? "point1" : "point2",
        [self, point] {
            if (self)
                self->onCalibrate(point);
        },
        [this](bool) { SetEnabling(); });
}

void frmPressCal::onCalibrate(int point) {
    const auto hectopascals = modulewindow::NumberIn(point == 1 ? RefSig1 : RefSig2);
    // Without a number in the reference box no command is sent. The refresh is still needed, since
    // the buttons may have been greyed while this action waited.
    if (!hectopascals) {
        SetEnabling();
        return;
    }
    const QPointer<frmPressCal> self(this);
    // Set before the first command: from here onTick returns at once and SetEnabling greys both
    // calibrate buttons and Command3.
    calibrating_ = true;
    SetEnabling();
    {
        const auto outcome = presscal::CalibratePoint(
            channel_, point == 1 ? presscal::Point::First : presscal::Point::Second, *hectopascals);
        if (!self)
            return;
        // Only a completed calibration reloads the points; after any other outcome the boxes keep
        // what they showed, including the typed reference.
        if (outcome == channelblock::device::Outcome::Done)
            ReadPoints();
        // The flag is dropped before the outcome is reported, so the window is already back in its
        // stopped state at that point. No member is used after the report.
        calibrating_ = false;
        SetEnabling();
        modulewindow::ReportCalibration(outcome, 10.0);
    }
}

void frmPressCal::reject() {
    // The timer stops first, so no further tick starts while the close waits for its turn.
    timer_.stop();
    SetEnabling();
    // The window closes once a running tick or calibration has wound up: its opener goes on
    // with commands of its own when it has closed.
    const QPointer<frmPressCal> self(this);
    sequences::RunUserAction(this, "close", [self] {
        // The base class is named explicitly: a plain reject() would land in this override again
        // and request another close instead of closing.
        if (self)
            self->QDialog::reject();
    });
}
