#pragma once

#include "modules/base/ModuleDialog.h"

class QButtonGroup;
class QPushButton;

// The decimal point of one CPU channel (SelectedChannel): read when the dialog opens and by
// "Reload", written, stored and read back by "Save".
class diaChannelParam : public ModuleDialog {
    Q_OBJECT
public:
    explicit diaChannelParam(QWidget* parent = nullptr);

    void Reload();

private:
    void onSave();

    QButtonGroup* decimalGroup_ = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdReload = nullptr;
    QPushButton* CancelButton = nullptr;
};
