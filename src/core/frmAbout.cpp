/*
 * Builds the whole about box in the constructor from the Edition and ProgramTitle held in
 * appState(), so the edition must be chosen before the box is made. The three pictures and five
 * model labels are created for every edition, and those that do not apply are hidden; the object
 * names are therefore the same in each edition. Widgets are made without a parent and pass to the
 * dialog or the group box when they are added to a layout.
 */
#include "core/frmAbout.h"

#include "core/AboutBoxes.h"
#include "core/AboutLayout.h"
#include "core/AppState.h"
#include "core/EditionPicture.h"
#include "core/Fonts.h"
#include "core/LinkLabel.h"
#include "core/Links.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    using namespace AboutLayout;
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(Caption(QStringLiteral("TxtAbt_002"), QStringLiteral("About...")));
    // Edition and title are copied here; a later change in appState() does not reach a box already
    // built.
    const QString edition = appState().Edition;
    const QString title = appState().ProgramTitle;
    auto* layout = new QVBoxLayout(this);

    // One of the three edition pictures is shown.
    const int shown = edition == u"harlund" ? 2 : edition == u"bralvent" ? 1 : 0;
    // The index ties three things together: the choice of the shown picture, these titles and the
    // values of modMain::EditionPicture, to which i is cast below. Reordering one means reordering
    // the others.
    const QString pictureTitles[3] = {title, QStringLiteral("Bralvent"), QStringLiteral("Harlund")};
    for (int i = 0; i < 3; ++i) {
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("picTitle%1").arg(i));
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(modMain::PaintEditionPicture(modMain::EditionPicture(i), pictureTitles[i]));
        picture->setVisible(i == shown);
        layout->addWidget(picture);
    }

    auto* visit =
        new QLabel(Caption(QStringLiteral("TxtAbt_004"), QStringLiteral("Please visit our WEB site:")));
    visit->setObjectName(QStringLiteral("Label5"));
    visit->setAlignment(Qt::AlignCenter);
    layout->addWidget(visit);
    auto* web = new LinkLabel;
    web->setObjectName(QStringLiteral("lblWEB"));
    web->setAlignment(Qt::AlignCenter);
    const QString address = modMain::EditionWebAddress(edition);
    web->setLink(address, modMain::WebLink(address));
    layout->addWidget(web);

    layout->addWidget(VersionLabel());

    auto* frame = new QGroupBox;
    auto* models = new QVBoxLayout(frame);
    auto* heading =
        new QLabel(Caption(QStringLiteral("TxtAbt_003"), QStringLiteral("Operates with following modules:")));
    heading->setObjectName(QStringLiteral("lblModule"));
    models->addWidget(heading);
    // These two editions list just the first label, the bare title: "Harlund OLS" stands alone,
    // while Bralvent shows "Bralvent CGM", "Bralvent CGM Mini" and so on. A hidden label takes no
    // room in the layout.
    const bool singleModel = edition == u"harlund" || edition == u"fluvan";
    const QString modelNames[5] = {title, title + QStringLiteral(" Mini"), title + QStringLiteral(" RS485"),
                                   title + QStringLiteral(" LAN"),
                                   QStringLiteral("Stand-alone analogue-output module")};
    for (int i = 0; i < 5; ++i) {
        auto* model = new QLabel(modelNames[i]);
        model->setObjectName(QStringLiteral("Label2_%1").arg(i));
        model->setVisible(!singleModel || i == 0);
        models->addWidget(model);
    }
    layout->addWidget(frame);
    layout->addWidget(CloseButton(this), 0, Qt::AlignRight);

    modMain::UseProgramTextFont(*this);
    FixSize(this, 5055, 5085);
}
