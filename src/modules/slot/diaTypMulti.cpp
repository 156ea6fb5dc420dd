/*
 * Saves the settings of one toxic-gas channel of the multi-sensor module, adding SO2 and NO
 * corrections to the common gas dialog. The opener hands over the corrections through
 * PresentCorrections; onSave checks the inputs and passes them to write, which sends them in a
 * fixed order and stores at the end. A failed save leaves the dialog open for another try, while a
 * successful one reloads the module's window and closes it.
 */
#include "modules/slot/diaTypMulti.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/Prompter.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"
#include "modules/common/GasTypeDevice.h"
#include "modules/slot/MultiSensorChannels.h"
#include "modules/slot/diaTypElch.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using modulewindow::Text;

// In ppm, for both corrections. The message in onSave names the same limit as text, so the two
// have to change together.
constexpr int LargestCorrection = 2000;

QString wholeOrNone(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("---");
}

} // namespace

diaTypMulti::diaTypMulti(QWidget* parent)
    : GasTypeDialog(QStringLiteral("diaTypMulti"), false, Scale::Raw, parent) {
    auto* so2 = modulewindow::Group("Frame7", "Correction for SO2", this);
    Text2 = modulewindow::Box(QStringLiteral("Text2"), so2, "-32768", false);
    modulewindow::InRow(so2, {Text2});
    auto* no = modulewindow::Group("Frame8", "Correction for NO", this);
    Text3 = modulewindow::Box(QStringLiteral("Text3"), no, "-32768", false);
    modulewindow::InRow(no, {Text3});
    // The two correction groups take rows 4 and 5 of the right column, and Frame2 then spans rows
    // 0 to 5 on the left to stand beside the whole column. A further row on the right needs a
    // larger span.
    body()->addWidget(so2, 4, 1);
    body()->addWidget(no, 5, 1);
    body()->addWidget(Frame2, 0, 0, 6, 1);
    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{"Frame2", {Key("TxtTypElch_003")}},
                                        {"Frame1", {Key("TxtDivIR_004")}},
                                        {"Frame3", {Key("TxtTypElch_004")}},
                                        {"Frame7", {Key("TxtTypElch_005")}},
                                        {"Frame8", {Key("TxtTypElch_006")}},
                                        {"Frame6", {Key("TxtTypElch_016")}},
                                        {"OKButton", {Key("Txt_Save")}},
                                        {"CancelButton", {Key("Txt_Cancel")}}});
    modulewindow::ConnectCommandButton(OKButton, [this] { onSave(); });
}

void diaTypMulti::PresentCorrections(std::optional<int> so2, std::optional<int> no) {
    Text2->setText(wholeOrNone(so2));
    Text3->setText(wholeOrNone(no));
}

// The windows are refreshed even when the write was not kept, so they follow ChannelTypes and not
// the requested gas.
bool diaTypMulti::WriteGasType(std::uint8_t code, int channel) {
    const bool kept = gastype::WriteGasType(code, channel);
    gastype::ShowGasInOpenWindows(channel);
    return kept;
}

void diaTypMulti::onSave() {
    // Everything typed is checked before the first write.
    const auto zeroShift = checkedZeroShift(QStringLiteral("\n0 & 25ppm"));
    if (!zeroShift)
        return;
    // Both corrections are judged together and share one message. Nothing has been written yet
    // when either is refused, nor when the maximum below is.
    const auto so2 = gastype::WholeNumber(Text2->text(), 0, LargestCorrection);
    const auto no = gastype::WholeNumber(Text3->text(), 0, LargestCorrection);
    if (!so2 || !no) {
        prompter().message(Prompter::Icon::None, windowTitle(), QStringLiteral("\n0 & 2000ppm"),
                           Prompter::Buttons::Ok);
        return;
    }
    const auto maximum = checkedMaximum();
    if (!maximum)
        return;
    // All writing happens inside one call, so the saving state is cleared in a single place before
    // any message or reload.
    setSaving(true);
    const bool written = write(*zeroShift, *so2, *no, *maximum);
    setSaving(false);
    if (!written) {
        prompter().error(windowTitle(), Text("TxtMsg_065"));
        return;
    }
    // A disabled button sends no clicks, so no second save can start from it while the window
    // reloads.
    OKButton->setEnabled(false);
    modulewindow::ReloadWindow(QStringLiteral("frmZuveVodav"));
    OKButton->setEnabled(true);
    accept();
}

bool diaTypMulti::write(std::uint8_t zeroShift, int so2, int no, int maximum) {
    const int ch = channel();
    // Channel 6 gives 0 and channel 7 gives 1; another channel would address wrong bytes. The
    // index is the byte of the zero shift in its cell, and twice the index is the first byte of a
    // two-byte correction, so channel 7 has its corrections from byte 2 on.
    const int index = ch - multi::FirstToxChannel;
    // The result is kept aside and tested only after the window has been updated, so the zero
    // shift shown is right after a failed write as well.
    const bool shiftKept = gastype::WriteZeroShift(ch, multi::ZeroShiftCell, index, zeroShift);
    // The window shows the zero shift as the module now holds it.
    const auto& kept = moduleState().ChannelZeroShifts[std::size_t(ch)];
    modulewindow::SetControlText(modulewindow::WindowNamed(QStringLiteral("frmZuveVodav")),
                                 modulewindow::ElementName("Text4", ch),
                                 kept ? QString::number(*kept) : "---");
    // Evaluated from left to right and ended by the first failure: SO2, NO, then the decimal
    // point. Values already written stay in the module, but the final store is not reached.
    if (!shiftKept || !gastype::WriteCorrection(multi::So2Cell, 2 * index, so2) ||
        !gastype::WriteCorrection(multi::NoCell, 2 * index, no) ||
        !gastype::WriteDecimalCode(ch, gastype::DecimalCode(decimalOption()), true))
        return false;
    // With no gas chosen the channel keeps its type and the save goes on.
    const auto gas = gasOption();
    if (gas && !WriteGasType(gastype::GasCode(*gas), ch))
        return false;
    return gastype::WriteMaximum(ch, maximum) && modulecells::store();
}
