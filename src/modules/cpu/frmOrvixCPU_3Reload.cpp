// What the window shows: the reload, the channel switches, the layouts of the variants and the
// enabling of its controls.
#include "modules/cpu/frmOrvixCPU_3.h"

#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using channelblock::CellData;
using channelblock::decodeOffset16;
using channelblock::formatGroupedTenths;
using channelblock::formatSignal;
using cpu3::Variant;

using modulecells::byteOf;
using modulewindow::NoValue;
using modulewindow::shown;
using modulewindow::signalText;

// Cell 60 of the variants: O2 calibration level (b0-b1) or shift (b2-b3) in hundredths, "#0.00".
QString o2CalibrationText(const std::optional<CellData>& cell, int first) {
    if (!cell)
        return NoValue;
    // The cell has four bytes, so first may be 0 or 2 at most. A decoded 2095 is shown as 20.95.
    const int hundredths = decodeOffset16((*cell)[std::size_t(first)], (*cell)[std::size_t(first + 1)]);
    return modMain::FormatByDecimalPoint(hundredths, 2);
}

} // namespace

// Answers from the last readout without asking the module. An unread descriptor gives nullopt,
// which callers turn into a placeholder or a disabled button, never into an assumed scale of 0.
std::optional<int> frmOrvixCPU_3::decimalsOf(int channel) const {
    const auto& d = readout_.channels[std::size_t(channel)].descriptor;
    return d ? std::optional<int>(d->decimals) : std::nullopt;
}

std::optional<int> frmOrvixCPU_3::typeOf(int channel) const {
    const auto& d = readout_.channels[std::size_t(channel)].descriptor;
    return d ? std::optional<int>(d->type) : std::nullopt;
}

// The same unit code may be named differently by module type, so the type from the link state goes
// into the lookup along with the code.
QString frmOrvixCPU_3::unitName(int channel) const {
    const auto& d = readout_.channels[std::size_t(channel)].descriptor;
    return d ? modMain::GetUnitName(d->unit, linkState().ModuleType) : NoValue;
}

// The box and the variant together choose the format. Whole numbers and tenths need nothing else
// and appear even when the channel's descriptor was not read; the third format takes its scale
// from that descriptor, so 1234 with two decimals becomes 12.34.
QString frmOrvixCPU_3::formatReference(int box, std::optional<int> value) const {
    if (!value)
        return NoValue;
    const cpu3::ReferenceBox b = cpu3::ReferenceBoxOf(box, variant_);
    switch (b.format) {
    case cpu3::ReferenceFormat::Whole:
        return formatSignal(*value);
    case cpu3::ReferenceFormat::Tenths:
        return formatGroupedTenths(*value);
    case cpu3::ReferenceFormat::DecimalCode:
        break;
    }
    // A value whose scale was not read is not shown in a wrong one.
    const auto decimals = decimalsOf(b.channel);
    return decimals ? modMain::FormatByDecimalPoint(*value, *decimals) : NoValue;
}

// The settings must be read and kept in readout_ before the switches are shown, because showing
// the switches ends in UstalAktywnoscWFormie, which takes types, units and decimals from readout_.
// The job covers both rounds of reading.
void frmOrvixCPU_3::Reload() {
    Job job(*this);
    readout_ = cpu3::ReadSettings(variant_);
    showReadout(readout_);
    switches_ = cpu3::ReadChannelSwitches();
    ShowChannelSwitches(switches_);
}

