// The settings display, the reading cycle with its recording, the stop button and the enabling rule.
#include "ir/newer/frmRizuZA2ch_lumen.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/engine/IrLiveReading.h"
#include "ir/engine/IrModuleSettings.h"
#include "ir/engine/IrState.h"
#include "ir/newer/NewerIrSettings.h"
#include "ir/newer/NewerIrZeroGas.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

namespace {

using modulewindow::NoValue;
// Counts passes, not seconds: OdczytCykliczny() takes one from countdown_ on each pass while a
// countdown is under way.
constexpr int RegulationSteps = 5; // ProgressBar1's maximum

// An empty optional becomes the no-value text, so a setting that was not read cannot be mistaken
// for a stored 0.
template <typename T> QString textOf(const std::optional<T>& value) {
    return value ? QString::number(*value) : NoValue;
}

QString unitText(const ir::NewerIrSettings& s) {
    return ir::UnitText(s.unit);
}

} // namespace

// Fills the whole window from the module. The settings are read before showSettings(), which
// displays what the settings hold and asks the module for nothing. The grid is reset after that,
// and one live pass closes the job; its result is not needed here because the boxes already show
// what was answered.
void frmRizuZA2ch_lumen::ReadAndShowSettings() {
    Job job(*this);
    modCalibrationIR::CzytajNastawyIR();
    showSettings();
    Text13->setText(modMain::ReadSerialNumber());
    // The link flag decides, not the returned text: whatever ReadSerialNumber() gave is replaced
    // when the module did not answer.
    if (linkState().NoAnswer)
        Text13->setText(NoValue);
    const ir::NewerIrSettings& s = ir::newerIrSettings();
    Command24->setText(s.calibrationDate ? s.calibrationDate->toString(QStringLiteral("dd-MM-yyyy"))
                                         : NoValue);
    Text25->setText(ir::ReferencePressureText(s));
    resetGrid();
    FillCalibrationGasList();
    OdczytCykliczny();
}

// Copies the stored settings, the averaging times and the link state into the boxes. Empty values
// show as no value, so it can run after a partly failed read.
void frmRizuZA2ch_lumen::showSettings() {
    const ir::NewerIrSettings& s = ir::newerIrSettings();
    lblVersion->setText(QStringLiteral("Module software version: ") + textOf(s.protocolLevel) + u'.' +
                        textOf(s.firmwareMinor));
    Text4->setText(textOf(s.deltaPpm));
    Text5->setText(s.deltaPpm ? modMain::GetIrRangeText(*s.deltaPpm) : NoValue);
    Text6->setText(s.gas ? modMain::GetIrGasName(*s.gas) : NoValue);
    Text7->setText(textOf(s.divider));
    Text8->setText(textOf(s.rounder));
    Text8a->setText(textOf(s.rounder1));
    Text11->setText(textOf(s.decimals));
    const ModuleState& m = moduleState();
    for (std::size_t ch = 0; ch < Text9.size(); ++ch)
        Text9[ch]->setText(textOf(m.AvrTimes[ch]));
    Text12->setText(textOf(s.co2Correction));
    Text16->setText(textOf(s.ch4Correction));
    // The O2 correction is shown with its sign reversed: a stored 12 appears as -12. Code that
    // takes this box back as input has to reverse it again.
    Text3->setText(s.o2Correction ? QString::number(-*s.o2Correction) : NoValue);
    txtDAC->setText(textOf(s.lampDac));
    txtFreq->setText(textOf(s.lampFrequency));
    txtWyp->setText(textOf(s.lampDuty));
    txtZeroShift->setText(textOf(s.zeroShift));
    Text15->setText(unitText(s));
    lblJedn1->setText(u'[' + unitText(s) + u']');
    const ir::NewerZeroGasRules zeroGas = ir::NewerZeroGasRulesOf(s);
    txtZeroGas->setText(ir::NewerZeroGasShown(s.zeroGas, zeroGas));
    Label20->setText(ir::NewerZeroGasUnit(zeroGas));
    Label16->setText(ir::ZeroShiftPpmText(s.zeroShift, s.deltaPpm));
    const LinkState& link = linkState();
    // In RS485 mode the accepted addresses are 1 to 15, so 0 and 16 both raise the error box. It
    // only reports; the remaining boxes are still filled.
    if (link.Rs485Mode && (link.Rs485Address == 0 || link.Rs485Address > 15))
        prompter().error(modMain::DictText(QStringLiteral("TxtSIR_036")),
                         modMain::DictText(QStringLiteral("TxtSIR_035")));
    // Index 0 is the base pair and index 1 the auxiliary pair; OdczytCykliczny() fills the same
    // boxes by the same rule.
    for (int k = 0; k < 2; ++k) {
        txtPote[std::size_t(k)]->setText(textOf(k == 0 ? s.potBase : s.potAux));
        txtAmpli[std::size_t(k)]->setText(textOf(k == 0 ? s.amplitudeBase : s.amplitudeAux));
    }
}

