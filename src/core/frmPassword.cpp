/*
 * Builds the access-code dialog in code: a masked box above OK and Cancel buttons. OK passes the
 * text to CheckAccessCode, empties the box and closes.
 */
#include "core/frmPassword.h"

#include "core/AccessCodes.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Fonts.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPassword::frmPassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPassword"));
    QString caption = modMain::DictText(QStringLiteral("TxtPas_001"));
    // ServiceMode is read once, here; a later change does not alter the title of a dialog that
    // already exists.
    if (coreState().ServiceMode)
        caption += QStringLiteral(" (FACTORY)");
    setWindowTitle(caption);
    modMain::UseProgramTextFont(*this);

    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("txtPassword"));
    code_->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(code_);
    layout->addWidget(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        // The dialog is accepted whatever the check finds, so an accepted result tells the caller
        // only that OK was pressed.
        frmPasswordLogic::CheckAccessCode(code_->text());
        code_->clear();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