// Fills the fields and also the shared module state: ranges, averaging, gas types and zero shifts.
// What was not read overwrites the earlier value as well, so texts and state describe the same
// readout.
void frmOrvixCPU_3::showReadout(const cpu3::Readout& r) {
    ModuleState& m = moduleState();
    lblVersion->setText(r.identified ? linkState().ModuleVersionText[0][0] : NoValue);
    const auto& tgas = r.channels[0].descriptor;
    Text5->setText(tgas ? cpu3::ThermocoupleName(tgas->subType) : NoValue);
    for (int ch = 0; ch < cpu3::ChannelCount; ++ch) {
        const cpu3::ChannelReadout& c = r.channels[std::size_t(ch)];
        Row& row = rows_[std::size_t(ch)];
        m.ChannelRanges[std::size_t(ch)] = c.maximum;
        row.zeroSignal->setText(signalText(c.zeroSignal));
        // Seconds and rounder come from one answer and are cleared together when it is missing, so
        // a time from an earlier readout cannot be paired with a new rounder.
        m.AvrTimes[std::size_t(ch)] = c.averaging ? std::optional(c.averaging->seconds) : std::nullopt;
        m.AvrRounders[std::size_t(ch)] = c.averaging ? std::optional(c.averaging->rounder) : std::nullopt;
        row.averaging->setText(shown(m.AvrTimes[std::size_t(ch)], [](int s) { return QString::number(s); }));
    }
    const auto& o2 = r.o2Descriptor;
    // Subtypes 0 to 2 are positions in the list; a higher or unread one selects nothing (-1).
    // UstalAktywnoscWFormie later takes the sensor from this selection, so it has to be set before
    // that runs.
    cmbSensorO2->setCurrentIndex(o2 && o2->subType <= 2 ? o2->subType : -1);

    // Channel 4 has a gas type only on DodeRiri. On the other variants its entry in the module
    // state is left as it was.
    for (int ch : {2, 3, 4})
        if (ch != 4 || variant_ == Variant::DodeRiri)
            m.ChannelTypes[std::size_t(ch)] = r.toxTypes[std::size_t(ch)];
    const auto gasName = [](std::uint8_t type) { return modMain::GetElchGasName(type); };
    // The first gas field is shared: it belongs to channel 4 on DodeRiri and to channel 2
    // otherwise. UstalAktywnoscWFormie makes the same choice for the button beside it, and the two
    // must agree.
    if (variant_ == Variant::DodeRiri) {
        Text1[0]->setText(shown(r.toxTypes[4], gasName));
        refs_[4].unit->setText(unitName(4));
        rows_[4].resultUnit->setText(unitName(4));
    } else {
        Text1[0]->setText(shown(r.toxTypes[2], gasName));
    }
    Text1[1]->setText(shown(r.toxTypes[3], gasName));
    // One cell carries both shifts: byte 0 belongs to channel 2 and byte 1 to channel 3.
    m.ChannelZeroShifts[2] = byteOf(r.zeroShifts, 0);
    m.ChannelZeroShifts[3] = byteOf(r.zeroShifts, 1);

    for (int b = 0; b < cpu3::ReferenceBoxCount; ++b) {
        refs_[std::size_t(b)].reference->setText(formatReference(b, r.references[std::size_t(b)]));
        refs_[std::size_t(b)].signal->setText(signalText(r.referenceSignals[std::size_t(b)]));
    }
    lblSerial->setText(r.serial);
    // A flag that was not read compares unequal to the "on" value, so its box is shown unchecked,
    // the same as a flag that is off.
    Check3->setChecked(byteOf(r.flags, cpu3::FlagBroadcastByte) == cpu3::FlagOn);
    Check2->setChecked(byteOf(r.flags, cpu3::FlagFastSpiByte) == cpu3::FlagOn);
    showO2Range(byteOf(r.o2Range, 0));
    if (variant_ != Variant::Plain) {
        chkO2Rounder->setChecked(byteOf(r.o2Rounder, 1) == cpu3::O2RounderHiRes);
        txtO2CalLevel->setText(o2CalibrationText(r.o2Calibration, 0));
        txtO2CalibShift->setText(o2CalibrationText(r.o2Calibration, 2));
    }
    chbUseVOCSensor->setChecked(byteOf(r.voc, 0) == cpu3::VocUsed);
}

// The code is kept as read, even where no button stands for it: code 5 stays 5 in o2Range_ while
// the first button is checked.
void frmOrvixCPU_3::showO2Range(std::optional<std::uint8_t> code) {
    o2Range_ = code;
    // An unread range selects nothing; codes above 3 show the first range.
    o2RangeGroup_->setExclusive(false);
    // Qt does not let the checked button of an exclusive group be unchecked, so the group is
    // opened for this loop. Without that the old range would stay selected when the new one is
    // unread.
    for (QRadioButton* option : Option70)
        option->setChecked(false);
    o2RangeGroup_->setExclusive(true);
    if (code)
        Option70[*code <= 3 ? *code : 0]->setChecked(true);
}

// A switch that was not read is shown as off. The boxes are set first, since the enabling pass
// that follows takes frame visibility and the gas buttons from their checked state.
void frmOrvixCPU_3::ShowChannelSwitches(const std::array<std::optional<bool>, cpu3::ChannelCount>& on) {
    for (int ch = 0; ch < cpu3::ChannelCount; ++ch)
        rows_[std::size_t(ch)].active->setChecked(on[std::size_t(ch)].value_or(false));
    UstalAktywnoscWFormie();
}

