#pragma once

#include "ir/common/IrWindowParts.h"
#include "ir/engine/IrDevice.h"
#include "ir/standalone/StandAloneIrSettings.h"
#include "ir/standalone/StandAloneLiveReading.h"
#include "modules/base/ModuleForm.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ir {
class HealthPanel;
class IrPointGridPanel;
} // namespace ir

// The service and calibration window of the stand-alone IR sensors (types 25..30, the main unit
// at slot 0): their settings, the live channels and their recording, zeroing, the multipoint
// calibration on the sensor's cells, and on types 28..30 the nine input channels and the
// hardware panels (potentiometers, amplitudes, heater, detector health). It opens with its
// reading running and closes at any time; a close during a write sequence takes effect after it.
class frmMiniOrvixRizuZA : public ModuleForm {
    Q_OBJECT
    // Read by the zero-shift dialog.
    Q_PROPERTY(QString strResultFormat MEMBER strResultFormat_)
public:
    // What the window keeps for the program's whole run: the last signals, for the change labels.
    struct State {
        std::int32_t lastCh1 = 0;
        std::int32_t lastCh2 = 0;
        std::int32_t lastNormalised = 0;
        std::int32_t lastChannel0 = 0; // the nine-channel panel's channel 0
    };
    static State& state();
    static void resetState();

    explicit frmMiniOrvixRizuZA(QWidget* parent = nullptr);
    ~frmMiniOrvixRizuZA() override;

    void ReadAndShowSettings();
    // The settings into the IR and hardware state and the window's fields; always true.
    bool CzytajNastawyIR();
    void UstalAktywnoscWFormie();
    // One reading cycle; CzyCicho reads even while NoAnswer is set. True when it completed.
    bool OdczytCykliczny(bool CzyCicho);
    void Command7_Click();
    // Status page 1: health, potentiometers and heater power as the sensor has them now.
    void SprawdzStatusBis();

    ir::IrDevice& device() { return device_; }
    // The decimals the window shows results with (0 for codes above 4; IrDecimals stays as read).
    int displayDecimals() const { return displayDecimals_; }
    bool nineChannels() const { return nineChannels_; }

protected:
    Pass readLivePass() override;
    void updateControls() override { UstalAktywnoscWFormie(); }
    void closing() override;
    void done(int result) override;

private:
    QWidget* buildSettingsColumn();
    QGroupBox* buildMeasurements();
    QGroupBox* buildNineChannels();
    QWidget* buildHardwareColumn();
    void connectHandlers();
    void ApplyLanguage();
    void layOutByType();

    void showSettings();
    void showHardwareSettings();
    void showLive(const ir::StandAloneLiveReading& r);
    void showNineChannels(const ir::StandAloneLiveReading& r);
    void AppendRecording();
    void countAmplitudeWait();

    void onZeroing();
    void onRemoveZero();
    void onGasType();
    void onRange();
    void onDivider();
    void onZeroShift();
    void onAveragingTimes();
    void onSerialNumber();
    void onPotentiometers();
    void onAmplitude(int index);
    void onHeater();
    void onHeaterOption(int mode);

    ir::IrDevice device_;
    ir::StandAloneIrSettings settings_;
    QString strResultFormat_ = QStringLiteral("0");
    int displayDecimals_ = 0;
    bool nineChannels_ = false;
    bool completedLastCycle_ = false;

    // Settings and, on types 25..27, the measurements.
    irwindow::SettingsFrames s_;
    QGroupBox* Frame10 = nullptr;
    QLineEdit* Text13 = nullptr;
    QPushButton* Command16 = nullptr;
    irwindow::MeasurementFrame m_;

    // The nine channels of types 28..30.
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 9> Label8{};
    std::array<QLineEdit*, 9> Text3{};
    std::array<QLineEdit*, 7> Text25{}; // 0 and 2..6
    QLineEdit* Text23 = nullptr;
    QLabel* Label40 = nullptr;
    QLabel* Label54 = nullptr;
    std::array<QLineEdit*, 7> Text20{};
    QPushButton* Command15 = nullptr;
    std::array<QPushButton*, 2> Command13{}; // elements 4 and 5
    QPushButton* Command23 = nullptr;
    QPushButton* Command8 = nullptr;

    // Hardware of types 28..30.
    QGroupBox* Frame6 = nullptr;
    std::array<QLineEdit*, 2> txtPote{};
    QPushButton* Command21 = nullptr;
    QGroupBox* Frame7 = nullptr;
    std::array<QLineEdit*, 2> txtAmpli{};
    std::array<QPushButton*, 2> Command22{};
    QGroupBox* Frame11 = nullptr;
    std::array<QRadioButton*, 3> optTintControlMode{};
    QButtonGroup* heaterModes_ = nullptr;
    QLineEdit* txtHeater = nullptr;
    QLineEdit* txtTemp = nullptr;
    QPushButton* Command24 = nullptr;
    ir::HealthPanel* Frame12 = nullptr;

    ir::IrPointGridPanel* Frame9 = nullptr;

    // The settings page and the hardware page (types 28..30).
    QTabWidget* settingsPages_ = nullptr;

    // Window.
    QCheckBox* Check1 = nullptr;
    QCheckBox* chkZapis = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblVersion = nullptr;
};