// The dashes are not numbers, so a row that has not been captured stays distinct from a signal of
// 0. The ticks are left as they were.
void frmRizuZA2ch_lumen::resetGrid() {
    for (const GridRow& r : rows_) {
        r.concentration->setText(QStringLiteral("0"));
        r.ch1->setText(QStringLiteral("------"));
        r.ch2->setText(QStringLiteral("------"));
    }
}

// Polled between the steps of a pass, so clearing Busy ends the pass after the step under way, not
// in the middle of it.
bool frmRizuZA2ch_lumen::cycleGoesOn() const {
    return coreState().Busy;
}

// QProgressBar ignores a value beyond its maximum; the clamp keeps the bar full if there are more
// steps than the bar has room for.
void frmRizuZA2ch_lumen::stepDone() {
    barOnLine->setValue(std::min(barOnLine->value() + 1, barOnLine->maximum()));
}

// A channel's signal into its box ("---" without a value) and its change; False when unanswered.
bool frmRizuZA2ch_lumen::showSignal(int channel, QLineEdit* box, QLabel* change, std::int32_t* last) {
    const auto read = channelblock::device::readLiveSignal(channel);
    if (!read)
        return false;
    // The lowest 24-bit value marks an answer without a measurement. That still counts as
    // answered, so the pass goes on with an empty reading.
    const bool hasValue = read->microvolts != ir::Offset24Min;
    box->setText(hasValue ? channelblock::formatSignal(read->microvolts) : NoValue);
    // The change is taken against the last real value: with 1000 held and 1200 read, 200 is shown
    // and 1200 is kept. A reading without a value leaves the old one in place, so the next change
    // is still between two measurements.
    if (hasValue && change && last) {
        change->setText(channelblock::formatSignal(read->microvolts - *last));
        *last = read->microvolts;
    }
    // What Capture takes is what the box shows: no value stays no value.
    const auto live = hasValue ? std::optional(read->microvolts) : std::nullopt;
    if (channel == 0)
        irState().IrSignalCh1 = live;
    if (channel == 1)
        irState().IrSignalCh2 = live;
    if (channel == 4 || channel == 5) {
        // A missing value is not low. Both font and colour are set each time, so the warning
        // disappears once the signal recovers.
        const bool low = hasValue && read->microvolts < ir::LowSineSignal;
        QFont font = box->font();
        font.setBold(low);
        box->setFont(font);
        box->setStyleSheet(low ? QStringLiteral("color: rgb(192, 0, 0);") : QStringLiteral("color: black;"));
    }
    return true;
}