// Gathers what has to disappear together with a channel. Some rows lack a widget, such as the
// auxiliary field, so the list can hold null pointers and callers test each entry before using it.
std::vector<QWidget*> frmOrvixCPU_3::rowWidgets(int channel) const {
    const Row& r = rows_[std::size_t(channel)];
    std::vector<QWidget*> widgets{r.name,       r.signal,    r.digits,        r.result,
                                  r.resultUnit, r.auxiliary, r.auxiliaryUnit, r.averaging,
                                  r.zeroSignal, r.zero,      r.removeZero,    r.active};
    const ReferenceRow& ref = refs_[std::size_t(cpu3::FirstReferenceBox(channel))];
    widgets.insert(widgets.end(), {ref.reference, ref.unit, ref.signal, ref.calibrate});
    // Channels 1 and 5 have a second reference box, 9 and 8 respectively. Leaving it out would
    // keep its fields on screen after the rest of the row is hidden.
    if (channel == 1 || channel == 5) {
        const ReferenceRow& second = refs_[channel == 1 ? 9 : 8];
        widgets.insert(widgets.end(), {second.reference, second.unit, second.signal, second.calibrate});
    }
    return widgets;
}

bool frmOrvixCPU_3::switchUsable(int channel) const {
    // A switch whose code rests on a value that was not read cannot write it.
    switch (cpu3::SwitchRuleOf(channel, variant_)) {
    case cpu3::SwitchRule::O2TypeByte:
        return readout_.o2Descriptor.has_value();
    case cpu3::SwitchRule::ToxType:
        // This rule looks at the module state, not at readout_; showReadout copies the gas types
        // there, so it has to run before the switches are enabled.
        return moduleState().ChannelTypes[std::size_t(channel)].has_value();
    case cpu3::SwitchRule::TemperatureDialog:
        return typeOf(channel).has_value();
    case cpu3::SwitchRule::PressureDialog:
        return (channel == 6 ? readout_.pressureType6 : readout_.pressureType8).has_value();
    default:
        return true;
    }
}

void frmOrvixCPU_3::ApplyPlainLayout() {
    // An unread type compares unequal to 19, so the reference fields then stay visible and the
    // zero signal enabled.
    const bool pressureChannel0 = typeOf(0) == 19;
    for (QWidget* w : std::initializer_list<QWidget*>{refs_[0].reference, refs_[0].unit, refs_[0].signal})
        w->setVisible(!pressureChannel0);
    rows_[0].zeroSignal->setEnabled(!pressureChannel0);
    rows_[6].auxiliary->setVisible(false);
    rows_[6].auxiliaryUnit->setVisible(false);
    // Channel 6's units by its pressure sensor: its own unit, litres an hour, or none.
    const auto pressureUnit = [this](std::optional<std::uint8_t> sensor, int channel) {
        if (sensor == 18)
            return unitName(channel);
        if (sensor == 133)
            return QStringLiteral("l/h");
        return NoValue;
    };
    // Result and reference of this channel are in the same unit, so one text serves both labels.
    // With sensor 133 both read "l/h", whatever unit the descriptor names.
    const QString unit6 = pressureUnit(readout_.pressureType6, 6);
    rows_[6].resultUnit->setText(unit6);
    refs_[6].unit->setText(unit6);
    chbUseVOCSensor->setVisible(true);
}

// Works by hiding rows of the common window and renaming what stays. It relies on
// UstalAktywnoscWFormie having hidden both O2 frames beforehand and shows them again; the plain
// layout leaves them hidden.
void frmOrvixCPU_3::ApplyVariantLayout() {
    frmO2Rounder_Fluvan->setVisible(true);
    frmO2Calibration_Fluvan->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Label17, Check3, Check2, chbUseVOCSensor})
        w->setVisible(false);
    // Fluvan hides channels 0 to 3. DodeRiri keeps channel 0, which is relabelled as O2 further
    // down, and hides only 1 to 3.
    const int firstHidden = variant_ == Variant::Fluvan ? 0 : 1;
    for (int ch = firstHidden; ch <= 3; ++ch)
        for (QWidget* w : rowWidgets(ch))
            if (w)
                w->setVisible(false);
    for (QWidget* w : rowWidgets(8))
        if (w)
            w->setVisible(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{refs_[9].reference, refs_[9].signal, refs_[9].calibrate})
        w->setVisible(false);
    // Channel 6 measures the ambient temperature on both variants.
    rows_[6].auxiliary->setVisible(true);
    rows_[6].auxiliaryUnit->setVisible(true);
    rows_[6].name->setText(QStringLiteral("Tamb"));
    rows_[6].resultUnit->setText(QStringLiteral("°C"));
    refs_[6].unit->setText(QStringLiteral("ohm"));
    if (variant_ == Variant::Fluvan) {
        // Cell 60 holds the O2 calibration here: there are no Tox settings.
        Frame5->setVisible(false);
        return;
    }
    rows_[0].name->setText(QStringLiteral("O2"));
    rows_[0].resultUnit->setText(QStringLiteral("%"));
    refs_[0].unit->setText(QStringLiteral("%"));
    rows_[0].auxiliaryUnit->setText(QString());
    rows_[4].name->setText(QStringLiteral("TOX1"));
    Frame5->setVisible(true);
    // The first gas row now stands for channel 4, matching the gas name showReadout puts there.
    // The second row has no channel on this variant, so it gets a dash and is disabled.
    toxRowLabel_[0]->setText(QStringLiteral("4"));
    toxRowLabel_[1]->setText(QStringLiteral("-"));
    for (QWidget* w : std::initializer_list<QWidget*>{toxRowLabel_[1], Text1[1], CmdTypGazu[1]})
        w->setEnabled(false);
}

