/*
 * Runs dialogs through a replaceable function and finds top-level windows by object name.
 */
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
    return WindowNamed(dialogOpener().CallerFormName);
}

QWidget* WindowNamed(const QString& name) {
    // Unnamed widgets have an empty object name and would otherwise match.
    if (name.isEmpty())
        return nullptr;
    QWidget* hidden = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != name)
            continue;
        if (w->isVisible())
            return w;
        // Kept as a fallback while the search goes on for a visible window.
        hidden = w;
    }
    return hidden;
}

} // namespace modulewindow
