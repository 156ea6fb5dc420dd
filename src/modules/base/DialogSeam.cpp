/*
 * Gives module windows one way to run dialogs, queue button commands and reach each other by
 * object name. Modal dialogs pass through a replaceable runner, and a scope object marks them as
 * modal for as long as they run. A dialog finds its caller through the name kept in the shared
 * opener state, so that name must be set before the dialog looks it up.
 */
#include "modules/base/DialogSeam.h"

#include "core/DialogOpener.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace modulewindow {

DialogRunner& dialogRunner() {
    // One runner for the whole program, handed out by reference so that assigning to the result
    // replaces it.
    static DialogRunner runner;
    return runner;
}

int RunDialog(QDialog& dialog) {
    // A dialog shown by a running sequence suspends it: the dialog's own work does not wait.
    const sequences::ModalScope modal;
    if (const DialogRunner& runner = dialogRunner())
        return runner(dialog);
    return dialog.exec();
}

void ConnectCommandButton(QAbstractButton* button, std::function<void()> action) {
    // The button is also the context object, so the connection ends with it. The tag's characters
    // live only until the call returns.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, action = std::move(action)] {
        sequences::RunUserAction(button->window(), button->objectName().toLatin1().constData(), action,
                                 sequences::GreyWhileWaiting(button));
    });
}

void ShowDeviceWindow(QDialog* window) {
    // The window deletes itself, so it must come from new, and after the modal branch the pointer
    // must not be used again.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (modMain::GetShowMode() == 1)
        RunDialog(*window);
    else
        window->show();
}

QWidget* CallerWindow() {
    return WindowNamed(dialogOpener().CallerFormName);
}

QWidget* WindowNamed(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    // A hidden match is only remembered while the search goes on, since a visible window of the
    // same name takes precedence.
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

void ReloadWindow(const QString& name) {
    // Reload is looked up by name at run time, so it must be a slot or an invokable method of the
    // window.
    if (QWidget* window = WindowNamed(name))
        QMetaObject::invokeMethod(window, "Reload");
}

void ReloadCaller() {
    ReloadWindow(dialogOpener().CallerFormName);
}

QString ControlText(const QWidget* window, const QString& control) {
    const QWidget* w = window ? window->findChild<QWidget*>(control) : nullptr;
    // The cast gives null for a null widget, so a missing window or control falls through to the
    // empty text.
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return {};
}

void SetControlText(QWidget* window, const QString& control, const QString& text) {
    QWidget* w = window ? window->findChild<QWidget*>(control) : nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
}

} // namespace modulewindow
