#pragma once

#include "ir/engine/IrGrid.h"
#include "ir/engine/IrGridChecks.h"
#include "ir/newer/NewerIrLive.h"
#include "modules/base/ModuleForm.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The service and calibration window of the newer two-channel IR slot module (types 21, 22): its
// settings, the live signals of channels 0..5 with the thermostat pages and their recording, the
// lamp, amplitude regulation, corrections, zeroing and calibration gas, and the multipoint
// calibration (modCalibrationIR). It opens reading; a lost answer switches the reading off after
// restarting the link. It never refuses to close: during a calibration the close follows its end.
class frmRizuZA2ch_lumen : public ModuleForm {
    Q_OBJECT
public:
    explicit frmRizuZA2ch_lumen(QWidget* parent = nullptr);

    // Reads the settings and fills every box, resets the grid, refills the gas list and makes
    // one reading cycle.
    void ReadAndShowSettings();
    // One reading cycle; False when a command went unanswered.
    bool OdczytCykliczny();
    void UstalAktywnoscWFormie();
    // The stop button's action: restarts a lost link, then switches the reading over. A stop
    // during a pass acts at once and restarts the link after the pass.
    void Command7_Click();
    void PodstawDigs();
    void SensorCalibration();
    void FillCalibrationGasList();

    // Setting writers; each True when the module holds the value typed.
    bool ZapiszNastDAC(const QString& text);
    bool ZapiszNastFreq(const QString& text);
    bool ZapiszNastWyp(const QString& text);
    bool ZapiszNastPotencjometru(const QString& base, const QString& aux);
    bool ZapiszNastAmplitudy(const QString& value, int index);

    ir::IrGrid grid() const;
    void showGrid(const ir::IrGrid& grid);
    int regulationCountdown() const { return countdown_; }
    const ir::ThermostatValues& thermostat() const { return thermostat_; }
    // Ticks of the potentiometer wait; tests shorten it.
    void setPotentiometerWaitTicks(int ticks) { potWaitTicks_ = ticks; }

protected:
    Pass readLivePass() override;
    void updateControls() override { UstalAktywnoscWFormie(); }
    void closing() override;

private:
    // The link restarted when the last command went unanswered.
    static void restartLostLink();
    struct GridRow {
        QCheckBox* tick = nullptr;          // Check2(i)
        QLineEdit* concentration = nullptr; // txtStezenie(i)
        QLineEdit* ch1 = nullptr;           // Text2(i)
        QLineEdit* ch2 = nullptr;           // Text21(i)
        QPushButton* capture = nullptr;     // cmdKalibruj(i)
    };

    QWidget* buildSettingsColumn();
    QGroupBox* buildCorrections(QWidget* parent);
    QWidget* buildControlsColumn();
    QGroupBox* buildMeasurements();
    QGroupBox* buildGrid();
    void connectHandlers();
    void connectControls();
    void ApplyLanguage();
    void placeAsLastTime();
    void warnIfNoAnswer();

    void showSettings();
    void resetGrid();
    void selectBox(const ir::GridCell& cell);
    bool showSignal(int channel, QLineEdit* box, QLabel* change, std::int32_t* last);
    void recordReading();
    bool cycleGoesOn() const;
    void stepDone();

    void onRowTicked(int row);
    void onCapture(int row);
    void onReadPoints(bool factory);
    void onChart();
    void onZeroing();
    void onRemoveZero();
    void onCorrection(int which);
    void onLampButton(int which);
    void onPotentiometers();
    void onAmplitude(int index);
    void onCalibrationGas(int item);
    void onDate();
    void onAveragingTimes();
    void onSerialNumber();
    void onRange();
    void onDivider();
    void onZeroShift();
    void onGasType();

    // Window state.
    std::int32_t lastCh1_ = 0;
    std::int32_t lastCh2_ = 0;
    std::int32_t lastNormalised_ = 0;
    int countdown_ = 0;
    ir::ThermostatValues thermostat_;
    int gasItem_ = 0;
    bool fillingGasList_ = false;
    int potWaitTicks_ = 1000;
    bool calibrating_ = false;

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
    QLineEdit* txtZeroGas = nullptr;
    QLabel* Label16 = nullptr;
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
    QPushButton* Command24 = nullptr;
    QLineEdit* Text25 = nullptr;
    QPushButton* Command28 = nullptr;
    // Regulation and lamp.
    std::array<QLineEdit*, 2> txtPote{};
    QPushButton* Command21 = nullptr;
    std::array<QLineEdit*, 2> txtAmpli{};
    std::array<QPushButton*, 2> Command22{};
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* txtDAC = nullptr;
    QPushButton* Command23 = nullptr;
    QLineEdit* txtFreq = nullptr;
    QPushButton* Command26 = nullptr;
    QLineEdit* txtWyp = nullptr;
    QPushButton* Command27 = nullptr;

    // Measurements.
    QLineEdit* Text1 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text19 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Text18 = nullptr;
    QLabel* Label36 = nullptr;
    QLineEdit* Text10 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text17 = nullptr;
    QLineEdit* Text14 = nullptr;
    QLineEdit* Text20 = nullptr;
    QLineEdit* Text22 = nullptr;
    QLineEdit* Text23 = nullptr;
    QLineEdit* Text24 = nullptr;
    std::array<QLineEdit*, 4> Text9{};
    QPushButton* Command12 = nullptr;
    QPushButton* Command19 = nullptr;
    QPushButton* Command20 = nullptr;

    // Point grid.
    std::array<GridRow, 11> rows_{};
    QLabel* lblJedn1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command18 = nullptr;
    QComboBox* cbCalibGasList = nullptr;

    // Window.
    QProgressBar* barOnLine = nullptr;
    QCheckBox* chkZapis = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblVersion = nullptr;
};
