#pragma once

#include "ir/common/IrParameterDialog.h"

#include <cstdint>

// The measurement range of an IR module: fifteen ranges, the one of the step the module holds
// selected; the step is written, stored and read back into IrDeltaPpm and the opener's Text4
// and Text5 (CallerForm).
class diaZakresIR : public IrParameterDialog {
    Q_OBJECT
public:
    explicit diaZakresIR(QWidget* parent = nullptr);

    // True when the module kept the step.
    static bool ZapiszZakresDoEEPROM(std::int32_t step);
    static std::int32_t DeltaPPMWgNrZakresu(int rangeNumber);

protected:
    void onSave() override;

    Options Option1;
};
