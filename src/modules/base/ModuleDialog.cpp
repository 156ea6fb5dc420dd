#include "modules/base/ModuleDialog.h"

#include "link/DetectionHooks.h"
#include "modules/base/WindowParts.h"

ModuleDialog::ModuleDialog(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setModal(true);
}

void ModuleDialog::setSaving(bool saving) {
    saving_ = saving;
    SetBusyWithMenus(saving);
}

void ModuleDialog::reject() {
    if (!saving_)
        QDialog::reject();
}
