/*
 * Edits the decimal code of the selected channel, which is byte 3 of its descriptor cell. Reload
 * reads the cell and checks the matching option, and onSave turns the checked option back into a
 * code and writes it. Both take the channel from ModuleState when they run, so the dialog keeps no
 * channel of its own and SelectedChannel has to stay the same while it is open.
 */
#include "modules/common/diaChannelParam.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"
#include "modules/common/GasTypeChoices.h"
#include "modules/common/SensorTypeDevice.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

diaChannelParam::diaChannelParam(QWidget* parent) : ModuleDialog(QStringLiteral("diaChannelParam"), parent) {
    setWindowTitle(QStringLiteral("Channel parameters"));
    auto* frame = modulewindow::Group("Frame1", "DP", this);
    decimalGroup_ = modulewindow::DecimalPointOptions(this, frame, "Option1");
    OKButton = modulewindow::Button(QStringLiteral("OKButton"), QStringLiteral("Save"), this);
    cmdDefault = modulewindow::Button(QStringLiteral("cmdDefault"), QStringLiteral("Defaults"), this);
    cmdReload = modulewindow::Button(QStringLiteral("cmdReload"), QStringLiteral("Reload"), this);
    CancelButton = modulewindow::Button(QStringLiteral("CancelButton"), QStringLiteral("Close"), this);
    auto* body = new QHBoxLayout;
    body->addWidget(frame);
    auto* side = new QVBoxLayout;
    side->addWidget(cmdDefault);
    side->addWidget(cmdReload);
    side->addStretch();
    body->addLayout(side);
    modulewindow::LayOutDialog(*this, body, OKButton, CancelButton);
    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("TxtChPa_001")}},
                                        {"OKButton", {Key("Txt_Save")}},
                                        {"cmdDefault", {Key("Txt_Default")}},
                                        {"cmdReload", {Key("Txt_Refresh")}},
                                        {"CancelButton", {Key("Txt_Close")}}});
    modulewindow::ConnectCommandButton(OKButton, [this] { onSave(); });
    connect(cmdDefault, &QPushButton::clicked, this, [] { modMain::ShowNotImplemented(); });
    modulewindow::ConnectCommandButton(cmdReload, [this] { Reload(); });
    // Comes last because it needs the option group, and it gives the dialog its first selection.
    Reload();
}

void diaChannelParam::Reload() {
    const int channel = moduleState().SelectedChannel;
    // Declared outside the block so that the result outlives the sequence, which covers just the
    // read.
    std::optional<modulecells::CellData> descriptor;
    {
        const sequences::WindowSequence reload;
        descriptor = modulecells::read(channelblock::cellOf(channel, channelblock::Descriptor));
    }
    // A code the choices do not offer, or one not read, checks none.
    modulewindow::CheckOption(decimalGroup_,
                              descriptor ? gastype::DecimalOption((*descriptor)[3]) : std::nullopt);
}

void diaChannelParam::onSave() {
    // With nothing checked the empty choice is passed on as it is, and DecimalCode settles which
    // byte is written; the save is not refused.
    const std::uint8_t code = gastype::DecimalCode(modulewindow::CheckedOption(decimalGroup_));
    setSaving(true);
    // This one call writes, stores and reads back, so no separate store command follows, unlike in
    // the averaging-times dialog.
    const bool kept = sensortype::WriteDecimals(moduleState().SelectedChannel, code);
    setSaving(false);
    // On failure the dialog stays open with the choice still checked, so the user can press Save
    // again.
    if (!kept) {
        prompter().error(windowTitle(), sequences::UnansweredText(modulewindow::Text("TxtMsg_006")));
        return;
    }
    accept();
}
