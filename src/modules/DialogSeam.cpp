#include "modules/DialogSeam.h"

#include "core/DialogOpener.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace modulewindow {

DialogRunner& dialogRunner() {
    static DialogRunner runner;
    return runner;
}

int RunDialog(QDialog& dialog) {
    if (const DialogRunner& runner = dialogRunner())
        return runner(dialog);
    return dialog.exec();
}

QWidget* CallerWindow() {
    const QString& name = dialogOpener().CallerFormName;
    if (name.isEmpty())
        return nullptr;
    // A window closed a moment ago may still wait for its deletion beside a new one.
    QWidget* hidden = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != name)
            continue;
        if (w->isVisible())
            return w;
        hidden = w;
    }
    return hidden;
}

} // namespace modulewindow
