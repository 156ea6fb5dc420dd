/*
 * Saves the settings of one gas channel of the electrochemical module and shows a changed gas in
 * the open windows. A save checks the typed values, writes them one after another until one fails,
 * and ends with the store command. After that the module's window is reloaded, which refills the
 * shared ModuleState, and the dialog takes its range and zero shift from there. The order matters:
 * without the reload the dialog would not show freshly read values.
 */
#include "modules/slot/diaTypElch.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/CodeTables.h"
#include "core/Prompter.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"
#include "modules/common/GasTypeDevice.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

using modulewindow::Text;

// Where the electrochemical module keeps a channel's zero shift: byte 0 of cell 60 + channel.
constexpr int ZeroShiftCell = 60;

} // namespace

namespace gastype {

// Works from ChannelTypes alone, so it belongs after the write that updates that entry; an empty
// entry shows as dashes. The boxes are found by window and control name, and both windows must
// keep the name Text1 for their gas boxes.
void ShowGasInOpenWindows(int channel) {
    const auto type = moduleState().ChannelTypes[std::size_t(channel)];
    const QString name = type ? modMain::GetElchGasName(*type) : QStringLiteral("---");
    for (const char* window : {"frmDodeRiri", "frmZuveVodav"})
        modulewindow::SetControlText(modulewindow::WindowNamed(QString::fromLatin1(window)),
                                     modulewindow::ElementName("Text1", channel), name);
}

} // namespace gastype

diaTypElch::diaTypElch(QWidget* parent)
    : GasTypeDialog(QStringLiteral("diaTypElch"), true, Scale::DecimalPoint, parent) {
    Frame6->setTitle(QStringLiteral("Range"));
    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("frmTEL_001")}},
                                        {"Frame2", {Key("frmTEL_002")}},
                                        {"Frame1", {Key("TxtDivIR_004")}},
                                        {"Frame4", {Key("TxtDivIR_006")}},
                                        {"Frame6", {Key("TxtSIR_044")}},
                                        {"Frame3", {Key("frmTEL_003")}},
                                        {"OKButton", {Key("Txt_Save")}},
                                        {"CancelButton", {Key("Txt_Close")}}});
    modulewindow::ConnectCommandButton(OKButton, [this] { onSave(); });
}

// The windows are refreshed whether or not the write was kept, so that after a failure they still
// follow ChannelTypes and not the gas that was asked for.
bool diaTypElch::ZapiszTypGazuDoEEPROM(std::uint8_t type, int channel) {
    const bool kept = gastype::WriteGasType(type, channel);
    gastype::ShowGasInOpenWindows(channel);
    return kept;
}

void diaTypElch::onSave() {
    // Everything typed is checked before the first write.
    const auto zeroShift =
        checkedZeroShift(Text("TxtMsg_055") + u'\n' + Text("TxtMsg_058") + QStringLiteral(" 0..25ppm"));
    if (!zeroShift)
        return;
    const auto maximum = checkedMaximum();
    if (!maximum)
        return;
    const int ch = channel();
    // Empty when no gas is chosen; the gas write is then skipped and the rest is still saved.
    const auto gas = gasOption();
    modulewindow::WaitCursor hourglass;
    // Each way out from here on has to clear this again, before its message box where there is
    // one.
    setSaving(true);
    // The chain stops at the first write that fails. Channel 2 has its zero shift in byte 0 of
    // cell 62.
    bool kept =
        gastype::WriteMaximum(ch, *maximum) && gastype::WriteZeroShift(ch, ZeroShiftCell + ch, 0, *zeroShift);
    // A failed gas write has its own message and ends the save before unit, decimal point and the
    // final store. If an earlier write failed, the gas is not tried and the general message below
    // appears.
    if (kept && gas && !ZapiszTypGazuDoEEPROM(gastype::GasCode(*gas), ch)) {
        setSaving(false);
        prompter().error(Text("TxtTypElch_002"), QStringLiteral("Error"));
        return;
    }
    // The store comes last and runs only when each write before it was kept.
    kept = kept && gastype::WriteUnit(ch, percentChosen() ? 1 : 0) &&
           gastype::WriteDecimalCode(ch, gastype::DecimalCode(decimalOption()), false) &&
           modulecells::store();
    if (!kept) {
        setSaving(false);
        prompter().error(windowTitle(), Text("TxtMsg_065"));
        return;
    }
    // The reload puts the channel's range and zero shift into ModuleState, where the lines below
    // pick them up. A value the module did not answer is empty there and becomes empty in the
    // dialog.
    modulewindow::ReloadWindow(QStringLiteral("frmDodeRiri"));
    setSaving(false);
    // The dialog stays open with what the module now holds.
    const ModuleState& m = moduleState();
    const auto& range = m.ChannelRanges[std::size_t(ch)];
    const auto& shift = m.ChannelZeroShifts[std::size_t(ch)];
    sngRange = range ? std::optional<double>(*range) : std::nullopt;
    sngZeroShift = shift ? std::optional<double>(*shift) : std::nullopt;
    ShowValues();
}
