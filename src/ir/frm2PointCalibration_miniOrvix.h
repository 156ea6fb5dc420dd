#pragma once

#include "ir/IrDevice.h"
#include "ir/MiniTwoPoint.h"
#include "modules/ModuleForm.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The two-point calibration of the mini analyser's IR sensor (type 27 at slot 0): the sensor's
// factory characteristic is mapped onto the straight line through a measured zero and one
// calibration gas and written as the active one. It also removes the zeroing, restores the
// factory calibration and charts the characteristics. It opens reading Ch1, the normalised
// signal, Ch2 and the concentration every second.
class frm2PointCalibration_miniOrvix : public ModuleForm {
    Q_OBJECT
public:
    explicit frm2PointCalibration_miniOrvix(QWidget* parent = nullptr);

    // The characteristics and points read into the calibration tables (568 reads).
    void CzytajCharakterystykeIR();
    // Removes the zeroing with the window's enabling around it; true when both commands were
    // answered.
    bool UsuwajZerowanie(std::uint8_t channel);
    void KasujTabliceKalibracyjne();

    bool zeroCaptured() const { return ZeroCaptured; }
    std::int64_t calGasLimitRaw() const { return CalGasLimitRaw; }

protected:
    Pass readLivePass() override;
    void updateControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void ApplyLanguage();
    void ReadSettings();
    void onReadButton();
    void onZero();
    void onRemoveZero();
    void onCalibrate();
    void calibrate(std::int32_t calGasRaw);
    void onChart();
    void onFactoryRestore();
    void showStatus(const QString& text);
    void selectBox(QLineEdit* box);

    ir::IrDevice device_;
    bool ZeroCaptured = false;
    double ZeroSignalCh1 = 0;
    double ZeroSignalCh2 = 0;
    std::int32_t ZeroGasRaw = 0;
    std::int64_t CalGasLimitRaw = 0;
    int displayDecimals_ = 0;
    std::uint8_t unit_ = 0;
    std::uint8_t decimals_ = 0; // as read

    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text18 = nullptr;
    QLineEdit* Text19 = nullptr;
    QLineEdit* Text10 = nullptr;
    QLabel* Label6 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* btnCalibrate = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* CancelButton = nullptr;
};
