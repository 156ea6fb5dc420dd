/*
 * Builds the Kelda about box in the constructor: the picture beside the addresses, and below them
 * the version line, the model and the close button. The edition is fixed here, so the picture and
 * web address are asked for as Kelda's, and just the title is read from appState(). The inner
 * layouts are filled first and then joined to the dialog's own layout, which makes the dialog the
 * parent of their widgets.
 */
#include "core/frmAboutKelda.h"

#include "core/AboutBoxes.h"
#include "core/AboutLayout.h"
#include "core/AppState.h"
#include "core/EditionPicture.h"
#include "core/Fonts.h"
#include "core/LinkLabel.h"
#include "core/Links.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAboutKelda::frmAboutKelda(QWidget* parent) : QDialog(parent) {
    using namespace AboutLayout;
    setObjectName(QStringLiteral("frmAboutKelda"));
    setWindowTitle(Caption(QStringLiteral("TxtAbt_002"), QStringLiteral("About...")));
    // Used three times: painted into the picture, passed to the mail link and shown as the model's
    // name.
    const QString title = appState().ProgramTitle;

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("picIcon"));
    picture->setPixmap(modMain::PaintEditionPicture(modMain::EditionPicture::Kelda, title));

    auto* addresses = new QGridLayout;
    auto* visit =
        new QLabel(Caption(QStringLiteral("TxtAbt_004"), QStringLiteral("Please visit our WEB site:")));
    // Label5, lblWEB, lblModule and Label2_0 are also the names in frmAbout, so a search by object
    // name works on either box.
    visit->setObjectName(QStringLiteral("Label5"));
    auto* web = new LinkLabel;
    web->setObjectName(QStringLiteral("lblWEB"));
    const QString site = modMain::EditionWebAddress(QStringLiteral("kelda"));
    web->setLink(site, modMain::WebLink(site));
    auto* mailCaption = new QLabel(QStringLiteral("Email:"));
    mailCaption->setObjectName(QStringLiteral("Label1"));
    auto* mail = new LinkLabel;
    mail->setObjectName(QStringLiteral("lblMail"));
    const QString mailAddress = modMain::KeldaMailAddress();
    mail->setLink(mailAddress, modMain::MailLink(mailAddress, title));
    // The web caption and link span both columns; the mail caption and link share the third row,
    // one column each.
    addresses->addWidget(visit, 0, 0, 1, 2);
    addresses->addWidget(web, 1, 0, 1, 2);
    addresses->addWidget(mailCaption, 2, 0);
    addresses->addWidget(mail, 2, 1);
    // The second column takes the spare width, so the mail link starts right beside its caption.
    addresses->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    // Aligned to the top, the picture stays level with the first address line when the addresses
    // need more height.
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(addresses, 1);

    auto* frame = new QGroupBox;
    auto* models = new QVBoxLayout(frame);
    auto* heading =
        new QLabel(Caption(QStringLiteral("TxtAbt_003"), QStringLiteral("Operates with following modules:")));
    heading->setObjectName(QStringLiteral("lblModule"));
    auto* model = new QLabel(title);
    model->setObjectName(QStringLiteral("Label2_0"));
    models->addWidget(heading);
    models->addWidget(model);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(VersionLabel());
    layout->addWidget(frame);
    layout->addWidget(CloseButton(this), 0, Qt::AlignRight);

    modMain::UseProgramTextFont(*this);
    FixSize(this, 6885, 4935);
}
