/*
 * Lets the user edit the serial number shown by the window that opened the dialog, writes it to
 * the module and hands the digits read back to that same window. The constructor fills the box
 * through openerControl, and Command2 runs onSave, which calls WriteSerialNumber. The result
 * travels between the two through the shared ModuleState, so onSave may use DeviceSerialText only
 * after the write has succeeded.
 */
#include "modules/common/diaSerial.h"

#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"
#include "modules/common/SerialNumber.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using modulewindow::Named;

diaSerial::diaSerial(QWidget* parent) : ModuleDialog(QStringLiteral("diaSerial"), parent) {
    setWindowTitle(QStringLiteral("Numer seryjny sensora"));
    Frame1 = Named<QGroupBox>(QStringLiteral("Frame1"), this);
    Frame1->setTitle(QStringLiteral("Numer seryjny sensora"));
    Text1 = Named<QLineEdit>(QStringLiteral("Text1"), Frame1);
    Label3 = Named<QLabel>(QStringLiteral("Label3"), Frame1);
    Label3->setText(QStringLiteral("(1...99999999)"));
    auto* entry = new QHBoxLayout(Frame1);
    entry->addWidget(Text1);
    entry->addWidget(Label3);
    Command2 = Named<QPushButton>(QStringLiteral("Command2"), this);
    Command2->setText(QStringLiteral("Zapisz"));
    Command1 = Named<QPushButton>(QStringLiteral("Command1"), this);
    Command1->setText(QStringLiteral("Anuluj"));
    auto* body = new QVBoxLayout;
    body->addWidget(Frame1);
    modulewindow::LayOutDialog(*this, body, Command2, Command1);

    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("TxtMsg_062")}},
                                        {"Frame1", {Key("TxtMsg_062")}},
                                        {"Command2", {Key("Txt_Save")}},
                                        {"Command1", {Key("Txt_Close")}}});
    Text1->setText(modulewindow::ControlText(modulewindow::CallerWindow(), openerControl()));
    modulewindow::ConnectCommandButton(Command2, [this] { onSave(); });
}

QString diaSerial::openerControl() const {
    // The opener is told apart by its name alone: one window keeps the number in lblSerial, and
    // any other opener is taken to keep it in Text13.
    return dialogOpener().CallerFormName == u"frmOrvixCPU_3" ? QStringLiteral("lblSerial")
                                                             : QStringLiteral("Text13");
}

bool diaSerial::WriteSerialNumber(const QString& text) {
    const auto number = serialnumber::Parse(text);
    if (!number) {
        prompter().warning(modulewindow::Text("TxtMsg_008") + u' ' + text, modulewindow::Text("TxtMsg_007"));
        return false;
    }
    // Only the device write runs with the flag set. It is cleared before the comparison, so a
    // failed read-back leaves it cleared too.
    setSaving(true);
    ModuleState& m = moduleState();
    m.DeviceSerialText = serialnumber::Write(*number);
    setSaving(false);
    // Compared as text: anything other than the formatted digits of the number asked for counts as
    // failure, yet stays in DeviceSerialText.
    return serialnumber::Text(*number) == m.DeviceSerialText;
}

void diaSerial::onSave() {
    if (!WriteSerialNumber(Text1->text())) {
        prompter().error(windowTitle(), sequences::UnansweredText(modulewindow::Text("TxtMsg_006")));
        return;
    }
    // The state equals the formatted number here, so the box and the opener get the digits as read
    // back, not as typed.
    const QString& serial = moduleState().DeviceSerialText;
    Text1->setText(serial);
    modulewindow::SetControlText(modulewindow::CallerWindow(), openerControl(), serial);
    accept();
}