// Runs one pass: the regulation values when due, then the live steps in order, then the recording.
// False means that something went unanswered; a pass cut short by a stop returns true, so callers
// look at Busy or reading() to tell it from a complete one.
bool frmRizuZA2ch_lumen::OdczytCykliczny() {
    refreshMenus(false);
    UstalAktywnoscWFormie();
    barOnLine->setValue(0);
    barOnLine->show();
    ShowInStatusPanel(modMain::DictText(QStringLiteral("TxtSIR_038")));
    // Exits go through here so that the status bar replaces the reading message set above,
    // whatever the outcome.
    const auto finish = [this](bool answered) {
        RedrawStatusBar();
        return answered;
    };
    // Starting from 3, successive passes show 2, 3 and 4 on the bar and leave 2, 1 and 0. The pass
    // that reaches 0 reads the regulation values at once, and the next one hides the bar.
    if (countdown_ < 1) {
        ProgressBar1->hide();
        countdown_ = 0;
    } else {
        ProgressBar1->setValue(RegulationSteps - countdown_);
        ProgressBar1->show();
        --countdown_;
    }
    // Skipped while a countdown runs, so the boxes keep their earlier values until it is over.
    // They are refreshed before the result is checked, and thus show what the settings hold even
    // after a failed read.
    if (countdown_ == 0) {
        const bool amplitudes = modCalibrationIR::ReadRegulation();
        const ir::NewerIrSettings& s = ir::newerIrSettings();
        for (int k = 0; k < 2; ++k) {
            txtPote[std::size_t(k)]->setText(textOf(k == 0 ? s.potBase : s.potAux));
            txtAmpli[std::size_t(k)]->setText(textOf(k == 0 ? s.amplitudeBase : s.amplitudeAux));
        }
        if (!amplitudes)
            return finish(false);
    }
    // Each entry moves the bar by one and returns false when unanswered. Channels 4 and 5 share an
    // entry, and 5 is not asked when 4 fails. The order matters on a failure: the boxes of later
    // entries keep the previous pass's values.
    const std::function<bool()> steps[] = {
        [this] { return showSignal(0, Text1, Label9, &lastCh1_); },
        [this] {
            const auto result = channelblock::device::readLiveResult(0);
            if (!result)
                return false;
            Text18->setText(result->normalised ? channelblock::formatSignal(*result->normalised) : NoValue);
            // As with the signals, a missing value leaves both the change and the remembered value
            // alone.
            if (result->normalised) {
                Label36->setText(channelblock::formatSignal(*result->normalised - lastNormalised_));
                lastNormalised_ = *result->normalised;
            }
            Text10->setText(result->value ? ir::ConcentrationText(*result->value, irState().IrDecimals)
                                          : NoValue);
            Label6->setText(unitText(ir::newerIrSettings()));
            return true;
        },
        [this] { return showSignal(1, Text19, Label19, &lastCh2_); },
        [this] { return showSignal(2, Text17, nullptr, nullptr); },
        [this] {
            const auto t = channelblock::device::readLiveResult(2);
            // The box is written before the answer is judged, so a lost answer clears the old
            // temperature instead of leaving it on show.
            Text14->setText(t && t->value ? ir::TemperatureText(*t->value) : NoValue);
            return t.has_value();
        },
        [this] { return showSignal(3, Text20, nullptr, nullptr); },
        [this] {
            const auto t = channelblock::device::readLiveResult(3);
            Text22->setText(t && t->value ? ir::TemperatureText(*t->value) : NoValue);
            return t.has_value();
        },
        [this] { return showSignal(4, Text23, nullptr, nullptr) && showSignal(5, Text24, nullptr, nullptr); },
        [this] {
            // The pages are decoded into the same thermostat_ one by one. If a page fails, the
            // earlier ones are already new and the rest old, but that mix is not recorded because
            // the pass ends here.
            for (const int page : ir::ThermostatPages) {
                const auto answer = ir::CzytajTermostat(page);
                if (!answer)
                    return false;
                ir::DecodeThermostatPage(page, *answer, thermostat_);
            }
            return true;
        },
    };
    for (const auto& step : steps) {
        if (!cycleGoesOn())
            return finish(true);
        if (!step())
            return finish(false);
        stepDone();
    }
    // Reached only when every step was answered, so a recorded line never mixes two passes.
    if (chkZapis->isChecked())
        recordReading();
    barOnLine->setValue(0);
    return finish(true);
}

