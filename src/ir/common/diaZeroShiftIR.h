#pragma once

#include "ir/common/IrParameterDialog.h"

#include <cstdint>

class QLabel;
class QLineEdit;

// The zero shift (cell 60) and the zero gas (cell 264) of an IR module, both checked before
// either is written, then written without a store command and read back into IrZeroShift and
// IrZeroGas and the opener's txtZeroShift, Label16 and txtZeroGas (CallerForm). The zero gas is
// kept in result units by older firmware and in ppm by newer.
class diaZeroShiftIR : public IrParameterDialog {
    Q_OBJECT
public:
    explicit diaZeroShiftIR(QWidget* parent = nullptr);

    // Each true when the module kept the value.
    static bool ZapiszZeroShiftDoEEPROM(std::int32_t value);
    static bool ZapiszZeroGasDoEEPROM(std::int32_t value);

protected:
    void onSave() override;

    QLineEdit* Text1; // zero shift
    QLineEdit* Text2; // zero gas
    QLabel* Label4;   // the zero gas's range
    QLabel* Label2;   // the zero shift's range
};
