/*
 * Edits a serial number and stores it in cell 3 as four bytes, lowest first, then reads the cell
 * back to confirm it. The constructor copies the number in from the opener and onSave copies it
 * back, both only when callerServed accepts the opener's name. ZapiszSerial leaves its result in
 * the shared ModuleState, where onSave picks it up after a successful write.
 */
#include "modules/common/frmSerialIR.h"

#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"
#include "modules/common/SerialNumber.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using modulewindow::Named;

namespace {

// Names the opener's control for both directions, so the number goes back to where it came from.
const QString SerialBox = QStringLiteral("Text13");

} // namespace

frmSerialIR::frmSerialIR(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSerialIR"));
    setWindowTitle(QStringLiteral("Numer seryjny sensora"));
    setModal(true);
    Label1 = Named<QLabel>("Label1", this);
    Label1->setText(QStringLiteral("Numer seryjny sensora"));
    Text1 = Named<QLineEdit>("Text1", this);
    Label3 = Named<QLabel>("Label3", this);
    Label3->setText(QStringLiteral("(1...99999999)"));
    auto* entry = new QHBoxLayout;
    entry->addWidget(Text1);
    entry->addWidget(Label3);
    Command2 = Named<QPushButton>("Command2", this);
    Command2->setText(QStringLiteral("Zapisz"));
    Command1 = Named<QPushButton>("Command1", this);
    Command1->setText(QStringLiteral("Anuluj"));
    auto* body = new QVBoxLayout;
    body->addWidget(Label1);
    body->addLayout(entry);
    modulewindow::LayOutDialog(*this, body, Command2, Command1);
    Command2->setDefault(true);

    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("frmSer_001")}},
                                        {"Label1", {Key("frmSer_001")}},
                                        {"Command2", {Key("Txt_Save")}},
                                        {"Command1", {Key("Txt_Cancel")}}});
    if (callerServed())
        Text1->setText(modulewindow::ControlText(modulewindow::CallerWindow(), SerialBox));
    modulewindow::ConnectCommandButton(Command2, [this] { onSave(); });
    connect(Command1, &QPushButton::clicked, this, &frmSerialIR::reject);
}

// Any window that is to exchange its number with this dialog has to be listed here; for others the
// box starts without a copied number, though saving still writes the module.
bool frmSerialIR::callerServed() const {
    const QString& caller = dialogOpener().CallerFormName;
    return caller == u"frmDodeRiri" || caller == u"frmRuveRaza" || caller == u"frmRizuZA2ch_lumen";
}

bool frmSerialIR::ZapiszSerial(const QString& text) {
    const auto number = serialnumber::Parse(text);
    if (!number) {
        prompter().warning(modulewindow::Text("TxtMsg_135") + u' ' + text, modulewindow::Text("TxtMsg_134"));
        return false;
    }
    const std::uint32_t n = *number;
    // Splits the number to base 256: 12345678 gives 78, 97, 188, 0. The last part needs no
    // remainder, since 99999999 / 16777216 is 5.
    const std::uint8_t parts[4] = {std::uint8_t(n % 256), std::uint8_t((n / 256) % 256),
                                   std::uint8_t((n / 65536) % 256), std::uint8_t(n / 16777216)};
    ModuleState& m = moduleState();
    for (std::uint8_t k = 0; k < 4; ++k)
        if (!modulecells::writeByte(3, k, parts[k])) {
            // Earlier bytes may already be in the cell, so the state shows no number rather than
            // the previous one.
            m.DeviceSerialText = QStringLiteral("---");
            return false;
        }
    const auto cell = modulecells::read(3);
    // The unsigned factors matter: a top byte of 128 or more times 16777216 would overflow a
    // signed int.
    m.DeviceSerialText = cell ? serialnumber::Text((*cell)[0] + 256u * (*cell)[1] + 65536u * (*cell)[2] +
                                                   16777216u * (*cell)[3])
                              : QStringLiteral("---");
    // An unanswered read left "---" in the state, which matches no number, so it fails here as
    // well.
    return serialnumber::Text(n) == m.DeviceSerialText;
}

void frmSerialIR::onSave() {
    if (!ZapiszSerial(Text1->text())) {
        prompter().error(windowTitle(), sequences::UnansweredText(modulewindow::Text("TxtMsg_006")));
        return;
    }
    const QString& serial = moduleState().DeviceSerialText;
    Text1->setText(serial);
    if (callerServed())
        modulewindow::SetControlText(modulewindow::CallerWindow(), SerialBox, serial);
    // Shown after the number has been handed back and before the dialog closes.
    prompter().message(Prompter::Icon::None, windowTitle(), modulewindow::Text("TxtMsg_066"),
                       Prompter::Buttons::Ok);
    accept();
}
