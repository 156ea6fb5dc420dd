#pragma once

#include "modules/common/AveragingContract.h"

#include "modules/base/ModuleDialog.h"

#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The module's internal averaging times, and on the generation III CPU their rounders: rows and
// lists by the window that opened it (CallerFormName), each value written with read-back, one
// store command after all, and the new times handed back into the opener.
class diaAVRTime : public ModuleDialog {
    Q_OBJECT
public:
    explicit diaAVRTime(QWidget* parent = nullptr);

    // Byte 0 (time) or 1 (rounder) of the channel's +12, read back into AvrTimes or AvrRounders;
    // true when the module kept the value.
    static bool ZapiszAVRTimeDoEEPROM(std::uint8_t value, int channel);
    static bool ZapiszAVRRounderDoEEPROM(std::uint8_t value, int channel);

    static constexpr int RowCount = 10;

private:
    void fillRows();
    void onSave();
    bool writeRows();
    void handBack();

    avrtime::Contract contract_;
    QGroupBox* Frame1;
    QGroupBox* frmRounder;
    std::array<QLabel*, RowCount> Label1{};
    std::array<QComboBox*, RowCount> Combo1{};
    std::array<QComboBox*, RowCount> Combo2{};
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
