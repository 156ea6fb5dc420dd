#pragma once

#include "ir/common/IrParameterDialog.h"

#include <array>
#include <cstdint>

class QPushButton;

// The measured gas of the newer IR module: seven gases and a button for none, each asked
// before it is written, stored and read back into the window's settings and its Text6.
class frmTypIR : public IrParameterDialog {
    Q_OBJECT
public:
    explicit frmTypIR(QWidget* parent = nullptr);

    static constexpr std::array<std::uint8_t, 7> GasCodes{4, 5, 6, 7, 8, 32, 33};

    // True when the module kept the code.
    static bool ZapiszTypGazuDoEEPROM(std::uint8_t code);

private:
    void onSave() override;
    void onNoGas();
    // The error box when the module did not keep the code.
    bool writeOrSayWhy(std::uint8_t code);

    Options Option1; // by position in GasCodes
    QPushButton* Command1;
};
