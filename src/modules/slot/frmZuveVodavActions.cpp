// What the window's buttons and switches write to the module, and the dialogs they open.
#include "modules/slot/frmZuveVodav.h"

#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/DialogOpener.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"
#include "modules/common/diaAVRTime.h"
#include "modules/common/diaSensorPress.h"
#include "modules/common/diaSensorTemp.h"
#include "modules/common/diaSerial.h"
#include "modules/slot/diaTypMulti.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using modulewindow::ShowWriteFailed;
using modulewindow::Text;

} // namespace

// Runs once, from the constructor, when all the controls exist; a second run would connect the
// buttons twice. The lambdas capture the channel or box number by value, because the loop
// variables are gone when a click arrives.
void frmZuveVodav::connectHandlers() {
    // Clicks that write or reload wait for a running sequence; the aids that fill a box do not.
    for (int ch = 0; ch < multi::ChannelCount; ++ch) {
        const Row& r = rows_[std::size_t(ch)];
        // Only the user's clicks write: a box set by the reload says nothing.
        connectAction(r.active, [this, ch](bool ticked) { onSwitch(ch, ticked); });
        connectAction(r.zero, [this, ch] { onZero(ch, false); });
        connectAction(r.removeZero, [this, ch] { onZero(ch, true); });
    }
    for (int box : multi::ReferenceBoxes())
        connectAction(refs_[std::size_t(box)].calibrate, [this, box] { onCalibrate(box); });
    // The array index 0 or 1 is turned into the channel number that onGasType expects.
    for (int i = 0; i < 2; ++i)
        connectAction(tox_[std::size_t(i)].gasType, [this, i] { onGasType(multi::FirstToxChannel + i); });
    // Only fills channel 5's reference box with 2095 taken to two decimals, the value on the
    // button. Nothing reaches the module until a calibration is started.
    connect(Command3, &QPushButton::clicked, this,
            [this] { refs_[5].reference->setText(modMain::FormatByDecimalPoint(2095, 2)); });
    // The second point is the first plus 15: 1013 in box 4 puts 1028 into the second box. If box 4
    // holds no number, the second box keeps its text. Ten significant digits keep decimals, so
    // 1013.25 gives 1028.25.
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (const auto first = modMain::NumberBoxValue(refs_[4].reference->text()))
            refs_[multi::SecondPointBox].reference->setText(QString::number(*first + 15, 'g', 10));
    });
    connectAction(Command4, [this] { onManualCalibration(); });
    connectAction(Command8, [this] { SaveFactoryArea(); });
    connectAction(Command9, [this] { RestoreFactoryArea(); });
    connectAction(Command5, [this] { onAveragingTimes(); });
    connectAction(Command16, [this] { onSerialNumber(); });
    connect(cmdDefault, &QPushButton::clicked, this, [] { modMain::ShowNotImplemented(); });
    // The baud rate's Change button has no action.
    connectAction(Command7, [this] { Reload(); });
    connect(Command1, &QPushButton::clicked, this, &frmZuveVodav::close);
}

bool frmZuveVodav::WriteChannelType(int channel, std::uint8_t code) {
    return channelblock::device::writeChannelType(channel, code);
}

// Turning a channel off writes ChannelOff at once; turning it on first finds the type code by the
// channel's switch rule. The dialogs run before the Job is created, so the Job covers only the
// write and the reload.
void frmZuveVodav::onSwitch(int channel, bool ticked) {
    std::optional<std::uint8_t> code = channelblock::ChannelOff;
    if (ticked) {
        const multi::ChannelSpec& spec = multi::ChannelOf(channel);
        switch (spec.switchRule) {
        case multi::SwitchRule::TemperatureDialog:
            code = temperatureSensor(channel);
            break;
        case multi::SwitchRule::PressureDialog:
            code = pressureSensor(channel);
            break;
        case multi::SwitchRule::GasDialog:
            // onGasType returns nothing, so the code is taken from the shared state once the
            // dialog has closed. The state may still hold the type stored by the last reload.
            onGasType(channel);
            code = moduleState().ChannelTypes[std::size_t(channel)];
            break;
        case multi::SwitchRule::FixedCode:
            code = spec.fixedCode;
            break;
        }
    }
    if (!code) {
        // Without a code nothing is written and the box goes back to its earlier state. setChecked
        // sends no clicked signal, so this does not start onSwitch again.
        rows_[std::size_t(channel)].active->setChecked(!ticked);
        return;
    }
    Job job(*this);
    if (WriteChannelType(channel, *code))
        Reload();
    else
        prompter().error(Text("TxtMsg_020"), sequences::UnansweredText(Text("TxtMsg_021")));
}