// Recomputes visibility and enabling from the current state: variant, readout, running reading,
// write permission and checked boxes. It keeps no memory of the previous layout, so it can be run
// again after any of these changes. The layout comes first; the enabling and the frames that
// depend on switches follow.
void frmOrvixCPU_3::UstalAktywnoscWFormie() {
    const CoreState& core = coreState();
    // Both frames start hidden and only the variant layout brings them back, which leaves them off
    // in the plain one.
    frmO2Calibration_Fluvan->setVisible(false);
    frmO2Rounder_Fluvan->setVisible(false);
    if (variant_ == Variant::Plain)
        ApplyPlainLayout();
    else
        ApplyVariantLayout();

    for (const Row& r : rows_)
        for (QLineEdit* live : {r.signal, r.digits, r.result})
            live->setEnabled(reading());
    const bool write = canWrite(true);
    for (int b = 0; b < cpu3::ReferenceBoxCount; ++b) {
        const cpu3::ReferenceBox box = cpu3::ReferenceBoxOf(b, variant_);
        // Writing permission is not enough here: the typed reference has to be scaled before it is
        // sent. A box whose factor depends on decimals that were not read stays disabled.
        refs_[std::size_t(b)].calibrate->setEnabled(write &&
                                                    cpu3::CalibrationFactor(box, decimalsOf(box.channel)));
    }
    for (int ch = 0; ch < cpu3::ChannelCount; ++ch) {
        const Row& r = rows_[std::size_t(ch)];
        r.zero->setEnabled(write);
        r.removeZero->setEnabled(write);
        r.active->setEnabled(write && switchUsable(ch));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Option70[0], Option70[1], Command11, Command16,
                                                      Command12, chkO2Rounder, btnO2Cal2095, btnO2CalSave,
                                                      Check3, Check2, chbUseVOCSensor})
        w->setEnabled(write);
    // Ranges 2 and 3 are offered only with the third sensor in the list. With no selection the
    // index is -1, which disables them too.
    const bool mox = cmbSensorO2->currentIndex() == 2;
    Option70[2]->setEnabled(write && mox);
    Option70[3]->setEnabled(write && mox);
    const int firstTox = variant_ == Variant::DodeRiri ? 4 : 2;
    // A gas can be chosen only while its channel is switched on. The second button also requires
    // another variant than DodeRiri, which agrees with the row disabled in ApplyVariantLayout.
    CmdTypGazu[0]->setEnabled(write && rows_[std::size_t(firstTox)].active->isChecked());
    CmdTypGazu[1]->setEnabled(write && variant_ != Variant::DodeRiri && rows_[3].active->isChecked());
    const bool idle = !core.Busy && !jobRunning();
    for (QWidget* w : std::initializer_list<QWidget*>{Command7, Command4, cmbSensorO2})
        w->setEnabled(idle);
    // During a reading this button is the way to stop it, so it stays enabled even when the window
    // is not idle.
    cmdOdczyt->setEnabled(idle || reading());
    const QString caption =
        modMain::DictText(reading() ? QStringLiteral("Txt_Halt") : QStringLiteral("Txt_Readouts"));
    // A dictionary without this entry gives an empty text; the fixed captions keep the button from
    // going blank.
    cmdOdczyt->setText(!caption.isEmpty() ? caption
                       : reading()        ? QStringLiteral("Stop")
                                          : QStringLiteral("Odczytuj"));
    cmdOdczyt->setStyleSheet(reading() ? QStringLiteral("background-color: rgb(255, 128, 128)") : QString());

    // These frames follow the switch of the channel they belong to. The O2 channel depends on the
    // variant, so it is looked up instead of being fixed.
    Frame8->setVisible(variant_ != Variant::DodeRiri && rows_[0].active->isChecked());
    Frame2->setVisible(rows_[std::size_t(cpu3::O2Channel(variant_))].active->isChecked());
    rows_[8].resultUnit->setText(unitName(8));
    refs_[10].unit->setText(unitName(8));
}
