// What the window shows: the reload, the channel switches, the enabling of its controls and the
// live reading.
#include "modules/cpu/frmOrvixCPU.h"

#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using channelblock::formatSignal;
using channelblock::LiveResult;
using channelblock::LiveSignal;
using channelblock::resultText;

using modulecells::byteOf;
using modulewindow::NoValue;
using modulewindow::shown;
using modulewindow::signalText;

// Gives shown() a plain function to format a whole number with, as QString::number is overloaded
// and cannot be passed without a cast.
QString wholeNumber(int value) {
    return QString::number(value);
}

} // namespace

// Taken from the last readout, not asked from the CPU. Empty means the descriptor was not read;
// callers must not treat that as zero decimals, or 2095 would appear as 2095 instead of 20.95.
std::optional<int> frmOrvixCPU::decimalsOf(int channel) const {
    const auto& d = readout_.channels[std::size_t(channel)].descriptor;
    return d ? std::optional<int>(d->decimals) : std::nullopt;
}

std::optional<std::uint8_t> frmOrvixCPU::typeOf(int channel) const {
    const auto& d = readout_.channels[std::size_t(channel)].descriptor;
    return d ? std::optional(d->type) : std::nullopt;
}

// An unread type compares unequal, so channel 0 then counts as not measuring pressure.
bool frmOrvixCPU::pressureChannel0() const {
    return typeOf(0) == cpu2::AtmosphericPressure;
}

// The order matters: readout_ is stored first because the later steps look into it through typeOf
// and decimalsOf, and showReadout stores the Tox types that the enabling run by
// ShowChannelSwitches checks.
void frmOrvixCPU::Reload() {
    Job job(*this);
    readout_ = cpu2::ReadSettings();
    showReadout(readout_);
    ShowChannelSwitches(cpu2::ReadChannelSwitches());
    ShowChannel0Unit();
}

// Fills the boxes and mirrors the values into the module state. Although it takes the readout as a
// parameter, decimalsOf reads readout_, so the two must hold the same data.
void frmOrvixCPU::showReadout(const cpu2::Readout& r) {
    ModuleState& m = moduleState();
    lblVersion->setText(r.version ? modulewindow::Text("TxtCpu_013") + QStringLiteral(" ") + *r.version
                                  : NoValue);
    for (int ch = 0; ch < cpu2::ChannelCount; ++ch) {
        const cpu2::ChannelReadout& c = r.channels[std::size_t(ch)];
        Row& row = rows_[std::size_t(ch)];
        // Unread values are stored as empty rather than skipped, so no value from an earlier
        // reload stays behind in the shared state.
        m.ChannelRanges[std::size_t(ch)] = c.maximum;
        m.AvrTimes[std::size_t(ch)] = c.averaging ? std::optional(c.averaging->seconds) : std::nullopt;
        row.averaging->setText(shown(m.AvrTimes[std::size_t(ch)], wholeNumber));
        row.zeroSignal->setText(signalText(c.zeroSignal));
        // Channel 3's reference is whole; the others go by their decimals, unread ones show none.
        const auto decimals = ch == 3 ? std::optional(0) : decimalsOf(ch);
        // Needs both the stored whole number and its decimals; 2095 with two decimals is shown as
        // 20.95, and if either is missing the box shows NoValue.
        row.reference->setText(
            c.reference && decimals ? modMain::FormatByDecimalPoint(*c.reference, *decimals) : NoValue);
        row.referenceSignal->setText(signalText(c.referenceSignal));
    }
    // The bound is checked before the index is used; an unread kind or one above 3 clears the
    // selection.
    cmbSensorO2->setCurrentIndex(r.o2Kind && *r.o2Kind <= 3 ? *r.o2Kind : -1);
    // These are the kept types that onSwitch falls back on and that the Tox switches need in order
    // to be enabled.
    m.ChannelTypes[0] = r.toxType0;
    m.ChannelTypes[2] = r.toxType2;
    const auto gasName = [](std::uint8_t type) { return modMain::GetElchGasName(type); };
    Text1[0]->setText(shown(r.toxType0, gasName));
    Text1[1]->setText(shown(r.toxType2, gasName));
    // The two zero shifts come as one block: byte 0 belongs to channel 0 and byte 1 to channel 2.
    m.ChannelZeroShifts[0] = byteOf(r.zeroShifts, 0);
    m.ChannelZeroShifts[2] = byteOf(r.zeroShifts, 1);
    Text4[0]->setText(shown(m.ChannelZeroShifts[0], wholeNumber));
    Text4[1]->setText(shown(m.ChannelZeroShifts[2], wholeNumber));
    Text13->setText(r.serial);
    // An unread range selects neither option.
    modulewindow::CheckOption(o2RangeGroup_, r.o2Range ? std::optional(*r.o2Range == cpu2::O2Range25 ? 1 : 0)
                                                       : std::nullopt);
}

// A switch that was not read is shown unticked. Enabling comes after the loop, because the
// gas-type buttons depend on the ticks just set.
void frmOrvixCPU::ShowChannelSwitches(const std::array<std::optional<bool>, cpu2::ChannelCount>& on) {
    for (int ch = 0; ch < cpu2::ChannelCount; ++ch)
        rows_[std::size_t(ch)].active->setChecked(on[std::size_t(ch)].value_or(false));
    UstalAktywnoscWFormie();
}

