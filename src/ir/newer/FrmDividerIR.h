#pragma once

#include "ir/common/diaDividerIR.h"
#include "ir/common/diaZakresIR.h"

// The newer IR window's divider and range dialogs: the older dialogs' bodies and writers, with a
// confirmation before writing, a success box after it and keys of their own.
class FrmDividerIR : public diaDividerIR {
    Q_OBJECT
public:
    explicit FrmDividerIR(QWidget* parent = nullptr);

protected:
    void onSave() override;
};

class frmZakresIR : public diaZakresIR {
    Q_OBJECT
public:
    explicit frmZakresIR(QWidget* parent = nullptr);

protected:
    void onSave() override;
};
