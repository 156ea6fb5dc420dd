/*
 * Offers a fixed list of gas codes as buttons and writes the chosen one to the IR module. GasCodes
 * links both directions: optionOf goes from a code to its button, and onSave from the checked
 * position back to a code. The gas name read back goes to a window found by name, which is chosen
 * from the module type in the link state.
 */
#include "ir/common/diaTypIR.h"

#include "core/CodeTables.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/engine/IrSettingsWriter.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr std::uint8_t NoGas = 255;
constexpr std::uint8_t Chf3 = 34;

QString windowOfModuleType() {
    return modulekind::isStandAloneIr(linkState().ModuleType) ? QStringLiteral("frmMiniOrvixRizuZA")
                                                              : QStringLiteral("frmRizuZA2ch");
}

} // namespace

diaTypIR::diaTypIR(QWidget* parent)
    : IrParameterDialog(QStringLiteral("diaTypIR"), QStringLiteral("Gas type"), parent) {
    QGroupBox* Frame1 = gasGroup(GasCodes, Option1);
    auto* body = new QVBoxLayout;
    body->addWidget(Frame1);
    layOut(body);
    using modulewindow::Key;
    applyCaptions({{objectName(), {Key("TxtTIR_002")}}, {"Frame1", {Key("TxtTIR_001")}}});

    // The pointer is used without a test, which holds as long as Chf3 stays in GasCodes.
    optionOf(Chf3)->setEnabled(modulekind::isMiniAnalyserSensor(linkState().ModuleType));
    const std::uint8_t gas = deviceStatus().IrGasType;
    Select(Option1, std::nullopt);
    // A gas code from the device status may have no button. The dialog then reports the error and
    // opens with nothing selected.
    if (QRadioButton* option = optionOf(gas))
        option->setChecked(true);
    else
        modMain::ReportError(
            QStringLiteral("LoadForm"),
            {340, objectName(), QStringLiteral("Control array element '%1' doesn't exist").arg(gas)});
}

// Option1 runs parallel to GasCodes, so the index found in one is valid in the other: code 32 is
// at index 5 and gives Option1[5].
QRadioButton* diaTypIR::optionOf(std::uint8_t code) const {
    for (std::size_t i = 0; i < GasCodes.size(); ++i)
        if (GasCodes[i] == code)
            return Option1[i];
    return nullptr;
}

std::optional<std::int32_t> diaTypIR::WriteGasShownIn(const QString& window, std::uint8_t code) {
    const auto readBack = ir::WriteIrSetting(ir::IrSetting::GasType, code);
    modulewindow::SetControlText(modulewindow::WindowNamed(window), QStringLiteral("Text6"),
                                 readBack ? modMain::GetIrGasName(*readBack) : QStringLiteral("---"));
    return readBack;
}

bool diaTypIR::ZapiszTypGazuDoEEPROM(std::uint8_t code) {
    return WriteGasShownIn(windowOfModuleType(), code) == code;
}

void diaTypIR::onSave() {
    const auto checked = CheckedIndex(Option1);
    // With no button checked, NoGas is written, the same code as the last entry of GasCodes.
    const std::uint8_t code = checked ? GasCodes[std::size_t(*checked)] : NoGas;
    bool kept = false;
    {
        // The inner block ends the Saving object before the dialog is accepted or a message is
        // shown.
        Saving saving(*this);
        kept = ZapiszTypGazuDoEEPROM(code);
    }
    if (kept) {
        accept();
        return;
    }
    showError(modulewindow::Text("TxtMsg_006"));
    prompter().message(Prompter::Icon::None, windowTitle(), modulewindow::Text("TxtMsg_060"),
                       Prompter::Buttons::Ok);
}
