// What the window's buttons write to the module, and the dialogs they open.
#include "modules/slot/frmDodeRiri.h"

#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"
#include "modules/common/diaAVRTime.h"
#include "modules/common/frmSerialIR.h"
#include "modules/slot/diaTypElch.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

using modulewindow::ShowWriteFailed;
using modulewindow::Text;

} // namespace

// The lambdas capture ch by value, so a row's buttons keep that row's channel number after the
// loop has moved on. Zeroing and its removal share one handler and differ only in the flag they
// pass.
void frmDodeRiri::connectHandlers() {
    // Clicks that write or reload wait for a running sequence.
    for (int ch = 0; ch < elch::ChannelCount; ++ch) {
        const Row& r = rows_[std::size_t(ch)];
        connectAction(r.calibrate, [this, ch] { onCalibrate(ch); });
        connectAction(r.zero, [this, ch] { onZero(ch, false); });
        connectAction(r.removeZero, [this, ch] { onZero(ch, true); });
        // A row with no gas-type button holds a null pointer here, the default in Row.
        if (r.gasType)
            connectAction(r.gasType, [this, ch] { onGasType(ch); });
    }
    connectAction(cmdStandard, [this] { onStandardGas(); });
    connectAction(Command3, [this] { onStandardTemperature(); });
    connectAction(btnCrossZeroing, [this] { onCrossZeroing(); });
    connectAction(Command8, [this] { SaveFactoryArea(); });
    connectAction(Command6, [this] { RestoreFactoryArea(); });
    connectAction(Command5, [this] { onBaud(); });
    connectAction(Command2, [this] { onAveragingTimes(); });
    connectAction(Command16, [this] { modulewindow::RunDialogNamingOpener<frmSerialIR>(*this); });
    connectAction(Command7, [this] { Reload(); });
    // Connected directly and not through connectAction, so the click isn't held back by a running
    // sequence.
    connect(Command1, &QPushButton::clicked, this, &frmDodeRiri::onClose);
}

// The factor depends on the channel's decimals. With no readable number in the reference box, or
// no factor for the channel, nothing is sent and no message appears.
void frmDodeRiri::onCalibrate(int channel) {
    const auto reference = modulewindow::NumberIn(rows_[std::size_t(channel)].reference);
    const auto factor = elch::CalibrationFactor(channel, decimalsOf(channel));
    if (!reference || !factor)
        return;
    // This Job lives until the method returns, so the reload after a calibration runs inside it
    // too.
    Job job(*this);
    if (modulewindow::ReportCalibration(elch::Calibrate(channel, *reference, *factor), *factor))
        Reload();
}

void frmDodeRiri::onZero(int channel, bool remove) {
    Job job(*this);
    const elch::ZeroingResult zeroed = elch::Zero(channel, remove);
    // The box is rewritten whether or not the module answered, so after a failed zeroing no stale
    // zero stays on show. The value and the answer are reported separately, which is why each is
    // tested by itself.
    rows_[std::size_t(channel)].zeroSignal->setText(
        zeroed.zeroSignal ? channelblock::formatSignal(*zeroed.zeroSignal) : QStringLiteral("---"));
    if (!zeroed.answered)
        ShowWriteFailed();
}

// The outcome goes back to the caller and no message is shown here.
bool frmDodeRiri::CopyChannelToFactoryArea(int channel) {
    Job job(*this);
    return elch::CopyChannelToFactoryArea(channel);
}

// The cells depend on the gas of all six channels, so one unread channel is enough to give up
// before the question is asked.
void frmDodeRiri::onStandardGas() {
    const auto gas = gasChannels();
    if (!gas)
        return;
    Job job(*this);
    if (prompter().askedYes(Prompter::Icon::Question, Text("frmSElch_009"), Text("frmSElch_020"),
                            Prompter::Buttons::YesNo) &&
        !elch::WriteCells(elch::StandardGasCells(*gas))) {
        ShowWriteFailed();
        return;
    }
    Reload();
    if (!modulecells::store())
        ShowWriteFailed();
}

void frmDodeRiri::onStandardTemperature() {
    Job job(*this);
    // A failed write returns before the store, so this method never stores a set that was only
    // partly written.
    if (!elch::WriteCells(elch::StandardTemperatureCells())) {
        ShowWriteFailed();
        return;
    }
    Reload();
    if (!modulecells::store())
        ShowWriteFailed();
}

void frmDodeRiri::onCrossZeroing() {
    if (!prompter().askedYes(Prompter::Icon::None, modMain::DefaultTitle(),
                             QStringLiteral("Are you sure you want to zero cross reference data?"),
                             Prompter::Buttons::YesNo))
        return;
    Job job(*this);
    if (!elch::WriteCells(elch::CrossReferenceZeroCells()))
        ShowWriteFailed();
}

void frmDodeRiri::SaveFactoryArea() {
    saveFactoryCopy(elch::FactoryArea);
}

void frmDodeRiri::RestoreFactoryArea() {
    restoreFactoryCopy(elch::FactoryArea, [this] { Reload(); });
}

void frmDodeRiri::onBaud() {
    // Code 1 stands for the second radio button; any other state of the pair gives 0.
    const std::uint8_t code = Option1[1]->isChecked() ? 1 : 0;
    Job job(*this);
    const auto readBack = elch::WriteBaud(code);
    // The buttons follow what the module reports, not what was asked: request 1, read back 0, and
    // the choice returns to 0, nothing is stored and the failure is shown. With no read-back, the
    // choice stays as it was.
    if (readBack)
        showBaud(readBack);
    // Only a code the module kept is stored.
    if (readBack != code || !modulecells::store())
        ShowWriteFailed();
}

void frmDodeRiri::onGasType(int channel) {
    const elch::ChannelReadout& c = readout_.channels[std::size_t(channel)];
    diaTypElch dialog(this);
    dialogOpener().CallerFormName = objectName();
    gastype::Preset preset;
    preset.channel = channel;
    // With no descriptor read, type, unit and decimals keep the defaults of Preset.
    if (c.descriptor) {
        preset.type = c.descriptor->type;
        preset.unit = c.descriptor->unit;
        preset.decimals = c.descriptor->decimals;
    }
    preset.zeroShift = moduleState().ChannelZeroShifts[std::size_t(channel)];
    preset.maximum = moduleState().ChannelRanges[std::size_t(channel)];
    dialog.Present(preset);
    // Appended after Present, so it extends whatever title the dialog has by then; channel 3 adds
    // ", Channel #3".
    dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(", Channel #") + QString::number(channel));
    modulewindow::RunDialog(dialog);
    // Runs however the dialog was closed, since its result isn't examined.
    Reload();
}

void frmDodeRiri::onAveragingTimes() {
    modulewindow::RunDialogNamingOpener<diaAVRTime>(*this);
}

void frmDodeRiri::onClose() {
    // "Close" stops a running reading first; the close box alone is refused while it runs.
    if (reading())
        setReading(false);
    close();
}
