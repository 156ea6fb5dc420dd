#pragma once

#include "ir/common/TwoPointCalibrationForm.h"
#include "ir/standalone/MiniTwoPoint.h"

#include <cstdint>

class QLineEdit;
class QPushButton;

// The two-point calibration of the mini analyser's IR sensor (type 27 at slot 0): the sensor's
// factory characteristic is mapped onto the straight line through a measured zero and one
// calibration gas and written as the active one. It also removes the zeroing, restores the
// factory calibration and charts the characteristics. It opens reading Ch1, the normalised
// signal, Ch2 and the concentration every second.
class frm2PointCalibration_miniOrvix : public TwoPointCalibrationForm {
    Q_OBJECT
public:
    explicit frm2PointCalibration_miniOrvix(QWidget* parent = nullptr);

    // The characteristics and points read into the calibration tables (568 reads).
    void CzytajCharakterystykeIR() override;
    void KasujTabliceKalibracyjne();

    bool zeroCaptured() const { return ZeroCaptured; }
    std::int64_t calGasLimitRaw() const { return CalGasLimitRaw; }

protected:
    void onZero() override;
    void onRemoveZero() override;
    void onCalibrate() override;
    void onChart() override;
    void onFactoryRestore() override;
    void showConcentration(const std::optional<std::int32_t>& raw) override;
    // While the reading runs.
    bool stopOffered() const override;

private:
    void buildControls();
    void ApplyLanguage();
    void ReadSettings();
    void calibrate(std::int32_t calGasRaw);
    void selectBox(QLineEdit* box);

    bool ZeroCaptured = false;
    double ZeroSignalCh1 = 0;
    double ZeroSignalCh2 = 0;
    std::int32_t ZeroGasRaw = 0;
    std::int64_t CalGasLimitRaw = 0;
    std::uint8_t unit_ = 0;
    // The decimals code the window scales, checks and shows by: as read, 0 for codes above 4.
    std::uint8_t decimals_ = 0;

    QPushButton* btnCalibrate = nullptr;
};
