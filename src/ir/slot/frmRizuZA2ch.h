#pragma once

#include "ir/engine/IrCorrections.h"
#include "ir/engine/IrDevice.h"
#include "ir/engine/IrGrid.h"
#include "ir/engine/IrGridChecks.h"
#include "ir/engine/IrModuleSettings.h"
#include "ir/engine/IrRecording.h"
#include "modules/base/ModuleForm.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ir {
class IrPointGridPanel;
}

// The service and calibration window of the two-channel IR slot module (types 16..20): its
// settings, the live Ch1, Ch2, normalised and temperature signals with the concentration and
// their recording, zeroing and the cross-corrections, and the multipoint calibration on its
// point grid. It opens with its live reading running and refuses to close while it reads.
class frmRizuZA2ch : public ModuleForm {
    Q_OBJECT
    // Read by the zero-shift dialog; this window leaves it empty.
    Q_PROPERTY(QString strResultFormat MEMBER strResultFormat_)
public:
    // What the window keeps for the whole run of the program, across its closing: the last
    // signals, for the change labels.
    struct State {
        std::int32_t lastCh1 = 0;
        std::int32_t lastCh2 = 0;
        std::int32_t lastNormalised = 0;
    };
    static State& state();
    static void resetState();

    explicit frmRizuZA2ch(QWidget* parent = nullptr);
    ~frmRizuZA2ch() override;

    // Reads the module's settings and shows them, resets the grid and makes one live reading.
    void ReadAndShowSettings();
    // The settings into the IR state and the window's fields; always true.
    bool CzytajNastawyIR();
    // Enabling and captions from service mode, Busy and the reading.
    void UstalAktywnoscWFormie();
    // One live reading into the boxes, and its record when one is due.
    void OdczytCykliczny();
    // The stop button: the reading switched over.
    void Command7_Click();

    // The point grid's boxes as plain data, and back.
    ir::IrGrid grid() const;
    void showGrid(const ir::IrGrid& grid);
    ir::IrDevice& device() { return device_; }

protected:
    Pass readLivePass() override;
    void updateControls() override { UstalAktywnoscWFormie(); }
    // The window's end: error messages are no longer suppressed for other windows.
    void done(int result) override;

private:
    QWidget* buildSettingsColumn();
    QWidget* buildCorrectionsColumn();
    QGroupBox* buildMeasurements();
    void connectHandlers();
    void ApplyLanguage();

    void showSettings();
    void showCorrection(ir::Correction correction, std::optional<std::int32_t> cellValue);
    void recordReading();

    void onZeroing();
    void onRemoveZero();
    void onCorrection(ir::Correction correction);
    void onGasType();
    void onRange();
    void onDivider();
    void onZeroShift();
    // The descriptor the reading shows its unit by follows what the dialogs read back.
    void keepDescriptorFromState();
    void onAveragingTimes();
    void onSerialNumber();
    void onErrorMessagesBox(bool disabled);

    QLineEdit* correctionBox(ir::Correction correction) const;

    ir::IrDevice device_;
    ir::IrModuleSettings settings_;
    ir::RecordingCountdown recording_;
    QString strResultFormat_;
    bool answeredLastPass_ = false;

    // Settings.
    QLineEdit* Text6 = nullptr;
    QPushButton* Command9 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text8a = nullptr;
    QLineEdit* Text11 = nullptr;
    QLineEdit* Text15 = nullptr;
    QPushButton* Command10 = nullptr;
    QLineEdit* txtZeroShift = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* txtZeroGas = nullptr;
    QLabel* Label20 = nullptr;
    QPushButton* Command17 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command5 = nullptr;
    QLineEdit* Text12 = nullptr;
    QPushButton* Command13 = nullptr;
    QLineEdit* Text16 = nullptr;
    QPushButton* Command8 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command15 = nullptr;
    QLineEdit* Text13 = nullptr;
    QPushButton* Command16 = nullptr;

    // Measurements.
    QLineEdit* Text1 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text18 = nullptr;
    QLabel* Label36 = nullptr;
    QLineEdit* Text19 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Text17 = nullptr;
    QLineEdit* Text14 = nullptr;
    QLineEdit* Text10 = nullptr;
    QLabel* Label6 = nullptr;
    std::array<QLineEdit*, 3> Text9{}; // channels 0, 1 and 9
    QPushButton* Command12 = nullptr;
    QPushButton* Command19 = nullptr;
    QPushButton* Command20 = nullptr;

    ir::IrPointGridPanel* Frame9 = nullptr;

    // Window.
    QCheckBox* Check1 = nullptr;
    QCheckBox* chkZapis = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblVersion = nullptr;
};
