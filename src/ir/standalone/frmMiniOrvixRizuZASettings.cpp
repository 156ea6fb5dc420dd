// What the window shows of the sensor's settings, and the enabling of its controls.
#include "ir/standalone/frmMiniOrvixRizuZA.h"

#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Prompter.h"
#include "ir/common/IrPointGridPanel.h"
#include "ir/engine/IrState.h"
#include "ir/standalone/StandAloneIrHardware.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using modulewindow::NoValue;

// An empty optional becomes NoValue, so a value that was read as zero still shows as 0 and can be
// told from one that is absent.
template <typename T> QString shownNumber(const std::optional<T>& value) {
    return value ? QString::number(*value) : NoValue;
}

QString averagingText(int channel) {
    return shownNumber(moduleState().AvrTimes[std::size_t(channel)]);
}

} // namespace

// Refreshes settings_ only and leaves the window alone; the return value is true even when single
// settings came back empty, so callers must test the optionals themselves.
bool frmMiniOrvixRizuZA::CzytajNastawyIR() {
    Job job(*this);
    settings_ = ir::ReadStandAloneSettings();
    return true;
}

// The read has to come first because both show methods take their values from settings_. The Job
// held here spans the one CzytajNastawyIR opens, so Job must bear nesting.
void frmMiniOrvixRizuZA::ReadAndShowSettings() {
    Job job(*this);
    CzytajNastawyIR();
    IrState& s = irState();
    s.IrApproximationType = 1;
    showSettings();
    showHardwareSettings();

    const LinkState& link = linkState();
    // Without RS485 mode the index is 0, which selects row 0 of ModuleTable below.
    s.IrDeviceIndex = link.Rs485Mode ? link.Rs485Address : 0;
    if (link.Rs485Mode && (link.Rs485Address == 0 || link.Rs485Address > 15))
        prompter().error(modulewindow::Text("TxtSIR_036"), modulewindow::Text("TxtSIR_035"));
    // Guards the table index: an address above 15 has already raised the error and leaves
    // lblVersion with its former text, while address 0 raises it too but still looks up row 0.
    if (s.IrDeviceIndex <= 15) {
        const std::uint8_t device = s.IrDeviceIndex;
        const LinkState::ModuleEntry& entry = link.ModuleTable[device][link.Slot];
        lblVersion->setText(modMain::GetModuleName(entry[0], entry[1], device, link.Slot, true));
    }
    // NoAnswer describes the latest command, so the serial number is read into a local before the
    // flag is tested; no other command may come between the two.
    const QString serial = modMain::ReadSerialNumber();
    Text13->setText(linkState().NoAnswer ? NoValue : serial);
    Frame9->resetGrid();
    OdczytCykliczny(false);
}

// Fills the fields from settings_.ir, except the averaging times, which come from moduleState().
// It also sets displayDecimals_ and strResultFormat_, so it must run again whenever the descriptor
// changes.
void frmMiniOrvixRizuZA::showSettings() {
    const ir::IrModuleSettings& r = settings_.ir;
    s_.Text4->setText(shownNumber(r.deltaPpm));
    s_.Text5->setText(r.deltaPpm ? modMain::GetIrRangeText(*r.deltaPpm) : NoValue);
    const auto& descriptor = r.descriptor;
    s_.Text6->setText(descriptor ? modMain::GetIrGasName(descriptor->gas) : NoValue);
    s_.Text7->setText(shownNumber(r.divider));
    s_.Text8->setText(shownNumber(r.rounder));
    s_.Text8a->setText(shownNumber(r.rounder1));
    m_.Text9[0]->setText(averagingText(0));
    m_.Text9[1]->setText(averagingText(1));
    m_.Text9[2]->setText(averagingText(2));
    if (nineChannels_)
        for (int k = 0; k < int(Text20.size()); ++k)
            Text20[std::size_t(k)]->setText(averagingText(k));
    // A code above 4 is shown as read; the window shows its results without decimals then.
    s_.Text11->setText(descriptor ? QString::number(descriptor->decimals) : NoValue);
    displayDecimals_ = descriptor ? ir::DisplayDecimals(descriptor->decimals) : 0;
    // Two decimals give "0.00"; zero decimals give plain "0", since the general form would leave a
    // trailing point.
    strResultFormat_ =
        displayDecimals_ == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(displayDecimals_, u'0');
    const QString unit = ir::UnitText(descriptor ? std::optional(descriptor->unit) : std::nullopt);
    s_.Text15->setText(unit);
    s_.Label20->setText(unit);
    Frame9->setUnit(unit);
    s_.txtZeroShift->setText(shownNumber(r.zeroShift));
    // The zero gas needs the descriptor as well, because its number of decimals comes from there;
    // displayDecimals_ must already be set at this point.
    s_.txtZeroGas->setText(r.zeroGas && descriptor ? ir::ResultText(*r.zeroGas, displayDecimals_) : NoValue);
    s_.Label16->setText(ir::ZeroShiftPpmText(r.zeroShift, r.deltaPpm));
}

void frmMiniOrvixRizuZA::showHardwareSettings() {
    const ir::StandAloneIrSettings& r = settings_;
    txtPote[0]->setText(shownNumber(r.potBase));
    txtPote[1]->setText(shownNumber(r.potAux));
    txtAmpli[0]->setText(shownNumber(r.amplitudeBase));
    txtAmpli[1]->setText(shownNumber(r.amplitudeAux));
    modulewindow::CheckOption(heaterModes_, r.heaterMode ? std::optional<int>(*r.heaterMode) : std::nullopt);
    txtHeater->setText(shownNumber(r.heaterPower));
    // The temperature is held in hundredths: 4525 shows as 45.25. Dividing by 100.0 rather than
    // 100 keeps the fraction.
    txtTemp->setText(r.heaterTemperature ? QString::number(*r.heaterTemperature / 100.0) : NoValue);
}

// Derives the enabled states from the current mode, write permission and reading state, so it has
// to be called again after one of these changes.
void frmMiniOrvixRizuZA::UstalAktywnoscWFormie() {
    const bool service = coreState().ServiceMode;
    const bool write = canWrite(false);
    const bool serviceWrite = canWrite(true);
    // Outside service mode the settings, hardware and NTC buttons stay off.
    for (QWidget* w : std::initializer_list<QWidget*>{
             s_.Command6, s_.Command9, s_.Command10, Command16, s_.Command17, m_.Command19, Command13[0],
             Command13[1], Command21, Command22[0], Command22[1], Command23, Command24})
        w->setEnabled(serviceWrite);
    for (QWidget* w : std::initializer_list<QWidget*>{s_.Command5, s_.Command11, m_.Command12, Command15})
        w->setEnabled(write);
    // Outside service mode the enabled state of Command20 is left as it stands.
    if (service)
        m_.Command20->setEnabled(write);
    Frame9->enableButtons(write);
    Frame9->enableCaptures(reading());
    for (QWidget* w : std::initializer_list<QWidget*>{m_.Text1, m_.Text10, m_.Text14, m_.Text17, m_.Text18})
        w->setEnabled(reading());
    m_.Text19->setEnabled(reading() && service);

    // A close asked for meanwhile waits for a running write sequence; the reading can always be
    // stopped.
    const bool idle = !jobRunning() || reading();
    Command7->setEnabled(idle);
    // An empty dictionary text falls back to a fixed English word, so the button is never blank.
    const QString caption = modulewindow::Text(reading() ? "Txt_Halt" : "Txt_Read");
    Command7->setText(!caption.isEmpty() ? caption
                      : reading()        ? QStringLiteral("Stop")
                                         : QStringLiteral("Read"));
}
