#pragma once

#include <QString>
#include <QWidget>

class QDialog;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

// Small pieces the module windows and their dialogs are built from.
namespace modulewindow {

// A control of the given object name (the name tests and dialogs find it by).
template <typename Widget> Widget* Named(const QString& name, QWidget* parent) {
    auto* w = new Widget(parent);
    w->setObjectName(name);
    return w;
}

// A label, button or group of the given object name and design caption.
QLabel* Label(const QString& name, const QString& caption, QWidget* parent);
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent);
QGroupBox* Group(const char* name, const char* title, QWidget* parent);
// A text box as wide as its longest expected text; a read-only one takes no focus.
QLineEdit* Box(const QString& name, QWidget* parent, const char* widest, bool readOnly = true);

// A dialog's body above its buttons: save is the default button, close rejects the dialog.
void LayOutDialog(QDialog& dialog, QLayout* body, QPushButton* save, QPushButton* close);

// Busy for a dialog's writes, with the main window's menus refreshed.
void SetBusy(bool busy);

// The dictionary text of a key.
QString Text(const char* key);

} // namespace modulewindow
