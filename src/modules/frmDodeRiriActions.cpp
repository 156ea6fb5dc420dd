// What the window's buttons write to the module, and the dialogs they open.
#include "modules/frmDodeRiri.h"

#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "modules/DialogSeam.h"
#include "modules/FactoryCopy.h"
#include "modules/ModuleCells.h"
#include "modules/ModuleState.h"
#include "modules/WindowParts.h"
#include "modules/diaAVRTime.h"
#include "modules/diaTypElch.h"
#include "modules/frmSerialIR.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

using modulewindow::ShowWriteFailed;
using modulewindow::Text;

} // namespace

// Channel buttons share one handler for each action. The lambdas capture the channel by value,
// because the loop variable no longer exists when a button is clicked.
void frmDodeRiri::connectHandlers() {
    for (int ch = 0; ch < elch::ChannelCount; ++ch) {
        const Row& r = rows_[std::size_t(ch)];
        connect(r.calibrate, &QPushButton::clicked, this, [this, ch] { onCalibrate(ch); });
        connect(r.zero, &QPushButton::clicked, this, [this, ch] { onZero(ch, false); });
        connect(r.removeZero, &QPushButton::clicked, this, [this, ch] { onZero(ch, true); });
        // Rows without a gas to choose have a null button here, and connecting it would fail.
        if (r.gasType)
            connect(r.gasType, &QPushButton::clicked, this, [this, ch] { onGasType(ch); });
    }
    connect(cmdStandard, &QPushButton::clicked, this, &frmDodeRiri::onStandardGas);
    connect(Command3, &QPushButton::clicked, this, &frmDodeRiri::onStandardTemperature);
    connect(btnCrossZeroing, &QPushButton::clicked, this, &frmDodeRiri::onCrossZeroing);
    connect(Command8, &QPushButton::clicked, this, &frmDodeRiri::SaveFactoryArea);
    connect(Command6, &QPushButton::clicked, this, &frmDodeRiri::onRestore);
    connect(Command5, &QPushButton::clicked, this, &frmDodeRiri::onBaud);
    connect(Command2, &QPushButton::clicked, this, &frmDodeRiri::onAveragingTimes);
    connect(Command16, &QPushButton::clicked, this,
            [this] { modulewindow::RunDialogNamingOpener<frmSerialIR>(*this); });
    connect(Command7, &QPushButton::clicked, this, &frmDodeRiri::Reload);
    connect(Command1, &QPushButton::clicked, this, &frmDodeRiri::onClose);
}

// Both the typed number and the factor must exist before a job starts, so an empty field or unread
// decimals send nothing. With a factor of 10 a typed 12.5 goes out as 125. The reload follows only
// when the report accepts the outcome.
void frmDodeRiri::onCalibrate(int channel) {
    const auto reference = modulewindow::NumberIn(rows_[std::size_t(channel)].reference);
    const auto factor = elch::CalibrationFactor(channel, decimalsOf(channel));
    if (!reference || !factor)
        return;
    Job job(*this);
    if (modulewindow::ReportCalibration(elch::Calibrate(channel, *reference, *factor), *factor))
        Reload();
}

// The zero signal is shown before the outcome is judged. A number together with the failure
// message therefore means that zeroing and reading back worked but the copy into the factory area
// did not; "---" means no new signal was read.
void frmDodeRiri::onZero(int channel, bool remove) {
    Job job(*this);
    const elch::ZeroingResult zeroed = elch::Zero(channel, remove);
    rows_[std::size_t(channel)].zeroSignal->setText(
        zeroed.zeroSignal ? channelblock::formatSignal(*zeroed.zeroSignal) : QStringLiteral("---"));
    if (!zeroed.answered)
        ShowWriteFailed();
}

bool frmDodeRiri::CopyChannelToFactoryArea(int channel) {
    Job job(*this);
    return elch::CopyChannelToFactoryArea(channel);
}

void frmDodeRiri::onStandardGas() {
    const auto gas = gasChannels();
    // Without the gas flags the standard values cannot be chosen, so nothing is asked or written.
    if (!gas)
        return;
    Job job(*this);
    if (prompter().message(Prompter::Icon::Question, Text("frmSElch_009"), Text("frmSElch_020"),
                           Prompter::Buttons::YesNo) == Prompter::Reply::Yes &&
        !elch::WriteCells(elch::StandardGasCells(*gas))) {
        // Leaving at a failed write keeps the store command from being sent after an incomplete
        // set of cells.
        ShowWriteFailed();
        return;
    }
    Reload();
    if (!modulecells::store())
        ShowWriteFailed();
}

// Runs in the order write, reload, store. A failed write ends it before the store, while a failed
// store is reported with the new values already reloaded.
void frmDodeRiri::onStandardTemperature() {
    Job job(*this);
    if (!elch::WriteCells(elch::StandardTemperatureCells())) {
        ShowWriteFailed();
        return;
    }
    Reload();
    if (!modulecells::store())
        ShowWriteFailed();
}

// The question comes before the job, so any reply other than Yes leaves the module and the window
// untouched.
void frmDodeRiri::onCrossZeroing() {
    if (prompter().message(Prompter::Icon::None, modMain::DefaultTitle(),
                           QStringLiteral("Are you sure you want to zero cross reference data?"),
                           Prompter::Buttons::YesNo) != Prompter::Reply::Yes)
        return;
    Job job(*this);
    if (!elch::WriteCells(elch::CrossReferenceZeroCells()))
        ShowWriteFailed();
}

// The last argument of the copy gives its direction: false saves cells 60 to 415 into 512 to 867,
// true brings them back.
void frmDodeRiri::SaveFactoryArea() {
    Job job(*this);
    factorycopy::Run(progressBar(), elch::FactoryArea, false);
}

// An incomplete copy returns before the reload and the final store step. Confirmation is left to
// onRestore, so a direct call restores without asking.
void frmDodeRiri::RestoreFactoryArea() {
    Job job(*this);
    if (!factorycopy::Run(progressBar(), elch::FactoryArea, true))
        return;
    Reload();
    factorycopy::StoreRestored();
}

void frmDodeRiri::onRestore() {
    if (factorycopy::ConfirmRestore())
        RestoreFactoryArea();
}

void frmDodeRiri::onBaud() {
    // Code 1 needs the second button checked; any other state, including none checked, gives 0.
    const std::uint8_t code = Option1[1]->isChecked() ? 1 : 0;
    Job job(*this);
    const auto readBack = elch::WriteBaud(code);
    // The buttons are set to the code the module reports, even when it differs from the requested
    // one, so the window shows the setting in force. A missing answer also compares unequal to the
    // code and ends in the failure message.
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
    // An unread descriptor leaves type, unit and decimals of the preset at their initial values.
    // The zero shift and maximum come from the shared module state instead of the readout.
    if (c.descriptor) {
        preset.type = c.descriptor->type;
        preset.unit = c.descriptor->unit;
        preset.decimals = c.descriptor->decimals;
    }
    preset.zeroShift = moduleState().ChannelZeroShifts[std::size_t(channel)];
    preset.maximum = moduleState().ChannelRanges[std::size_t(channel)];
    dialog.Present(preset);
    dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(", Channel #") + QString::number(channel));
    modulewindow::RunDialog(dialog);
    // The dialog's result is not examined: the window reloads after it closes, whether or not
    // something was changed.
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
