#pragma once

#include "ir/common/IrParameterDialog.h"

#include <cstdint>

// Divider, rounders, decimal point and unit of an IR module, each a frame of buttons selected by
// the value the module holds. Saved in the order divider, rounder, rounder1, unit, decimal
// point, each written, stored and read back into its IR global and the opener (CallerForm);
// the first that the module does not keep stops the rest.
class diaDividerIR : public IrParameterDialog {
    Q_OBJECT
public:
    explicit diaDividerIR(QWidget* parent = nullptr);

    // Each true when the module kept the value; the value read back is shown in the opener's
    // Text7, Text8, Text8a, Text15 or Text11 ("---" when unanswered).
    static bool ZapiszDividerDoEEPROM(std::int32_t value);
    static bool ZapiszRounderDoEEPROM(std::int32_t value);
    static bool ZapiszRounder1DoEEPROM(std::int32_t value);
    // Also turns the opener's grid concentrations from the unit it showed (lblJedn_1) to the
    // unit read back.
    static bool ZapiszUnitDoEEPROM(std::uint8_t unit);
    static bool ZapiszDPDoEEPROM(std::uint8_t decimals);

protected:
    void onSave() override;
    // Divider, rounder, rounder1, unit and decimal point as chosen, stopping at the first the
    // module does not keep; every group must have a choice.
    bool writeChosen();

    Options Option1; // divider
    Options Option2; // rounder
    Options Option3; // decimal point
    Options Option4; // rounder1
    Options Option5; // unit
};
