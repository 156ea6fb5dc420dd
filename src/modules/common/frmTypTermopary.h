#pragma once

#include "modules/base/ModuleDialog.h"

#include <cstdint>

class QButtonGroup;
class QPushButton;

// The thermocouple of the CPU's gas-temperature channel (channel 0): written, stored and read
// back; the opener reloads afterwards.
class frmTypTermopary : public ModuleDialog {
    Q_OBJECT
public:
    explicit frmTypTermopary(QWidget* parent = nullptr);

    // The opener's choice: the channel's sub-type, none for one outside 0..3.
    void Present(std::uint8_t subType);

private:
    void onSave();

    QButtonGroup* typeGroup_ = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
