// The window's controls, captions, settings and the concentration it shows.
#include "ir/standalone/frm2PointCalibration_miniOrvix.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/CodeTables.h"
#include "ir/common/IrWindowParts.h"
#include "ir/engine/IrModuleSettings.h"
#include "ir/engine/IrState.h"
#include "ir/standalone/StandAloneIrCells.h"
#include "ir/standalone/StandAloneLiveReading.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"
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
namespace cells = ir::standalone;

} // namespace

// The order matters: the controls must exist before they are captioned and connected, and
// ReadSettings must set unit_ and decimals_ before the first live pass shows a concentration by
// them. The repeated reading starts after that. The window opens with no zero captured and with
// cleared tables, so a calibration needs a zeroing done in this window.
frm2PointCalibration_miniOrvix::frm2PointCalibration_miniOrvix(QWidget* parent)
    : TwoPointCalibrationForm(QStringLiteral("frm2PointCalibration_miniOrvix"), ir::standAloneIrVariant(),
                              parent) {
    buildControls();
    ApplyLanguage();
    connectControls(btnCalibrate);

    ReadSettings();
    readLivePass();
    setReading(true);
    ZeroCaptured = false;
    KasujTabliceKalibracyjne();
}

void frm2PointCalibration_miniOrvix::buildControls() {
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
    placeGasRows(*calibration);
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
    stackFrames(buttons);
}

void frm2PointCalibration_miniOrvix::ApplyLanguage() {
    // The table is shared by the two-point windows; this one supplies its own object name and that
    // of its calibrate button.
    modulewindow::ApplyCaptions(*this, irwindow::TwoPointCaptions(objectName(), "btnCalibrate"));
}

// Reads each cell on its own, so one missing answer does not stop the rest. The descriptor comes
// first because its unit (byte 2) and decimals (byte 3) scale and label what is shown below.
void frm2PointCalibration_miniOrvix::ReadSettings() {
    // Lives to the end of the method, so all the cell traffic below belongs to one job.
    Job job(*this);
    IrState& s = irState();
    const auto descriptor = modulecells::read(cells::DescriptorCell);
    if (descriptor) {
        deviceStatus().IrGasType = (*descriptor)[0];
        s.IrUnit = unit_ = (*descriptor)[2];
        s.IrDecimals = (*descriptor)[3];
        // The shared state keeps the code as read, the window a usable one: code 7 leaves 7 in
        // IrDecimals and 0 in decimals_.
        decimals_ = std::uint8_t(ir::DisplayDecimals(s.IrDecimals));
    }
    // The gas code's copy: written back only over what was read.
    if (const auto copy = modulecells::read(cells::GasCopyCell); copy && descriptor) {
        // The cell is written whole, so the bytes other than the gas code have to come from the
        // copy just read.
        channelblock::CellData bytes = *copy;
        bytes[0] = (*descriptor)[0];
        modulecells::writeCell(cells::GasCopyCell, bytes);
    }
    if (const auto divider = modulecells::read(cells::DividerCell))
        s.IrDivider = cells::dividerOf(*divider);
    const auto zeroGas = ir::readWord(cells::ZeroGasCell);
    // A raw 500 with one decimal shows as 50.0.
    Text2->setText(zeroGas ? ir::ResultText(*zeroGas, decimals_) : NoValue);
    const auto step = ir::readWord(cells::StepCell);
    if (step)
        s.IrDeltaPpm = *step;
    const QString unit = unit_ == 0 ? QStringLiteral("ppm") : QStringLiteral("%");
    // Without the step no limit can be worked out; 0 is kept and is what onCalibrate then checks
    // the typed gas against.
    CalGasLimitRaw = step ? ir::mini::CalGasLimitRaw(*step, unit_, decimals_) : 0;
    Label6->setText(unit);
    // Both texts name the same bound, as 30000 ppm is 3%.
    Label3->setText(unit_ == 0 ? QStringLiteral("[0..30000ppm]") : QStringLiteral("[0..3%]"));
    Label4->setText(ir::mini::CalGasRangeText(CalGasLimitRaw, decimals_, unit));
    // Adds to the title that ApplyLanguage has set, so it must run after that and once per window:
    // a second call would append the gas name again.
    if (descriptor)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + modMain::GetIrGasName((*descriptor)[0]) +
                       QStringLiteral(" miniOrvix"));
}

// Empty means that no concentration was read, which shows the no-value text rather than a 0.
void frm2PointCalibration_miniOrvix::showConcentration(const std::optional<std::int32_t>& raw) {
    Text10->setText(raw ? ir::ResultText(*raw, decimals_) : NoValue);
    Label6->setText(ir::UnitText(unit_));
}

bool frm2PointCalibration_miniOrvix::stopOffered() const {
    return reading();
}

// Focus first, then the selection, so that a refused entry can be typed over at once.
void frm2PointCalibration_miniOrvix::selectBox(QLineEdit* box) {
    box->setFocus();
    box->selectAll();
}
