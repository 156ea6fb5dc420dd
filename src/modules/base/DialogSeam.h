#pragma once

#include "core/DialogOpener.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QDialog;

// How module windows open their dialogs and how a dialog finds who opened it. Tests replace the
// runner to drive a dialog by script instead of waiting for a user.
namespace modulewindow {

// Shows the dialog modally and returns its result; an empty runner means QDialog::exec().
using DialogRunner = std::function<int(QDialog&)>;
DialogRunner& dialogRunner();
int RunDialog(QDialog& dialog);

// A dialog's button whose click sends commands: the action runs now when no window sequence runs,
// else once the running one has ended, the button greyed meanwhile (a second click is not queued).
void ConnectCommandButton(QAbstractButton* button, std::function<void()> action);

// A shared dialog that hands its result to the window named CallerFormName, shown for `opener`.
template <typename Dialog> int RunDialogNamingOpener(QWidget& opener) {
    dialogOpener().CallerFormName = opener.objectName();
    Dialog dialog(&opener);
    return RunDialog(dialog);
}

// A shared dialog that reads and writes the controls of `opener` (CallerForm), shown for it;
// CallerForm is set back to nothing afterwards unless the opener leaves it set.
enum class AfterDialog { ClearOpener, KeepOpener };
template <typename Dialog> int RunDialogWithOpener(QWidget& opener, AfterDialog after) {
    dialogOpener().CallerForm = &opener;
    int result = 0;
    {
        Dialog dialog(&opener);
        result = RunDialog(dialog);
    }
    if (after == AfterDialog::ClearOpener)
        dialogOpener().CallerForm = nullptr;
    return result;
}

// The top-level window of that name (the shown one when a closed one still waits for its
// deletion), or nullptr.
QWidget* WindowNamed(const QString& name);
// The window named dialogOpener().CallerFormName.
QWidget* CallerWindow();

// Runs the Reload of the window of that name, or of the caller window (CallerFormName); nothing
// when the window is not open.
void ReloadWindow(const QString& name);
void ReloadCaller();

// The text or caption of a window's control by name (text box, label, button); empty when the
// window or the control is not there.
QString ControlText(const QWidget* window, const QString& control);
// Sets it; nothing when the window or the control is not there.
void SetControlText(QWidget* window, const QString& control, const QString& text);

// Shows a device window as the window sessions show them: modal through the runner, or modeless
// while the frame log is open. The window is deleted when it closes.
void ShowDeviceWindow(QDialog* window);

} // namespace modulewindow
