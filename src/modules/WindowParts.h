#pragma once

#include <QString>
#include <QWidget>

class QDialog;
class QLayout;
class QPushButton;

// Small pieces the module windows and their dialogs are built from.
namespace modulewindow {

// A control of the given object name (the name tests and dialogs find it by).
template <typename Widget> Widget* Named(const QString& name, QWidget* parent) {
    auto* w = new Widget(parent);
    w->setObjectName(name);
    return w;
}

// A dialog's body above its buttons: save is the default button, close rejects the dialog.
void LayOutDialog(QDialog& dialog, QLayout* body, QPushButton* save, QPushButton* close);

// Busy for a dialog's writes, with the main window's menus refreshed.
void SetBusy(bool busy);

// The dictionary text of a key.
QString Text(const char* key);

} // namespace modulewindow
