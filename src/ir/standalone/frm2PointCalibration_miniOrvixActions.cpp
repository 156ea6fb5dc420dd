// Zeroing, calibration, chart and factory restore of the mini analyser's two-point calibration.
#include "ir/standalone/frm2PointCalibration_miniOrvix.h"

#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/common/frmRaport.h"
#include "ir/engine/IrState.h"
#include "ir/standalone/StandAloneIrCells.h"
#include "ir/standalone/StandAloneLiveReading.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

using modulewindow::Text;
namespace mini = ir::mini;
namespace dev = channelblock::device;

QString title() {
    return Text("frm_2pc_001");
}

void error(const char* key) {
    prompter().error(title(), Text(key));
}

void showNoAnswer() {
    error("TxtMiniIr_001");
}

// Callers go on only when this is true; otherwise they return without writing to the sensor.
bool yes(const QString& text) {
    return prompter().askedYes(Prompter::Icon::Warning, title(), text, Prompter::Buttons::YesNoCancel);
}

// A live signal that was answered and has a value.
std::optional<std::int32_t> signalOf(int channel) {
    const auto signal = dev::readLiveSignal(channel);
    // An answer holding Offset24Min counts the same as no answer, so calibrate cannot take it for
    // a signal.
    if (!signal || signal->microvolts == ir::Offset24Min)
        return std::nullopt;
    return signal->microvolts;
}

} // namespace

void frm2PointCalibration_miniOrvix::KasujTabliceKalibracyjne() {
    mini::ClearTables();
}

// Fills the calibration tables while the progress bar counts entries and the status panel names
// the one being read. Command6 stays disabled throughout, and the inner block ends the job before
// it is enabled again.
void frm2PointCalibration_miniOrvix::CzytajCharakterystykeIR() {
    Command6->setEnabled(false);
    QProgressBar* bar = progressBar();
    bar->setRange(0, mini::ProgressEntries);
    bar->setValue(0);
    {
        Job job(*this);
        const QString reading = Text("TxtSIR_020");
        mini::ReadCharacteristics([this, bar, &reading](int done, const QString& entry) {
            bar->setValue(done);
            ShowInStatusPanel(reading + entry);
        });
        RedrawStatusBar();
    }
    Command6->setEnabled(true);
}

// Checks the typed gas, writes it to its cell, zeroes channel 0 and reads the signals of channels
// 0 and 1, each step only if the one before succeeded. ZeroCaptured, which onCalibrate demands, is
// set when all were answered and cleared otherwise, even if an earlier zeroing had worked.
void frm2PointCalibration_miniOrvix::onZero() {
    const auto typed = modMain::NumberBoxValue(Text2->text());
    const auto raw = typed ? mini::ZeroGasRaw(*typed, unit_, decimals_) : std::nullopt;
    // Shows the value that will really be sent: raw 125 with one decimal reads 12.5.
    if (typed && raw)
        Text2->setText(ir::ResultText(*raw, decimals_));
    if (!raw) {
        error("frm_2pc_008");
        selectBox(Text2);
        return;
    }
    ZeroGasRaw = *raw;
    // Turns null if the window is destroyed during the job or its messages, so `self` is tested
    // before any member is used again.
    const QPointer<frm2PointCalibration_miniOrvix> self(this);
    bool answered = false;
    {
        Job job(*this);
        answered = modulecells::writeWord(ir::standalone::ZeroGasCell, 0, std::uint16_t(ZeroGasRaw)) &&
                   device_.ZeroChannel(0);
        const auto ch1 = answered ? dev::readLiveSignal(0) : std::nullopt;
        const auto ch2 = ch1 ? dev::readLiveSignal(1) : std::nullopt;
        // Both signals are stored together or not at all, so the pair always belongs to one
        // zeroing.
        if (ch1 && ch2) {
            ZeroSignalCh1 = ch1->microvolts;
            ZeroSignalCh2 = ch2->microvolts;
        }
        ZeroCaptured = ch1 && ch2;
        if (ZeroCaptured)
            prompter().message(Prompter::Icon::Information, QString(), Text("TxtMsg_026"),
                               Prompter::Buttons::Ok);
        else
            showNoAnswer();
    }
    if (self && !reading())
        onReadButton();
}

void frm2PointCalibration_miniOrvix::onRemoveZero() {
    Job job(*this);
    if (UsuwajZerowanie(0))
        prompter().information(Text("frm_2pc_009"), Text("TxtMsg_046"));
    else
        showNoAnswer();
}

// The checks run from the typed value through unit and decimals to the captured zero, and each
// failure returns before anything is calculated or sent. The last step before calibrate is the
// user's consent.
void frm2PointCalibration_miniOrvix::onCalibrate() {
    const auto typed = modMain::NumberBoxValue(Text3->text());
    const auto raw = typed ? mini::CalGasRaw(*typed, decimals_, CalGasLimitRaw) : std::nullopt;
    if (typed && raw)
        Text3->setText(ir::ResultText(*raw, decimals_));
    if (!raw) {
        error("frm_2pc_010");
        selectBox(Text3);
        return;
    }
    if (!mini::ServedConsistently(unit_, decimals_)) {
        error("TxtMiniIr_002");
        return;
    }
    if (!ZeroCaptured) {
        error("frm_2pc_011");
        return;
    }
    if (!yes(Text("TxtIRNTC_007")))
        return;
    calibrate(*raw);
}

