#include "modules/base/ModuleDialog.h"

#include "link/DetectionHooks.h"
#include "modules/base/WindowParts.h"

ModuleDialog::ModuleDialog(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setModal(true);
}

void ModuleDialog::setSaving(bool saving) {
    // No close slips in while the menus follow Busy, either way.
    if (saving)
        saving_ = true;
    SetBusyWithMenus(saving);
    saving_ = saving;
}

void ModuleDialog::reject() {
    if (!saving_)
        QDialog::reject();
}
