/*
 * Offers four thermocouple types and writes the chosen one to the device. The opener calls Present
 * to mark the current type, and OKButton runs onSave, which closes the dialog only when
 * WriteThermocouple reports success. The position of an option in the list is its type code, so
 * the order of the captions must not change.
 */
#include "modules/common/frmTypTermopary.h"

#include "core/Prompter.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"
#include "modules/common/SensorTypeDevice.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

frmTypTermopary::frmTypTermopary(QWidget* parent) : ModuleDialog(QStringLiteral("frmTypTermopary"), parent) {
    setWindowTitle(QStringLiteral("Thermocouple type"));
    auto* frame = modulewindow::Group("Frame1", "Thermocouple", this);
    typeGroup_ = modulewindow::Options(
        this, frame, "Option1",
        {"K type (Ni-CrNi)", "E type (NiCr-Ni)", "S type (PtRh-Pt)", "J type (Fe-CuNi)"});
    OKButton = modulewindow::Button(QStringLiteral("OKButton"), QStringLiteral("Save"), this);
    CancelButton = modulewindow::Button(QStringLiteral("CancelButton"), QStringLiteral("Cancel"), this);
    auto* body = new QVBoxLayout;
    body->addWidget(frame);
    modulewindow::LayOutDialog(*this, body, OKButton, CancelButton);
    modulewindow::ConnectCommandButton(OKButton, [this] { onSave(); });
}

void frmTypTermopary::Present(std::uint8_t subType) {
    // A code above 3 has no option, so nothing is marked instead of a wrong type.
    modulewindow::CheckOption(typeGroup_, subType <= 3 ? std::optional<int>(subType) : std::nullopt);
}

void frmTypTermopary::onSave() {
    // With no option marked, 0 is sent, the code of the first one.
    const std::uint8_t type = std::uint8_t(modulewindow::CheckedOption(typeGroup_).value_or(0));
    setSaving(true);
    const bool kept = sensortype::WriteThermocouple(type);
    setSaving(false);
    if (!kept) {
        prompter().error(windowTitle(), sequences::UnansweredText(modulewindow::Text("TxtMsg_006")));
        // The dialog stays open with the choice kept, so saving can be repeated.
        return;
    }
    accept();
}
