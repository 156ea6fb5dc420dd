#include "modules/WindowParts.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "link/DetectionHooks.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace modulewindow {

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
    coreState().Busy = busy;
    callHook(detectionHooks().refreshMenus, true);
}

QString Text(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

} // namespace modulewindow