// Takes its values from the boxes the pass has just filled, so it has to run after the steps; only
// the thermostat data come from a member.
void frmRizuZA2ch_lumen::recordReading() {
    ir::NewerRecordingLine line;
    line.ch1 = Text1->text();
    line.ch2 = Text19->text();
    // The shown text is turned back into a number and written with up to 15 significant digits.
    // Text that is no number, such as the no-value mark, is recorded as 0.
    line.concentration = QString::number(modMain::NumberBoxValue(Text10->text()).value_or(0), 'g', 15);
    line.unit = Label6->text();
    line.temperature = Text14->text();
    line.ntc2 = Text22->text();
    line.thermostat = thermostat_;
    ir::AppendNewerRecording(appState().DataFolder, line);
}

// Translates a pass for the base's reading loop: no answer is Unanswered, otherwise reading()
// tells Complete from Stopped.
ModuleForm::Pass frmRizuZA2ch_lumen::readLivePass() {
    const bool answered = OdczytCykliczny();
    if (!answered) {
        // The stop button's action: the link restarted, the reading switched off by the base.
        restartLostLink();
        barOnLine->hide();
        return Pass::Unanswered;
    }
    // With Busy cleared no further pass is under way, so the bar is taken away; between passes it
    // stays visible.
    if (!coreState().Busy)
        barOnLine->hide();
    return reading() ? Pass::Complete : Pass::Stopped;
}

// Starts or stops the reading. The link is restarted before a start but after a stop, as a running
// pass still uses it.
void frmRizuZA2ch_lumen::Command7_Click() {
    // The window may be destroyed while the calls below run, so members are touched only after
    // this pointer has been checked again.
    const QPointer<frmRizuZA2ch_lumen> self(this);
    if (reading() && sequences::SequenceRunning()) {
        // A stop acts at once; a lost link is restarted once the pass under way has ended, when
        // it is lost still.
        toggleReading();
        if (self)
            barOnLine->hide();
        if (self)
            runAction("restartLink", [] { restartLostLink(); });
        return;
    }
    // Started while another window's sequence runs, the reading's first pass follows the restart.
    runAction("restartLink", [] { restartLostLink(); });
    if (!self)
        return;
    toggleReading();
    if (self && !reading())
        barOnLine->hide();
}

// Does nothing while the module answers, so both the button and a failed pass can call it without
// breaking a working link.
void frmRizuZA2ch_lumen::restartLostLink() {
    if (linkState().NoAnswer)
        modMain::NawiazKontakt();
}

// Derives what is enabled from Busy, canWrite(), reading() and calibrating_. It keeps no state of
// its own, so it has to be called again after any of these changes.
void frmRizuZA2ch_lumen::UstalAktywnoscWFormie() {
    const bool busy = coreState().Busy;
    const bool e = canWrite(true);
    for (QWidget* w : std::initializer_list<QWidget*>{
             Command2,  Command3,  Command4,  Command5,  Command6,  Command8,      Command9,
             Command10, Command11, Command12, Command13, Command14, Command15,     Command16,
             Command17, Command18, Command19, Command20, Command21, Command22[0],  Command22[1],
             Command23, Command24, Command26, Command27, Command28, cbCalibGasList})
        w->setEnabled(e);
    // Capture takes the live signals kept by showSignal(), so it is offered only while a reading
    // keeps them fresh. Busy alone is not enough, since other jobs set it too.
    for (const GridRow& r : rows_)
        r.capture->setEnabled(busy && reading());
    Command7->setText(modMain::DictText(busy ? QStringLiteral("Txt_Stop") : QStringLiteral("frmSIR2_014")));
    // A calibration cannot be interrupted with this button, even though Busy gives it the stop
    // caption.
    Command7->setEnabled(!calibrating_);
    Command1->setEnabled(!busy);
}
