// The reading cycle of the window, its recording, the status pages and the stop button.
#include "ir/standalone/frmMiniOrvixRizuZA.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/CoreState.h"
#include "core/NumberText.h"
#include "ir/engine/IrState.h"
#include "ir/standalone/HealthPanel.h"
#include "ir/standalone/StandAloneIrHardware.h"
#include "ir/standalone/StandAloneRecording.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/OutputLinesState.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>

namespace {

using modulewindow::NoValue;
using modulewindow::signalText;

// The command timer's interval the stop button sets, as the other IR windows do.

QString scaled(const std::optional<std::int32_t>& value, int decimals) {
    // An absent value becomes the no-value text, so a missing reading cannot be mistaken for a
    // zero.
    return value ? ir::ResultText(*value, decimals) : NoValue;
}

} // namespace

// Runs one cycle and translates its outcome for the base class. The check box is read on every
// pass, so ticking it takes effect from the next one.
ModuleForm::Pass frmMiniOrvixRizuZA::readLivePass() {
    LinkState& link = linkState();
    // While the box is ticked, the reading's unanswered commands show no boxes.
    link.SuppressAnswerWarning = Check1->isChecked();
    const QPointer<frmMiniOrvixRizuZA> self(this);
    const bool completed = OdczytCykliczny(link.SuppressAnswerWarning);
    // OdczytCykliczny also returns false when the window has gone, so this test must come first;
    // otherwise a closed window would be reported as an unanswered pass.
    if (!self)
        return Pass::Stopped;
    return completed ? Pass::Complete : Pass::Unanswered;
}

// Asks the status pages, then the live values, shows them and finally records them. The window can
// close during the link calls, so the pointer is tested after them before members are used again.
bool frmMiniOrvixRizuZA::OdczytCykliczny(bool CzyCicho) {
    // Unless the caller asks for a quiet cycle, an outstanding NoAnswer ends it here, before the
    // amplitude wait is counted or anything is sent.
    if (!CzyCicho && linkState().NoAnswer)
        return false;
    const QPointer<frmMiniOrvixRizuZA> self(this);
    // Counted before the sensor is asked, so a cycle that later fails still shortens the wait.
    countAmplitudeWait();
    if (nineChannels_)
        SprawdzStatusBis();
    if (!self)
        return false;
    // Offline, the status page is not asked and the reading goes off after this cycle.
    const bool offline =
        ir::ReadStatusPage0(linkState().SuppressAnswerWarning) == ir::StatusPage0::SkippedWhileOffline;
    if (!self)
        return false;
    const ir::StandAloneLiveReading r = ir::ReadStandAloneLive(linkState().ModuleType);
    if (!self)
        return false;
    // This must precede showNineChannels, which copies the unit label set here, and
    // AppendRecording, which takes its values from the boxes.
    showLive(r);
    if (nineChannels_)
        showNineChannels(r);
    completedLastCycle_ = r.completed;
    // A partly answered cycle may refresh some boxes but is never recorded, which keeps old and
    // new values from mixing in one record.
    if (r.completed) {
        Text13->setText(r.ir.serial);
        if (coreState().RecordingOn)
            AppendRecording();
    }
    if (self && offline && reading())
        setReading(false);
    return r.completed;
}

// Each group of boxes is refreshed only if the reading got as far as its step; after an
// interrupted cycle the others keep their earlier text.
void frmMiniOrvixRizuZA::showLive(const ir::StandAloneLiveReading& reading) {
    using ir::LiveStep;
    const ir::IrLiveReading& r = reading.ir;
    // The previous signals live outside the window object, so the change labels carry on from the
    // last values when the window is opened again.
    State& last = state();
    if (r.reached(LiveStep::Ch1))
        irwindow::ShowLiveSignal(m_.Text1, m_.Label9, r.ch1, last.lastCh1);
    if (r.reached(LiveStep::Result)) {
        irwindow::ShowLiveSignal(m_.Text18, m_.Label36, r.normalised, last.lastNormalised);
        m_.Text10->setText(r.concentration ? ir::ResultText(*r.concentration, displayDecimals_) : NoValue);
        const auto& descriptor = settings_.ir.descriptor;
        m_.Label6->setText(ir::UnitText(descriptor ? std::optional(descriptor->unit) : std::nullopt));
    }
    if (r.reached(LiveStep::Ch2))
        irwindow::ShowLiveSignal(m_.Text19, m_.Label19, r.ch2, last.lastCh2);
    if (r.reached(LiveStep::TemperatureSignal))
        m_.Text17->setText(signalText(r.temperatureSignal));
    if (r.reached(LiveStep::Temperature))
        m_.Text14->setText(r.temperature ? ir::TemperatureText(*r.temperature) : NoValue);
}

