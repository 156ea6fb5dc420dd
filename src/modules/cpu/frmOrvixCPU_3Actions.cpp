// What the window's buttons and boxes write to the CPU, and the dialogs they open.
#include "modules/cpu/frmOrvixCPU_3.h"

#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/Encodings.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/Detection.h"
#include "link/WindowSequence.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"
#include "modules/common/diaAVRTime.h"
#include "modules/common/diaSensorPress.h"
#include "modules/common/diaSensorTemp.h"
#include "modules/common/diaSerial.h"
#include "modules/common/frmTypTermopary.h"
#include "modules/cpu/diaTypElchCPU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using modulewindow::Text;

using modulewindow::NumberIn;
using modulewindow::ShowWriteFailed;

// Sends the refused outcome through the same report that calibration uses, for values turned down
// before any write is tried; the report's return value is not needed here.
void showOutOfRange(double factor) {
    modulewindow::ReportCalibration(cpu3::Outcome::Refused, factor);
}

} // namespace

void frmOrvixCPU_3::connectHandlers() {
    // Clicks that write or reload wait for a running sequence; the aids that fill a box do not.
    for (int ch = 0; ch < cpu3::ChannelCount; ++ch) {
        // The handlers capture the channel number by value, not this reference, so they stay valid
        // after the loop ends.
        const Row& r = rows_[std::size_t(ch)];
        // Only the user's clicks write: a box set by the reload says nothing.
        connectAction(r.active, [this, ch](bool ticked) { onSwitch(ch, ticked); });
        connectAction(r.zero, [this, ch] { onZero(ch, false); });
        connectAction(r.removeZero, [this, ch] { onZero(ch, true); });
    }
    for (int b = 0; b < cpu3::ReferenceBoxCount; ++b)
        connectAction(refs_[std::size_t(b)].calibrate, [this, b] { onCalibrate(b); });
    // Only fills the reference box of the variant's O2 channel, with 2095 at two decimals, so
    // 20.95; nothing reaches the CPU until that row's calibrate button is clicked.
    connect(Command3, &QPushButton::clicked, this, [this] {
        refs_[std::size_t(cpu3::FirstReferenceBox(cpu3::O2Channel(variant_)))].reference->setText(
            modMain::FormatByDecimalPoint(2095, 2));
    });
    // Box 8 gets the value of box 5 plus 15, so 1000 gives 1015, with up to ten significant
    // digits. If box 5 holds no number, box 8 keeps its text.
    connect(Command8, &QPushButton::clicked, this, [this] {
        if (const auto first = modMain::NumberBoxValue(refs_[5].reference->text()))
            refs_[8].reference->setText(QString::number(*first + 15, 'g', 10));
    });
    for (int i = 0; i < 2; ++i)
        connectAction(CmdTypGazu[std::size_t(i)], [this, i] { onGasType(i); });
    connectAction(Command12, [this] { onThermocouple(); });
    // Qt emits activated only for a choice made by the user, so setting the index from code does
    // not run onO2Kind.
    connect(cmbSensorO2, &QComboBox::activated, this, &frmOrvixCPU_3::onO2Kind);
    connectAction(Command4, [this] { onO2Save(); });
    // The id of the clicked button is passed on as the range code, so the ids in the group must
    // equal the codes. Checking an option from code emits no idClicked and therefore writes
    // nothing.
    connect(o2RangeGroup_, &QButtonGroup::idClicked, this,
            [this](int code) { runAction("Option70", [this, code] { onO2Range(code); }); });
    connectAction(chkO2Rounder, [this](bool hiRes) { onO2Resolution(hiRes); });
    connect(btnO2Cal2095, &QPushButton::clicked, this,
            [this] { txtO2CalLevel->setText(modMain::FormatByDecimalPoint(2095, 2)); });
    connectAction(btnO2CalSave, [this] { onO2CalibrationSave(); });
    connectAction(chbUseVOCSensor, [this](bool used) { onVocUse(used); });
    connectAction(Check3, [this](bool on) { onFlag(Check3, cpu3::FlagBroadcastByte, on); });
    connectAction(Check2, [this](bool on) { onFlag(Check2, cpu3::FlagFastSpiByte, on); });
    connectAction(Command11, [this] { onAveragingTimes(); });
    connectAction(Command16, [this] { onSerialNumber(); });
    connectAction(Command7, [this] { Reload(); });
    connect(Command1, &QPushButton::clicked, this, &frmOrvixCPU_3::close);
}

bool frmOrvixCPU_3::WriteChannelType(int channel, std::uint8_t code) {
    return channelblock::device::writeChannelType(channel, code);
}

