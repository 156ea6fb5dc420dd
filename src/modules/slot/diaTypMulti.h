#pragma once

#include "modules/common/GasTypeDialog.h"

#include <cstdint>

// The settings of a toxic-gas channel (6 or 7) of the multi-sensor module, in raw whole numbers:
// zero shift, SO2 and NO corrections, decimal point, gas and maximum, each written with read-back
// after every input was checked, then the store command, the window's reload and the close.
class diaTypMulti : public GasTypeDialog {
    Q_OBJECT
public:
    explicit diaTypMulti(QWidget* parent = nullptr);

    // The opener's hand-over; the corrections as read (nullopt: not read).
    void PresentCorrections(std::optional<int> so2, std::optional<int> no);

    // Descriptor byte 0, store, read back into ChannelTypes; the open module windows show the gas
    // read back. True when it came back.
    static bool WriteGasType(std::uint8_t code, int channel);

private:
    void onSave();
    bool write(std::uint8_t zeroShift, int so2, int no, int maximum);

    QLineEdit* Text2 = nullptr; // SO2 correction
    QLineEdit* Text3 = nullptr; // NO correction
};