void frmMiniOrvixRizuZA::showNineChannels(const ir::StandAloneLiveReading& r) {
    // Nothing on this panel changes until the common part of the reading has reached the
    // temperature step.
    if (!r.ir.reached(ir::LiveStep::Temperature))
        return;
    Label40->setText(m_.Label6->text());
    for (std::size_t ch = 0; ch < Text3.size(); ++ch)
        Text3[ch]->setText(signalText(r.inputSignals[ch]));
    State& last = state();
    // The label shows the change since the last value: after 1000, a reading of 1025 gives 25 and
    // becomes the new reference. A missing signal leaves both label and reference alone.
    if (const auto& channel0 = r.inputSignals[0]) {
        Label54->setText(channelblock::formatSignal(*channel0 - last.lastChannel0));
        last.lastChannel0 = *channel0;
    }
    if (!r.channel0ResultRead)
        return;
    Text25[0]->setText(signalText(r.normalised));
    Text23->setText(scaled(r.concentration, displayDecimals_));
    // U1 and U2 in volts, the NTCs in degrees, the pressure in hPa.
    const std::array<int, 7> decimals{0, 0, 3, 3, 2, 2, 1};
    // Results start at channel 2, so a count of 3 fills boxes 2, 3 and 4. The count must not
    // exceed 5, as both arrays end at index 6.
    for (int ch = 2; ch < 2 + r.resultsRead; ++ch)
        Text25[std::size_t(ch)]->setText(scaled(r.results[std::size_t(ch)], decimals[std::size_t(ch)]));
}

// The record is gathered from the displayed text, so it holds the units and decimals the user sees
// and depends on the boxes having been refreshed first.
void frmMiniOrvixRizuZA::AppendRecording() {
    ir::StandAloneRecord record;
    record.nineChannels = nineChannels_;
    record.serial = Text13->text();
    record.port = linkState().ComPort;
    if (nineChannels_) {
        // The order is fixed by position: channel 0 with its results and unit, then the other
        // signals, with the results of channels 4, 5 and 6 each directly after their signal.
        record.nineChannelBoxes = {Text3[0]->text(),  Text25[0]->text(), Text23->text(),    Label40->text(),
                                   Text3[1]->text(),  Text3[2]->text(),  Text3[3]->text(),  Text3[4]->text(),
                                   Text25[4]->text(), Text3[5]->text(),  Text25[5]->text(), Text3[6]->text(),
                                   Text25[6]->text(), Text3[7]->text(),  Text3[8]->text()};
        const OutputLinesState& lines = outputLinesState();
        record.pump = lines.PumpState;
        record.valve = lines.ValveState;
    } else {
        record.ch1 = m_.Text1->text();
        record.ch2 = m_.Text19->text();
        const auto concentration = modMain::NumberBoxValue(m_.Text10->text());
        // Text that does not parse as a number, such as the no-value text, goes into the record as
        // it stands.
        record.concentration = concentration ? QString::number(*concentration) : m_.Text10->text();
        record.unit = m_.Label6->text();
        record.temperature = m_.Text14->text();
    }
    // A record that cannot be written is reported; the reading goes on.
    ir::AppendStandAloneRecording(record);
}

// Counts down one step per cycle. From 3, the bar shows 2, then 1 with the potentiometer text
// turned red, then 0; the following cycle finds 0, restores black and hides the bar.
void frmMiniOrvixRizuZA::countAmplitudeWait() {
    IrHardwareState& h = irHardware();
    const QString black = QStringLiteral("color: black");
    if (h.IrAmplitudeWait == 0) {
        for (QLineEdit* box : txtPote)
            box->setStyleSheet(black);
        progressBar()->hide();
        return;
    }
    --h.IrAmplitudeWait;
    progressBar()->setValue(h.IrAmplitudeWait);
    if (h.IrAmplitudeWait == 1)
        for (QLineEdit* box : txtPote)
            box->setStyleSheet(QStringLiteral("color: red"));
}

// The status is read first and then taken from the shared device state. Each cycle on nine-channel
// types comes through here, so text typed into these three boxes is replaced while the reading
// runs.
void frmMiniOrvixRizuZA::SprawdzStatusBis() {
    modMain::ReadDeviceStatus(false);
    const DeviceStatusState& status = deviceStatus();
    Frame12->showHealth(status.StatusHealth);
    // While the reading runs these boxes show the live values, not the stored settings.
    txtPote[0]->setText(QString::number(status.StatusPotBase));
    txtPote[1]->setText(QString::number(status.StatusPotAux));
    txtHeater->setText(QString::number(status.StatusHeater));
}

// onAmplitude calls this too after a write, so a change here affects that path as well as the
// button.
void frmMiniOrvixRizuZA::Command7_Click() {
    irwindow::ToggleReadingFromStopButton(*this);
}
