// The window's controls, captions, settings and the concentration it shows.
#include "ir/slot/frm2PointCalibration.h"

#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "ir/common/IrWindowParts.h"
#include "ir/engine/IrLiveReading.h"
#include "ir/engine/IrState.h"
#include "link/LinkState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using irwindow::Name;
using modulewindow::Box;
using modulewindow::Button;
using modulewindow::Label;
using modulewindow::NoValue;

} // namespace

// The order of the calls matters. ApplyLanguage sets the title and captions first, because
// readAndShowSettings then appends the gas and the format hint to them; captions applied later
// would wipe those out. The settings and one live pass are read before setReading(true), so the
// boxes are filled before the periodic reading starts.
frm2PointCalibration::frm2PointCalibration(QWidget* parent)
    : TwoPointCalibrationForm(QStringLiteral("frm2PointCalibration"), ir::twoChannelIrVariant(), parent) {
    progressBar()->hide();
    buildControls();
    ApplyLanguage();
    device_.hooks.stopButtonEnabled = [this](bool enabled) { Command6->setEnabled(enabled); };
    connectControls(Command4);

    readAndShowSettings();
    readLivePass();
    // The IR state is shared beyond this window, so a true left from an earlier reading is dropped
    // here. CzytajCharakterystykeIR sets it again from its own result.
    irState().TwoPointCharacteristicRead = false;
    setReading(true);
}

void frm2PointCalibration::buildControls() {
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
    placeGasRows(*calibration);
    // Command4 spans columns 3 and 4, the width of Command1 and Command5 together in the row
    // below.
    calibration->addWidget(Command4, 1, 3, 1, 2);
    calibration->addWidget(Command1, 2, 3);
    calibration->addWidget(Command5, 2, 4);

    Command6 = Button(Name("Command6"), QStringLiteral("Odczyty"), this);
    // As the default button it takes Enter, so Enter pressed after typing a gas in Text3 does not
    // start a calibration.
    Command6->setDefault(true);
    CancelButton = Button(Name("CancelButton"), QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command6);
    buttons->addWidget(CancelButton);
    stackFrames(buttons);
}

void frm2PointCalibration::ApplyLanguage() {
    modulewindow::ApplyCaptions(*this, irwindow::TwoPointCaptions(objectName(), "Command4"));
}

void frm2PointCalibration::readAndShowSettings() {
    Job job(*this);
    const ir::TwoPointSettings read = ir::ReadTwoPointSettings();
    // Without an answer from cell 256 the title, the units and the labels keep what ApplyLanguage
    // gave them.
    if (const auto& d = read.descriptor) {
        // The suffix is added to the current title, and Label2 is extended the same way below, so
        // a second call without ApplyLanguage before it would append both twice.
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + modMain::GetIrGasName(d->gas) +
                       QStringLiteral(" IR"));
        // Any non-zero unit code is shown as %. With unit 0 and decimals 2, Label6 reads "ppm
        // [##0.00]".
        const QString unit = d->unit != 0 ? QStringLiteral("%") : QStringLiteral("ppm");
        const QString hint = ir::FormatHint(d->decimals);
        for (QLabel* label : {Label3, Label4})
            label->setText(unit);
        Label6->setText(unit + hint);
        Label2->setText(Label2->text() + hint);
    }
    const LinkState& link = linkState();
    // Outside RS-485 mode the firmware is looked up under device address 0.
    const std::uint8_t device = link.Rs485Mode ? link.Rs485Address : 0;
    // The zero gas needs the descriptor for its text. The cells are read independently, so the gas
    // can be answered while the descriptor is not, and then NoValue is shown too.
    Text2->setText(read.zeroGas && read.descriptor ? ir::ZeroGasText(*read.zeroGas, *read.descriptor,
                                                                     ir::HasOlderFirmware(device, link.Slot))
                                                   : NoValue);
}

void frm2PointCalibration::showConcentration(const std::optional<std::int32_t>& raw) {
    // The decimals come from the shared IR state, not from a descriptor kept by the window. An
    // unanswered reading replaces the old number with NoValue, so a stale concentration does not
    // stay on show.
    Text10->setText(raw ? ir::ConcentrationText(*raw, irState().IrDecimals) : NoValue);
}

bool frm2PointCalibration::stopOffered() const {
    return coreState().Busy;
}
