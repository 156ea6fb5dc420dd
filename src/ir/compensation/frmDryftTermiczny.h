#pragma once

#include "ir/compensation/DriftTableDialog.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

// The thermal-drift table of the newer two-channel IR module, in dictionary captions, with the
// module's switch of the multipoint temperature correction (cell 64 byte 2: 85 on, 255 off), which
// decides whether the table can be edited. Captures take the opener's Text1 and Text22.
class frmDryftTermiczny : public DriftTableDialog {
    Q_OBJECT
public:
    explicit frmDryftTermiczny(QWidget* parent = nullptr);

    // Opens the dialog for `opener` (CallerForm); the opener's click gets here once no window
    // sequence runs.
    static void OpenFor(QWidget& opener);

    static constexpr int SwitchCell = 64;
    static constexpr std::uint8_t SwitchByte = 2;
    static constexpr std::uint8_t SwitchOn = 85;
    static constexpr std::uint8_t SwitchOff = 255;

protected:
    void temperaturesRefused() override;

private:
    void ApplyLanguage();
    void ReadCorrectionSwitch();
    void ApplyServiceMode();
    void ApplyCorrectionSwitch();
    void onSwitchClicked(bool on);
    // The switch's state written and stored, the table following what the module kept.
    void writeSwitch(bool on);

    QGroupBox* frmMultiPoint;
    QCheckBox* cbOnOffTempCorr;
    QPushButton* btnDefault;
    QPushButton* btnSave;
    QPushButton* Command1; // Close
};
