// The live reading of the window, its recording and its stop button.
#include "ir/slot/frmRizuZA2ch.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/CoreState.h"
#include "core/NumberText.h"
#include "ir/common/IrWindowParts.h"
#include "ir/engine/IrLiveReading.h"
#include "ir/engine/IrState.h"
#include "link/LinkState.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using modulewindow::NoValue;

// The command timer's interval the stop button sets, as the other IR windows do.

} // namespace

ModuleForm::Pass frmRizuZA2ch::readLivePass() {
    // While the box is ticked, the reading's unanswered commands show no boxes.
    linkState().SuppressAnswerWarning = Check1->isChecked();
    OdczytCykliczny();
    return answeredLastPass_ ? Pass::Complete : Pass::Unanswered;
}

void frmRizuZA2ch::OdczytCykliczny() {
    using ir::LiveStep;
    const ir::IrLiveReading r = ir::ReadLiveValues();
    State& last = state();
    if (r.reached(LiveStep::Ch1))
        irwindow::ShowLiveSignal(Text1, Label9, r.ch1, last.lastCh1);
    if (r.reached(LiveStep::Result)) {
        irwindow::ShowLiveSignal(Text18, Label36, r.normalised, last.lastNormalised);
        const std::uint8_t decimals = irState().IrDecimals;
        Text10->setText(r.concentration ? ir::ConcentrationText(*r.concentration, decimals) : NoValue);
        const auto& descriptor = settings_.descriptor;
        Label6->setText(ir::UnitText(descriptor ? std::optional(descriptor->unit) : std::nullopt));
    }
    if (r.reached(LiveStep::Ch2))
        irwindow::ShowLiveSignal(Text19, Label19, r.ch2, last.lastCh2);
    if (r.reached(LiveStep::TemperatureSignal))
        Text17->setText(r.temperatureSignal ? channelblock::formatSignal(*r.temperatureSignal) : NoValue);
    if (r.reached(LiveStep::Temperature))
        Text14->setText(r.temperature ? ir::TemperatureText(*r.temperature) : NoValue);
    answeredLastPass_ = r.reached(LiveStep::Serial);
    if (!answeredLastPass_)
        return;
    Text13->setText(r.serial);
    if (recording_.due() && coreState().RecordingOn)
        recordReading();
}

void frmRizuZA2ch::recordReading() {
    ir::RecordingValues values;
    values.ch1 = Text1->text();
    values.ch2 = Text19->text();
    values.normalised = Text18->text();
    values.concentration = modMain::NumberBoxValue(Text10->text()).value_or(0);
    values.unit = Label6->text();
    values.temperature = Text14->text();
    values.serial = Text13->text();
    values.port = linkState().ComPort;
    // A record that cannot be written is reported; the reading goes on.
    ir::AppendRecording(values);
}

void frmRizuZA2ch::Command7_Click() {
    irwindow::ToggleReadingFromStopButton(*this);
}
