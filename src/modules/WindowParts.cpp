/*
 * Supplies the named widgets and the button row that module windows share, and ties the Busy flag
 * to the menus.
 */
#include "modules/WindowParts.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "link/DetectionHooks.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace modulewindow {

QLabel* Label(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = Named<QLabel>(name, parent);
    l->setText(caption);
    return l;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = Named<QPushButton>(name, parent);
    b->setText(caption);
    return b;
}

QGroupBox* Group(const char* name, const char* title, QWidget* parent) {
    auto* g = Named<QGroupBox>(QString::fromLatin1(name), parent);
    // The title is read as UTF-8, so it may hold letters outside Latin-1; the name may not.
    g->setTitle(QString::fromUtf8(title));
    return g;
}

QLineEdit* Box(const QString& name, QWidget* parent, const char* widest, bool readOnly) {
    auto* edit = Named<QLineEdit>(name, parent);
    edit->setReadOnly(readOnly);
    edit->setAlignment(Qt::AlignRight);
    // Measured once, in the font the box has now, plus 12 pixels. A later font change does not
    // adjust the width.
    const int width = edit->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + 12;
    edit->setFixedWidth(width);
    if (readOnly)
        edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// Only the close button is connected here; what save does is up to the dialog. The fixed size
// constraint makes the dialog follow its contents.
void LayOutDialog(QDialog& dialog, QLayout* body, QPushButton* save, QPushButton* close) {
    save->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(body);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SetBusy(bool busy) {
    // Set before the hook runs, so that the refresh sees the new value.
    coreState().Busy = busy;
    callHook(detectionHooks().refreshMenus, true);
}

QString Text(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

} // namespace modulewindow
