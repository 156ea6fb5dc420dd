// What the window shows of the module's settings, and the enabling of its controls.
#include "ir/slot/frmRizuZA2ch.h"

#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Prompter.h"
#include "ir/common/IrPointGridPanel.h"
#include "ir/engine/IrState.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using modulewindow::NoValue;

// An empty optional becomes NoValue, so a setting that was not read is never mistaken for a real
// 0.
QString shown(const std::optional<std::int32_t>& value) {
    return value ? QString::number(*value) : NoValue;
}

} // namespace

// Replaces settings_ as a whole, so no value of an earlier read survives. The result is true even
// when single values are missing; those stay empty optionals and are shown as NoValue. The ir::
// qualifier matters, since the unqualified name would call this method again.
bool frmRizuZA2ch::CzytajNastawyIR() {
    settings_ = ir::CzytajNastawyIR();
    return true;
}

// Reads and shows the settings first, then the version, the zero gas and the serial number, and
// hands over to the cyclic reading last. The Job object lives until the method returns, so it
// spans that last call too.
void frmRizuZA2ch::ReadAndShowSettings() {
    Job job(*this);
    CzytajNastawyIR();
    IrState& s = irState();
    s.IrApproximationType = 1;
    showSettings();

    const LinkState& link = linkState();
    s.IrDeviceIndex = link.Rs485Mode ? link.Rs485Address : 0;
    // A bad address is only reported; the method carries on with the masked index below.
    if (link.Rs485Mode && (link.Rs485Address == 0 || link.Rs485Address > 15))
        prompter().error(modulewindow::Text("TxtSIR_036"), modulewindow::Text("TxtSIR_035"));
    // The mask keeps the table row within 0..15 whatever the address is: 18 selects row 2.
    const std::uint8_t device = s.IrDeviceIndex & 15;
    const LinkState::ModuleEntry& entry = link.ModuleTable[device][link.Slot];
    lblVersion->setText(modMain::GetModuleName(entry[0], entry[1], device, link.Slot, true));
    const auto& gas = settings_.zeroGas;
    const auto& descriptor = settings_.descriptor;
    // The zero gas is formatted with the descriptor, so both must have been read before either
    // optional is dereferenced.
    txtZeroGas->setText(gas && descriptor
                            ? ir::ZeroGasText(*gas, *descriptor, ir::HasOlderFirmware(device, link.Slot))
                            : NoValue);
    // The serial number is read into a local first because NoAnswer is tested afterwards and has
    // to reflect this very read.
    const QString serial = modMain::ReadSerialNumber();
    Text13->setText(linkState().NoAnswer ? NoValue : serial);
    Frame9->resetGrid();
    OdczytCykliczny();
}

// Fills the boxes from settings_ and, for the averaging times, from moduleState(), so both must be
// up to date before the call.
void frmRizuZA2ch::showSettings() {
    const ir::IrModuleSettings& r = settings_;
    Text4->setText(shown(r.deltaPpm));
    Text5->setText(r.deltaPpm ? modMain::GetIrRangeText(*r.deltaPpm) : NoValue);
    const auto& descriptor = r.descriptor;
    Text6->setText(descriptor ? modMain::GetIrGasName(descriptor->gas) : NoValue);
    Text7->setText(shown(r.divider));
    Text8->setText(shown(r.rounder));
    Text8a->setText(shown(r.rounder1));
    Text11->setText(descriptor ? QString::number(descriptor->decimals) : NoValue);
    // The time boxes stand for channels 0, 1 and 9, not for consecutive ones. Text9 must not have
    // more boxes than this array has entries.
    const std::array<int, 3> channels{0, 1, 9};
    for (std::size_t k = 0; k < Text9.size(); ++k) {
        const auto& time = moduleState().AvrTimes[std::size_t(channels[k])];
        Text9[k]->setText(time ? QString::number(*time) : NoValue);
    }
    showCorrection(ir::Correction::Co2, r.co2Correction);
    showCorrection(ir::Correction::Ch4, r.ch4Correction);
    showCorrection(ir::Correction::O2, r.o2Correction);
    // One unit text goes to the box, the label and the grid so that they agree; without a
    // descriptor UnitText gets an empty optional.
    const QString unit = ir::UnitText(descriptor ? std::optional(descriptor->unit) : std::nullopt);
    Text15->setText(unit);
    Label20->setText(unit);
    Frame9->setUnit(unit);
    txtZeroShift->setText(shown(r.zeroShift));
    Label16->setText(ir::ZeroShiftPpmText(r.zeroShift, r.deltaPpm));
}

void frmRizuZA2ch::showCorrection(ir::Correction correction, std::optional<std::int32_t> cellValue) {
    correctionBox(correction)->setText(cellValue ? ir::CorrectionText(correction, *cellValue) : NoValue);
}

QLineEdit* frmRizuZA2ch::correctionBox(ir::Correction correction) const {
    // O2 leaves the switch and takes the final return, which also gives a box for a value outside
    // the enumerators.
    switch (correction) {
    case ir::Correction::Co2:
        return Text12;
    case ir::Correction::Ch4:
        return Text16;
    case ir::Correction::O2:
        break;
    }
    return Text3;
}

// Works from the state at the moment of the call, so it has to run again after a change of rights,
// reading, Busy or a job.
void frmRizuZA2ch::UstalAktywnoscWFormie() {
    const bool serviceWrite = canWrite(true);
    const bool write = canWrite(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Command19, Command6, Command9, Command10, Command16,
                                                      Command17, Command15})
        w->setEnabled(serviceWrite);
    for (QWidget* w : std::initializer_list<QWidget*>{Command5, Command8, Command11, Command12, Command13})
        w->setEnabled(write);
    Frame9->enableButtons(write);
    // The live boxes and the captures follow the reading.
    Frame9->enableCaptures(reading());
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text10, Text14, Text17, Text18})
        w->setEnabled(reading());
    Text19->setEnabled(reading() && coreState().ServiceMode);

    const bool idle = !coreState().Busy && !jobRunning();
    // Command7 starts and halts the reading, so it stays enabled while reading even when the
    // window is not idle. Command1 needs an idle window.
    Command7->setEnabled(idle || reading());
    Command1->setEnabled(idle);
    const QString caption = modulewindow::Text(reading() ? "Txt_Halt" : "Txt_Read");
    // An empty translated text falls back to an English caption so the button is never blank.
    Command7->setText(!caption.isEmpty() ? caption
                      : reading()        ? QStringLiteral("Stop")
                                         : QStringLiteral("Read"));
}
