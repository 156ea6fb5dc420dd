#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// How module windows open their dialogs and how a dialog finds who opened it. Tests replace the
// runner to drive a dialog by script instead of waiting for a user.
namespace modulewindow {

// Shows the dialog modally and returns its result; an empty runner means QDialog::exec().
using DialogRunner = std::function<int(QDialog&)>;
DialogRunner& dialogRunner();
int RunDialog(QDialog& dialog);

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

} // namespace modulewindow
