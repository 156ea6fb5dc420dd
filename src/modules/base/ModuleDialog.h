#pragma once

#include <QDialog>

// A dialog that writes to the module: Busy, with the main window's menus, while a save waits for
// the module, and no close meanwhile. A save is a click's action, so a window sequence: no poll
// starts inside it.
class ModuleDialog : public QDialog {
    Q_OBJECT
protected:
    ModuleDialog(const QString& name, QWidget* parent);

    void setSaving(bool saving);
    bool saving() const { return saving_; }
    void reject() override;

private:
    bool saving_ = false;
};
