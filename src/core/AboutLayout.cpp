/*
 * Builds the parts that about boxes have in common: captions with a fallback, the version line,
 * the close button and a fixed window size. The label and button come back without a parent, so
 * the dialog has to place them in its layout, and do so before fixing the size.
 */
#include "core/AboutLayout.h"

#include "core/AboutBoxes.h"
#include "core/AppState.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace AboutLayout {

QString Caption(const QString& key, const QString& design) {
    const QString text = modMain::DictText(key);
    return text.isEmpty() ? design : text;
}

QLabel* VersionLabel() {
    auto* label = new QLabel(modMain::ProgramTitleWithVersion());
    label->setObjectName(QStringLiteral("Label3"));
    label->setAlignment(Qt::AlignCenter);
    // A fresh QFont starts from the application's default font, so only the weight differs from
    // it.
    QFont font;
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    label->setPalette(palette);
    return label;
}

QPushButton* CloseButton(QDialog* dialog) {
    auto* button = new QPushButton(Caption(QStringLiteral("Txt_Close"), QStringLiteral("Close")));
    button->setObjectName(QStringLiteral("OKButton"));
    button->setDefault(true);
    // A dialog's Escape key rejects it: the button is also the cancel button.
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    return button;
}

void FixSize(QDialog* dialog, int widthTwips, int heightTwips) {
    constexpr int TwipsPerPixel = 15;
    // Adding 7 before dividing by 15 rounds to the nearest pixel: 4000 twips give 4007 / 15 = 267.
    const QSize design((widthTwips + TwipsPerPixel / 2) / TwipsPerPixel,
                       (heightTwips + TwipsPerPixel / 2) / TwipsPerPixel);
    // Takes the larger of design and size hint in each direction, so longer texts are not cut off.
    dialog->setFixedSize(design.expandedTo(dialog->sizeHint()));
    // Changing window flags hides a widget that is already shown, so call this before showing the
    // dialog.
    dialog->setWindowFlags(dialog->windowFlags() &
                           ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
}

} // namespace AboutLayout
