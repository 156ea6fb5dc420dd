// What the window's buttons and boxes write to the CPU, and the dialogs they open.
#include "modules/cpu/frmOrvixCPU.h"

#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/Encodings.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"
#include "modules/common/GasTypeChoices.h"
#include "modules/common/diaAVRTime.h"
#include "modules/common/diaChannelParam.h"
#include "modules/common/diaSerial.h"
#include "modules/common/frmPressCal.h"
#include "modules/cpu/diaTypElchCPU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using modulewindow::ShowWriteFailed;
using modulewindow::Text;

} // namespace

// Called once, from the constructor, after all controls exist. Calling it again would connect the
// plain Qt signals twice and run their handlers twice per click.
void frmOrvixCPU::connectHandlers() {
    // Clicks that write or reload wait for a running sequence; the aid that fills a box does not.
    for (int ch = 0; ch < cpu2::ChannelCount; ++ch) {
        const Row& r = rows_[std::size_t(ch)];
        // Only the user's clicks write: a box set by the reload says nothing.
        connectAction(r.active, [this, ch](bool ticked) { onSwitch(ch, ticked); });
        // ch is captured by value, so each button keeps its own channel after the loop has moved
        // on.
        connectAction(r.calibrate, [this, ch] { onCalibrate(ch); });
        connectAction(r.zero, [this, ch] { onZero(ch, false); });
        connectAction(r.removeZero, [this, ch] { onZero(ch, true); });
        connectAction(r.decimalPoint, [this, ch] { onDecimalPoint(ch); });
    }
    // 2095 with two decimals gives 20.95, placed in the reference box of channel 1, the O2
    // channel. It fills a box only and therefore needs no runAction.
    connect(Command3, &QPushButton::clicked, this,
            [this] { rows_[1].reference->setText(modMain::FormatByDecimalPoint(2095, 2)); });
    // Maps the button's place to its channel: 0 to 0 and 1 to 2.
    for (int i = 0; i < 2; ++i)
        connectAction(CmdTypGazu[std::size_t(i)], [this, i] { onGasType(2 * i); });
    connectAction(Command4, [this] { onO2Save(); });
    // idClicked comes from clicks and not from setChecked, so selecting an option during a reload
    // does not write the range back to the CPU.
    connect(o2RangeGroup_, &QButtonGroup::idClicked, this,
            [this](int option) { runAction("Option70", [this, option] { onO2Range(option); }); });
    connectAction(Command11, [this] { onAveragingTimes(); });
    connectAction(Command16, [this] { onSerialNumber(); });
    connect(Command9, &QPushButton::clicked, this, [] { modMain::ShowNotImplemented(); });
    connect(Command10, &QPushButton::clicked, this, [] { modMain::ShowNotImplemented(); });
    connectAction(Command7, [this] { Reload(); });
    connect(Command1, &QPushButton::clicked, this, &frmOrvixCPU::close);
}

// Turns a click into a type code and writes it: ChannelOff for unticking, the code from
// SwitchOnCode for ticking. The box has already changed when this runs, so each path that does not
// switch must set it back.
void frmOrvixCPU::onSwitch(int channel, bool ticked) {
    QCheckBox* box = rows_[std::size_t(channel)].active;
    // The type last stored by showReadout; empty if it was not read.
    const std::optional<std::uint8_t> kept = moduleState().ChannelTypes[std::size_t(channel)];
    std::optional<std::uint8_t> code = channelblock::ChannelOff;
    if (ticked) {
        code = cpu2::SwitchOnCode(channel, kept);
    } else if (cpu2::IsToxChannel(channel) && !modulewindow::ConfirmChannelOff(kept)) {
        // No keeps the channel on with its type.
        box->setChecked(true);
        // The kept type is written once more, so the CPU and the restored tick agree.
        code = kept;
    }
    // Without a code, for instance because the kept type was not read, nothing is written and the
    // box returns to its state before the click.
    if (!code) {
        box->setChecked(!ticked);
        return;
    }
    // Opened only after the question has been answered, so the job covers the write and the reload
    // but not the wait for the user.
    Job job(*this);
    if (channelblock::device::writeChannelType(channel, *code))
        Reload();
    else
        prompter().error(Text("TxtMsg_020"), sequences::UnansweredText(Text("TxtMsg_021")));
}

