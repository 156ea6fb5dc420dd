/*
 * Edits the zero shift and the zero gas together, inside a dialog body shared with the older
 * window. The boxes start from the newer IR settings, and the rules derived from those settings
 * decide how the zero gas is shown, which unit it has and which entries are valid. Saving converts
 * both entries first, then writes each one, keeps the value read back and refreshes the opener's
 * boxes.
 */
#include "ir/newer/frmZeroShift.h"

#include "core/NumberText.h"
#include "core/Prompter.h"
#include "ir/engine/IrModuleSettings.h"
#include "ir/engine/IrParameterRules.h"
#include "ir/engine/IrSettingsWriter.h"
#include "ir/newer/NewerIrSettings.h"
#include "ir/newer/NewerIrZeroGas.h"
#include "modules/base/WindowParts.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using modulewindow::Text;

QString zeroShiftText(std::optional<std::int32_t> value) {
    return value ? QString::number(*value) : QStringLiteral("---");
}

// Derived afresh on each call, so display and check both follow the settings as they are at that
// moment.
ir::NewerZeroGasRules newerZeroGasRules() {
    return ir::NewerZeroGasRulesOf(ir::newerIrSettings());
}

} // namespace

frmZeroShift::frmZeroShift(QWidget* parent) : diaZeroShiftIR(parent) {
    setObjectName(QStringLiteral("frmZeroShift"));
    setWindowTitle(QStringLiteral("ZeroGas & ZeroShift "));
    // One label names the zero shift with its range.
    Label2->hide();
    using modulewindow::Fixed;
    using modulewindow::Key;
    applyCaptions({{objectName(), {Key("frmZS_001")}},
                   {"Frame1", {Key("frmZS_004")}},
                   {"Label5", {Key("frmZS_002"), Fixed(" (0..4000ppm)")}},
                   {"Label1", {Key("frmZS_003")}}});

    const ir::NewerIrSettings& s = ir::newerIrSettings();
    Text1->setText(zeroShiftText(s.zeroShift));
    Text2->setText(ir::NewerZeroGasShown(s.zeroGas, newerZeroGasRules()));
    Label4->setText(ir::NewerZeroGasUnit(newerZeroGasRules()));
}

// Static, so the opener's boxes are reached by name. The shift in ppm is refreshed too, because it
// is computed from the shift and the step.
bool frmZeroShift::ZapiszZeroShiftDoEEPROM(std::int32_t value) {
    ir::NewerIrSettings& s = ir::newerIrSettings();
    s.zeroShift = ir::WriteIrSetting(ir::IrSetting::ZeroShift, value);
    ShowInOpener(QStringLiteral("txtZeroShift"), zeroShiftText(s.zeroShift));
    ShowInOpener(QStringLiteral("Label16"), ir::ZeroShiftPpmText(s.zeroShift, s.deltaPpm));
    // An empty read-back compares unequal to any value, so no answer counts as not kept.
    return s.zeroShift == value;
}

bool frmZeroShift::ZapiszZeroGasDoEEPROM(std::int32_t value) {
    ir::NewerIrSettings& s = ir::newerIrSettings();
    s.zeroGas = ir::WriteIrSetting(ir::IrSetting::ZeroGas, value);
    ShowInOpener(QStringLiteral("txtZeroGas"), ir::NewerZeroGasShown(s.zeroGas, newerZeroGasRules()));
    return s.zeroGas == value;
}

// Both entries are converted before either is written, so a bad zero gas cannot leave the module
// with only a new zero shift. An entry that is no number and one the rules reject end in the same
// error box, with the dialog still open.
void frmZeroShift::onSave() {
    const auto shift = modMain::NumberBoxValue(Text1->text());
    const auto gas = modMain::NumberBoxValue(Text2->text());
    const auto shiftValue = shift ? ir::ZeroShiftToWrite(*shift) : std::nullopt;
    const auto gasValue = gas ? ir::NewerZeroGasToWrite(*gas, newerZeroGasRules()) : std::nullopt;
    if (!shiftValue || !gasValue) {
        prompter().error(Text("TxtMsg_p_097"), Text("TxtMsg_p_096"));
        return;
    }
    {
        Saving saving(*this);
        ZapiszZeroShiftDoEEPROM(*shiftValue);
        ZapiszZeroGasDoEEPROM(*gasValue);
    }
    accept();
}
