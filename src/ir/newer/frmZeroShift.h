#pragma once

#include "ir/common/diaZeroShiftIR.h"

#include <cstdint>

// The newer IR window's zero shift and zero gas: the older dialog's body, with the zero gas
// kept by protocol level (see NewerIrZeroGas.h), one error box for any bad entry, and what is
// read back kept in the window's settings, unread ones as nothing so they are never written back.
class frmZeroShift : public diaZeroShiftIR {
    Q_OBJECT
public:
    explicit frmZeroShift(QWidget* parent = nullptr);

    // Written without a store, read back into the settings and the opener's boxes; true when the
    // module kept the value.
    static bool ZapiszZeroShiftDoEEPROM(std::int32_t value);
    static bool ZapiszZeroGasDoEEPROM(std::int32_t value);

protected:
    void onSave() override;
};