// Calibration takes one of three ways: a separate pressure window followed by a store, a store
// alone, or a command with the typed reference. Channel 0's type is passed for every channel,
// since CalibrationOf takes it as well as the channel.
void frmOrvixCPU::onCalibrate(int channel) {
    switch (cpu2::CalibrationOf(channel, typeOf(0))) {
    case cpu2::Calibration::PressureWindow:
        frmPressCal::ShowFor(*this);
        [[fallthrough]];
    case cpu2::Calibration::StoreOnly: {
        Job job(*this);
        // A failed store is reported, but the reload still follows, so that the window shows what
        // the CPU holds.
        if (!modulecells::store())
            ShowWriteFailed();
        Reload();
        return;
    }
    case cpu2::Calibration::Command:
        break;
    }
    const auto reference = modulewindow::NumberIn(rows_[std::size_t(channel)].reference);
    const auto factor = cpu2::CalibrationFactor(channel, decimalsOf(channel));
    // An entry that is not a number, or decimals that were not read, end the action before
    // anything is sent.
    if (!reference || !factor)
        return;
    Job job(*this);
    // The window is reloaded only if the calibration is reported as successful; otherwise the
    // typed reference stays in its box.
    if (modulewindow::ReportCalibration(cpu2::Calibrate(channel, *reference, *factor), *factor))
        Reload();
}

void frmOrvixCPU::onZero(int channel, bool remove) {
    Job job(*this);
    const bool answered =
        remove ? channelblock::device::removeZeroing(channel) : channelblock::device::zero(channel);
    // Zero signals are read back whether or not the command was answered, and before the message
    // appears, so the boxes are current while the user reads it. The rest of the window is left
    // alone.
    showZeroSignals(cpu2::ReadZeroSignals());
    if (!answered)
        ShowWriteFailed();
}

// The descriptor handed over is empty if the channel's was not read. The reload follows however
// the dialog was closed.
void frmOrvixCPU::onGasType(int channel) {
    diaTypElchCPU::OpenFor(*this, channel, readout_.channels[std::size_t(channel)].descriptor);
    Reload();
}

void frmOrvixCPU::onDecimalPoint(int channel) {
    // Set before the dialog is constructed, so that it can already find its channel in the module
    // state.
    moduleState().SelectedChannel = channel;
    {
        // The block destroys the dialog before the reload begins.
        diaChannelParam dialog(this);
        modulewindow::RunDialog(dialog);
    }
    Reload();
}

void frmOrvixCPU::onO2Save() {
    const int kind = cmbSensorO2->currentIndex();
    // -1 means no kind is selected; the user is told so and nothing is written.
    if (kind < 0) {
        prompter().information(modMain::DefaultTitle(), Text("TxtSmB_008"));
        return;
    }
    Job job(*this);
    if (cpu2::SaveO2Kind(std::uint8_t(kind)) != cpu2::Outcome::Done) {
        ShowWriteFailed();
        return;
    }
    Reload();
    // Compares what the reload read with what was chosen. A kind that could not be read back also
    // counts as different, since an empty optional equals no value.
    if (readout_.o2Kind != kind)
        ShowWriteFailed("txtFlashEE_006");
}

void frmOrvixCPU::onO2Range(int option) {
    Job job(*this);
    // Only option 1 means 25 %; option 0 gives 20.95 %. The click has already moved the selection,
    // so a failed write has to move it back.
    if (cpu2::WriteO2Range(option == 1 ? cpu2::O2Range25 : cpu2::O2Range2095) != cpu2::Outcome::Done) {
        // The options go back to the range the CPU holds.
        const auto& range = readout_.o2Range;
        modulewindow::CheckOption(o2RangeGroup_,
                                  range ? std::optional(*range == cpu2::O2Range25 ? 1 : 0) : std::nullopt);
        ShowWriteFailed();
        return;
    }
    Reload();
}

void frmOrvixCPU::onAveragingTimes() {
    modulewindow::RunDialogNamingOpener<diaAVRTime>(*this);
}

void frmOrvixCPU::onSerialNumber() {
    modulewindow::RunDialogNamingOpener<diaSerial>(*this);
}