// Exchanges data with the dialog through this window's properties: Tag carries the channel,
// TypCzujnikaTemp the present type on the way in and the chosen one on the way out. CallerForm
// must be set before the dialog opens, since that is how the dialog finds the window. If the
// property is left unchanged, the present type is returned.
std::optional<std::uint8_t> frmZuveVodav::temperatureSensor(int channel) {
    setTag(QString::number(channel));
    dialogOpener().CallerForm = this;
    const auto type = typeOf(channel);
    if (!type)
        return std::nullopt;
    setTypCzujnikaTemp(*type);
    {
        // Has a block of its own so that the dialog is destroyed before the message below appears.
        diaSensorTemp dialog(this);
        modulewindow::RunDialog(dialog);
    }
    const auto code = std::uint8_t(TypCzujnikaTemp());
    // For these three codes the user is told whether the matching block is active. The message
    // does not affect the code returned.
    if (code == 20 || code == 21 || code == 30) {
        // Whether the catalogue offers the sensor's block.
        const QString name = modMain::GetTemperatureChannelName(code);
        BlockState& blocks = blockState();
        const LinkState& link = linkState();
        // The block number is kept in the shared SelectedBlock, which stays changed after this
        // method, and then serves as the index into BlockTable.
        blocks.SelectedBlock = std::uint8_t(modBlock::GetBlockNumber(
            name, link.ModuleType, modMain::ModuleTypeInCurrentDevice(4) == modulekind::VocSensor));
        const bool active = blocks.BlockTable[blocks.SelectedBlock].Active;
        prompter().information(modMain::DefaultTitle(),
                               name + QStringLiteral(": ") + Text(active ? "TxtBlk_016" : "TxtBlk_017"));
    }
    return code;
}

// Works like temperatureSensor, with TypCzujnikaPress as the property exchanged and no message
// about blocks.
std::optional<std::uint8_t> frmZuveVodav::pressureSensor(int channel) {
    setTag(QString::number(channel));
    dialogOpener().CallerForm = this;
    const auto type = typeOf(channel);
    if (!type)
        return std::nullopt;
    setTypCzujnikaPress(*type);
    diaSensorPress dialog(this);
    modulewindow::RunDialog(dialog);
    return std::uint8_t(TypCzujnikaPress());
}

// Serves both the Change button and onSwitch. The dialog is filled from the state stored by the
// last showReadout, so it opens without asking the module. Any result reaches the caller through
// the shared state, not through a return value.
void frmZuveVodav::onGasType(int channel) {
    const ModuleState& m = moduleState();
    diaTypMulti dialog(this);
    gastype::Preset preset;
    preset.channel = channel;
    const auto& d = readout_.channels[std::size_t(channel)].descriptor;
    // Without a descriptor the type and decimals keep the defaults of Preset.
    if (d) {
        preset.type = m.ChannelTypes[std::size_t(channel)];
        preset.decimals = d->decimals;
    }
    preset.zeroShift = m.ChannelZeroShifts[std::size_t(channel)];
    preset.maximum = m.ChannelRanges[std::size_t(channel)];
    dialog.Present(preset);
    dialog.PresentCorrections(m.ToxCorrectionsSO2[std::size_t(channel)],
                              m.ToxCorrectionsNO[std::size_t(channel)]);
    dialog.setWindowTitle(Text("TxtTypElch_002") + QStringLiteral(", ") + Text("TxtTypElch_001") +
                          QString::number(channel));
    modulewindow::RunDialog(dialog);
}

// Takes a reference box, not a channel: channel 4's two points are calibrated separately but use
// the factor of the same channel. If the box gives no number, the module is not touched.
void frmZuveVodav::onCalibrate(int box) {
    const auto reference = modulewindow::NumberIn(refs_[std::size_t(box)].reference);
    if (!reference)
        return;
    Job job(*this);
    if (modulewindow::ReportCalibration(multi::Calibrate(box, *reference),
                                        multi::ReferenceFactor(multi::ReferenceBoxOf(box).channel)))
        Reload();
}

void frmZuveVodav::onZero(int channel, bool remove) {
    Job job(*this);
    const bool answered = multi::Zero(channel, remove);
    // The zeros are read back even when the command went unanswered, because the module may have
    // carried it out all the same. The message comes afterwards, over values that are up to date.
    showZeroSignals(multi::ReadZeroSignals());
    if (!answered)
        ShowWriteFailed();
}

// Passes the typed texts of all reference boxes to the parser, which returns either the number to
// name in the error or the list of writes.
void frmZuveVodav::onManualCalibration() {
    multi::ManualEntries entries;
    for (int box : multi::ReferenceBoxes())
        entries[std::size_t(box)] = {refs_[std::size_t(box)].reference->text(),
                                     refs_[std::size_t(box)].signal->text()};
    // Every box is checked before the first write: a bad one writes nothing.
    const auto parsed = multi::ParseManualCalibration(entries);
    if (const int* channel = std::get_if<int>(&parsed)) {
        prompter().error(QStringLiteral("ZuveVodav Calibration"),
                         QStringLiteral("Range Error, Slot: ") + QString::number(*channel));
        return;
    }
    Job job(*this);
    // The store runs only when all the writes succeeded. If either step fails, the reload is
    // skipped and the typed values stay in the boxes for another try.
    if (!multi::WriteManualCalibration(std::get<QList<multi::ManualWrite>>(parsed)) ||
        !modulecells::store()) {
        ShowWriteFailed();
        return;
    }
    Reload();
}

void frmZuveVodav::SaveFactoryArea() {
    saveFactoryCopy(multi::FactoryArea);
}

void frmZuveVodav::RestoreFactoryArea() {
    // Restoring replaces settings that are on screen, so Reload is handed over along with the
    // area; saving passes no such call.
    restoreFactoryCopy(multi::FactoryArea, [this] { Reload(); });
}

void frmZuveVodav::onAveragingTimes() {
    modulewindow::RunDialogNamingOpener<diaAVRTime>(*this);
}

void frmZuveVodav::onSerialNumber() {
    modulewindow::RunDialogNamingOpener<diaSerial>(*this);
}