// Draws a line through the zero and the calibration gas, maps the factory characteristic onto it
// in the tables, shows the chart, and writes to the sensor only after a second question. Until
// that write the sensor's characteristic is untouched, so refusing costs nothing.
void frm2PointCalibration_miniOrvix::calibrate(std::int32_t calGasRaw) {
    if (!characteristicsRead())
        return;
    const QPointer<frm2PointCalibration_miniOrvix> self(this);
    // Empty: no mapping was made. False: mapped but not rising, so it is charted and then refused.
    // True: it may be written.
    std::optional<bool> rising;
    {
        Job job(*this);
        const IrState& s = irState();
        // Each value needs the one before. If channel 0 gives no signal, channel 1 is not asked,
        // the normalised signal and the line stay empty, and a single message covers it.
        const auto x1 = signalOf(0);
        const auto x2 = x1 ? signalOf(1) : std::nullopt;
        const auto normalised = x2 ? mini::NormaliseSignal(*x1, *x2, ZeroSignalCh2) : std::nullopt;
        // Uses the gas of the last onZero together with the divider and the step that ReadSettings
        // put into the shared state.
        const auto factoryZero = mini::FactorySignalAt(ZeroGasRaw, s.IrDivider, s.IrDeltaPpm);
        const auto factoryCal = mini::FactorySignalAt(calGasRaw, s.IrDivider, s.IrDeltaPpm);
        // Characteristics not wholly read, signals missing or a line that cannot be drawn.
        const auto line = s.TwoPointCharacteristicRead && normalised && factoryZero && factoryCal
                              ? mini::TwoPointLine(*normalised, ZeroSignalCh1, *factoryZero, *factoryCal)
                              : std::nullopt;
        rising = line ? mini::MapCharacteristic(*line) : std::nullopt;
        if (!rising) {
            error("TxtMsg_045");
            return;
        }
    }
    // Opened after the job has ended and before the question, so the user sees the mapped curve
    // before deciding.
    frmRaport::OpenOrFocus(this, [](frmRaport& chart) { chart.Check1(1)->setChecked(true); });
    if (!self)
        return;
    if (!*rising) {
        prompter().error(title(), Text("frm_2pc_012") + u'\n' + Text("TxtMsg_044"));
        return;
    }
    if (!yes(Text("TxtMsg_039")))
        return;
    bool written = false;
    {
        Job job(*this);
        QProgressBar* bar = progressBar();
        // Counts the entries written, unlike the reading's bar, which runs to ProgressEntries.
        bar->setRange(0, ir::CharacteristicEntries);
        bar->setValue(0);
        written = mini::WriteCharacteristic([bar](int done, const QString&) { bar->setValue(done); });
        if (!written) {
            // What was written stays; the tables keep the calibration for another try.
            error("TxtMsg_043");
            return;
        }
        prompter().information(title(), Text("frm_2pc_014"));
        // Cleared only after a complete write; the failing path above returns before this.
        KasujTabliceKalibracyjne();
    }
    if (self && !reading())
        onReadButton();
}

void frm2PointCalibration_miniOrvix::onChart() {
    showChart([](frmRaport& chart) { chart.Check1(1)->setChecked(true); });
}

// Copies the factory calibration over the active one, then removes the zeroing. An incomplete copy
// reports an error and keeps the tables; a complete one clears them, whether or not the removal
// was answered.
void frm2PointCalibration_miniOrvix::onFactoryRestore() {
    if (!yes(Text("TxtMsg_137") + u'\n' + Text("TxtMsg_139")))
        return;
    Job job(*this);
    QProgressBar* bar = progressBar();
    bar->setRange(0, ir::CharacteristicEntries);
    bar->setValue(0);
    // Keeps the user from starting another action from this window during the copy. No path may
    // return before the matching setEnabled(true).
    setEnabled(false);
    const int copied = mini::CopyFactoryCalibration([this, bar](int done, const QString& status) {
        bar->setValue(done);
        ShowInStatusPanel(status);
    });
    // The && keeps the zeroing in place unless every entry was copied; one entry short already
    // leaves it alone.
    const bool removed = copied == ir::CharacteristicEntries && UsuwajZerowanie(0);
    setEnabled(true);
    if (copied < ir::CharacteristicEntries) {
        ShowInStatusPanel(QStringLiteral("ERROR!"));
        error("frm_2pc_013");
    } else {
        KasujTabliceKalibracyjne();
        if (removed)
            prompter().information(title(), Text("TxtMsg_140"));
        else
            showNoAnswer();
    }
    // Replaces the last progress text or "ERROR!" on both paths.
    ShowInStatusPanel(Text("TxtMDIG_043"));
}