// Only channel 0 changes its unit with its type: 9 to 17 give ppm, 18 and 19 hPa, 31 l/h. For an
// unread or other type the labels keep the text they have.
void frmOrvixCPU::ShowChannel0Unit() {
    const auto type = typeOf(0);
    if (!type)
        return;
    QString unit;
    if (*type >= 9 && *type <= 17)
        unit = QStringLiteral("ppm");
    else if (*type == 18 || *type == 19)
        unit = QStringLiteral("hPa");
    else if (*type == 31)
        unit = QStringLiteral("l/h");
    else
        return;
    rows_[0].referenceUnit->setText(unit);
    rows_[0].resultUnit->setText(unit);
}

void frmOrvixCPU::showZeroSignals(const std::array<std::optional<int>, cpu2::ChannelCount>& zeros) {
    for (int ch = 0; ch < cpu2::ChannelCount; ++ch) {
        // Updates the stored readout along with the boxes, so the two do not drift apart after
        // zeroing without a full reload.
        readout_.channels[std::size_t(ch)].zeroSignal = zeros[std::size_t(ch)];
        rows_[std::size_t(ch)].zeroSignal->setText(signalText(zeros[std::size_t(ch)]));
    }
}

bool frmOrvixCPU::calibrationUsable(int channel) const {
    // A button whose command rests on a value that was not read stays grey.
    if (channel == 0 && !typeOf(0))
        return false;
    // Opening the pressure window or storing needs no factor, so those buttons do not depend on
    // decimals.
    if (cpu2::CalibrationOf(channel, typeOf(0)) != cpu2::Calibration::Command)
        return true;
    // The same test onCalibrate makes before sending, so the button is not offered where the click
    // would do nothing for want of a factor.
    return cpu2::CalibrationFactor(channel, decimalsOf(channel)).has_value();
}

// Derives each control's state anew from the readout, the ticks and the running work, so it can be
// called at any time and in any earlier state.
void frmOrvixCPU::UstalAktywnoscWFormie() {
    const CoreState& core = coreState();
    const bool pressure = pressureChannel0();
    for (QWidget* w : std::initializer_list<QWidget*>{rows_[0].reference, rows_[0].referenceUnit,
                                                      rows_[0].referenceSignal})
        w->setVisible(!pressure);
    rows_[0].zeroSignal->setEnabled(!pressure);

    const bool write = canWrite(true);
    for (int ch = 0; ch < cpu2::ChannelCount; ++ch) {
        const Row& r = rows_[std::size_t(ch)];
        // The live boxes are enabled only while the reading runs, which shows whether their values
        // are being refreshed.
        for (QLineEdit* live : {r.signal, r.digits, r.result})
            live->setEnabled(reading());
        r.calibrate->setEnabled(write && calibrationUsable(ch));
        // While channel 0 measures pressure it cannot be zeroed, but removing its zero stays
        // possible.
        r.zero->setEnabled(write && !(ch == 0 && pressure));
        r.removeZero->setEnabled(write);
        r.decimalPoint->setEnabled(write);
        // A Tox switch writes the kept type, which must have been read.
        r.active->setEnabled(
            write && (!cpu2::IsToxChannel(ch) || moduleState().ChannelTypes[std::size_t(ch)].has_value()));
    }
    txtWynikAux->setEnabled(core.Busy);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Option70[0], Option70[1], Command9, Command11, Command16})
        w->setEnabled(write);
    // Changing the gas type requires the channel to be ticked as well. Place 1 belongs to channel
    // 2.
    CmdTypGazu[0]->setEnabled(write && rows_[0].active->isChecked());
    CmdTypGazu[1]->setEnabled(write && rows_[2].active->isChecked());
    const bool idle = !core.Busy && !jobRunning();
    for (QWidget* w : std::initializer_list<QWidget*>{Command7, Command10, Command4})
        w->setEnabled(idle);
    // Stays enabled during the reading, when the window is not idle, because the same button then
    // stops it.
    cmdOdczyt->setEnabled(idle || reading());
    cmdOdczyt->setText(reading() ? modulewindow::TextOr("Txt_Halt", QStringLiteral("Stop"))
                                 : modulewindow::TextOr("Txt_Read", QStringLiteral("Odczytuj")));
}

// Gives readChannelsLive the channels and two callbacks, one for a channel's signal and one for
// its result, each writing into that channel's row.
ModuleForm::Pass frmOrvixCPU::readLivePass() {
    return readChannelsLive(
        {0, 1, 2, 3},
        [this](int ch, const LiveSignal& signal) {
            const Row& row = rows_[std::size_t(ch)];
            row.signal->setText(formatSignal(signal.microvolts));
            row.digits->setText(QString::number(signal.digits));
        },
        [this](int ch, const LiveResult& result) {
            // The decimals come from the last reload and not from the live answer; without them
            // the result shows NoValue rather than a number with a misplaced point.
            const auto decimals = decimalsOf(ch);
            rows_[std::size_t(ch)].result->setText(decimals ? resultText(result, *decimals) : NoValue);
            if (ch == 3)
                txtWynikAux->setText(QString::number(result.auxiliary));
        });
}
