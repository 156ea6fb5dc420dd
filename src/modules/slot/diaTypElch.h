#pragma once

#include "modules/common/GasTypeDialog.h"

#include <cstdint>

// The settings of a toxic-gas channel of the electrochemical module: maximum, zero shift, gas,
// unit and decimal point, each written with read-back after every input was checked, then the
// store command and the window's reload. The dialog stays open after a save.
class diaTypElch : public GasTypeDialog {
    Q_OBJECT
public:
    explicit diaTypElch(QWidget* parent = nullptr);

    // Descriptor byte 0, store, read back into ChannelTypes; the open module windows show the gas
    // read back. True when it came back.
    static bool ZapiszTypGazuDoEEPROM(std::uint8_t type, int channel);

private:
    void onSave();
};

namespace gastype {
// Every open electrochemical or multi-sensor window shows the channel's gas as it was read back.
void ShowGasInOpenWindows(int channel);
} // namespace gastype