// Turns a click into the type byte to write: the off code when unticked, otherwise a code chosen
// by the channel's rule. An empty code means that no type is known, and then the tick is undone
// and nothing is written.
void frmOrvixCPU_3::onSwitch(int channel, bool ticked) {
    QCheckBox* box = rows_[std::size_t(channel)].active;
    const cpu3::SwitchRule rule = cpu3::SwitchRuleOf(channel, variant_);
    const std::optional<std::uint8_t> kept = moduleState().ChannelTypes[std::size_t(channel)];
    std::optional<std::uint8_t> code;
    if (!ticked) {
        code = channelblock::ChannelOff;
        // Switching a Tox channel off asks first; No keeps the channel on with its type.
        if (rule == cpu3::SwitchRule::ToxType && !modulewindow::ConfirmChannelOff(kept)) {
            box->setChecked(true);
            // The kept type is still written. If it is empty, the branch for a missing code below
            // leaves the box ticked as well, since ticked is false here.
            code = kept;
        }
    } else {
        switch (rule) {
        case cpu3::SwitchRule::FixedCode:
            code = cpu3::FixedSwitchCode(channel);
            break;
        case cpu3::SwitchRule::O2TypeByte:
            code = cpu3::SwitchOnCode(readout_.o2Descriptor ? std::optional(readout_.o2Descriptor->type)
                                                            : std::nullopt);
            break;
        case cpu3::SwitchRule::ToxType:
            code = cpu3::SwitchOnCode(kept);
            break;
        case cpu3::SwitchRule::TemperatureDialog:
        case cpu3::SwitchRule::PressureDialog:
            code = onSensorDialog(channel);
            break;
        }
    }
    if (!code) {
        box->setChecked(!ticked);
        return;
    }
    // Taken only after the question or dialog has ended, so the job spans just the write and the
    // reload.
    Job job(*this);
    if (WriteChannelType(channel, *code))
        Reload();
    else
        prompter().error(Text("TxtMsg_020"), sequences::UnansweredText(Text("TxtMsg_021")));
}

// The type travels through the window's properties: the current one is stored first, the dialog
// may replace it, and the result is read back after it closes. An empty return makes onSwitch undo
// the tick.
std::optional<std::uint8_t> frmOrvixCPU_3::onSensorDialog(int channel) {
    dialogOpener().CallerForm = this;
    setTag(QString::number(channel));
    if (cpu3::SwitchRuleOf(channel, variant_) == cpu3::SwitchRule::TemperatureDialog) {
        const auto type = typeOf(channel);
        if (!type)
            return std::nullopt;
        // The stored type outlives the window and is shared by all temperature channels, so
        // without this line a dialog closed unsaved would hand back a value left from earlier use.
        setTypCzujnikaTemp(*type);
        diaSensorTemp dialog(this);
        modulewindow::RunDialog(dialog);
        // Closed without saving, the dialog leaves the channel's type as it was.
        return std::uint8_t(TypCzujnikaTemp());
    }
    const auto type = channel == 6 ? readout_.pressureType6 : readout_.pressureType8;
    if (!type)
        return std::nullopt;
    setTypCzujnikaPress(*type);
    diaSensorPress dialog(this);
    modulewindow::RunDialog(dialog);
    return std::uint8_t(TypCzujnikaPress());
}

void frmOrvixCPU_3::onGasType(int row) {
    // DodeRiri uses channel 4 whichever row is clicked; in the other variants row 0 means channel
    // 2 and row 1 means channel 3.
    const int channel = variant_ == cpu3::Variant::DodeRiri ? 4 : 2 + row;
    setTag(QString::number(channel));
    diaTypElchCPU::OpenFor(*this, channel, readout_.channels[std::size_t(channel)].descriptor);
    Reload();
}

void frmOrvixCPU_3::onThermocouple() {
    {
        frmTypTermopary dialog(this);
        // Without a descriptor read for channel 0 the dialog opens with no subtype presented.
        if (const auto& d = readout_.channels[0].descriptor)
            dialog.Present(d->subType);
        modulewindow::RunDialog(dialog);
    }
    Reload();
}

// Needs both a number in the box and a factor, which depends on the channel's decimals; if either
// is missing, it returns before any write. The window is reloaded only when the report returns
// true.
void frmOrvixCPU_3::onCalibrate(int box) {
    const cpu3::ReferenceBox b = cpu3::ReferenceBoxOf(box, variant_);
    const auto reference = NumberIn(refs_[std::size_t(box)].reference);
    const auto factor = cpu3::CalibrationFactor(b, decimalsOf(b.channel));
    if (!reference || !factor)
        return;
    Job job(*this);
    if (modulewindow::ReportCalibration(cpu3::Calibrate(b, *reference, *factor), *factor))
        Reload();
}

void frmOrvixCPU_3::onZero(int channel, bool remove) {
    Job job(*this);
    const bool answered = remove ? cpu3::RemoveZeroing(channel) : cpu3::ZeroChannel(channel);
    // Read back even after a failed command, so the boxes show the CPU's answer, not an assumed
    // result, by the time the error appears.
    showZeroSignals(cpu3::ReadZeroSignals());
    if (!answered)
        ShowWriteFailed();
}

void frmOrvixCPU_3::showZeroSignals(const std::array<std::optional<int>, cpu3::ChannelCount>& zeros) {
    for (int ch = 0; ch < cpu3::ChannelCount; ++ch) {
        // The cached readout is updated with the boxes so the two agree; a zero that was not read
        // clears the old value and shows dashes.
        readout_.channels[std::size_t(ch)].zeroSignal = zeros[std::size_t(ch)];
        const auto& z = zeros[std::size_t(ch)];
        rows_[std::size_t(ch)].zeroSignal->setText(z ? channelblock::formatSignal(*z)
                                                     : QStringLiteral("---"));
    }
}

void frmOrvixCPU_3::onO2Kind(int kind) {
    // Only the MOX-1 sensor measures the wide ranges; the others fall back to 25 %.
    if (kind != 2 && (Option70[2]->isChecked() || Option70[3]->isChecked())) {
        Option70[1]->setChecked(true);
        // Checking the option from code does not run onO2Range, so the remembered code must be
        // changed here too, or onO2Save would still send the wide range.
        o2Range_ = 1;
    }
    UstalAktywnoscWFormie();
}

void frmOrvixCPU_3::onO2Save() {
    const int o2 = cpu3::O2Channel(variant_);
    if (!rows_[std::size_t(o2)].active->isChecked() &&
        prompter().message(Prompter::Icon::Question, modMain::DefaultTitle(),
                           QStringLiteral("Czy wlaczyc kanal O2"),
                           Prompter::Buttons::YesNo) == Prompter::Reply::No)
        return;
    // The index is -1 when no sensor kind is selected.
    const int kind = cmbSensorO2->currentIndex();
    if (kind < 0) {
        prompter().information(modMain::DefaultTitle(), Text("TxtSmB_008"));
        return;
    }
    // The list index is saved as the subtype, and the type follows from it: index 1 gives type 1
    // and subtype 1, index 2 gives type 2 and subtype 2.
    const std::uint8_t typeByte = kind == 2 ? 2 : 1;
    Job job(*this);
    // The range goes as read or picked; never one the options merely show.
    if (cpu3::SaveO2(variant_, typeByte, std::uint8_t(kind), o2Range_) != cpu3::Outcome::Done) {
        ShowWriteFailed("txtFlashEE_006");
        return;
    }
    Reload();
    // Compared only after the reload, so the check uses what the CPU now reports; a descriptor
    // that could not be read counts as a failed save.
    const auto& o2Descriptor = readout_.o2Descriptor;
    if (!o2Descriptor || o2Descriptor->type != typeByte || o2Descriptor->subType != kind)
        ShowWriteFailed("txtFlashEE_006");
}

void frmOrvixCPU_3::onO2Range(int code) {
    {
        // The inner scope ends this job before onO2Save, which may ask a question and takes its
        // own.
        Job job(*this);
        if (!cpu3::WriteO2Range(std::uint8_t(code))) {
            // The remembered code is still the former one here, so the options return to it.
            showO2Range(o2Range_);
            ShowWriteFailed("txtFlashEE_006");
            return;
        }
    }
    o2Range_ = std::uint8_t(code);
    onO2Save();
}

void frmOrvixCPU_3::onO2Resolution(bool hiRes) {
    Job job(*this);
    if (!cpu3::WriteO2Resolution(variant_, hiRes))
        ShowWriteFailed();
    // Runs after a failed write too, so the box goes back to the state the CPU reports.
    Reload();
}

void frmOrvixCPU_3::onO2CalibrationSave() {
    const auto level = NumberIn(txtO2CalLevel);
    if (!level)
        return;
    const auto shift = NumberIn(txtO2CalibShift);
    if (!shift)
        return;
    // Only tests whether the pair can be stored; the write below is given the original numbers
    // again.
    if (!cpu3::O2CalibrationCell(*level, *shift)) {
        showOutOfRange(100);
        return;
    }
    Job job(*this);
    if (cpu3::WriteO2Calibration(*level, *shift) == cpu3::Outcome::Done)
        Reload();
    else
        ShowWriteFailed();
}

void frmOrvixCPU_3::onVocUse(bool used) {
    Job job(*this);
    if (!cpu3::WriteVocUse(used)) {
        // Puts the tick back to match the unchanged setting; on failure neither detection nor the
        // menu refresh runs.
        chbUseVOCSensor->setChecked(!used);
        ShowWriteFailed();
        return;
    }
    // Detection comes before the menu refresh so that the menus are rebuilt after its result is
    // in.
    modMain::DetectVocSensor(255);
    refreshMenus(false);
}

// Serves both flag boxes, which differ only in the byte index. There is no reload, so after a
// failed write the tick must be reversed by hand.
void frmOrvixCPU_3::onFlag(QCheckBox* box, int byteIndex, bool on) {
    Job job(*this);
    if (!cpu3::WriteFlag(byteIndex, on)) {
        box->setChecked(!on);
        ShowWriteFailed();
    }
}

void frmOrvixCPU_3::onAveragingTimes() {
    modulewindow::RunDialogNamingOpener<diaAVRTime>(*this);
}

void frmOrvixCPU_3::onSerialNumber() {
    modulewindow::RunDialogNamingOpener<diaSerial>(*this);
}
