#pragma once

#include "modules/common/OnePointCalibrationForm.h"

// The one-point calibration of the main unit's channels 2 and 3 (Tox0 and Tox1 of a generation
// III CPU, Tox1 and Tint of a generation II CPU): references scaled by the channel's decimal code,
// zeroing of both channels with 0 as Offset16.
class frm1PointCalibration_CPU : public OnePointCalibrationForm {
    Q_OBJECT
public:
    explicit frm1PointCalibration_CPU(QWidget* parent = nullptr);

protected:
    QString referenceText(std::optional<int> reference, std::optional<int> decimals) const override;
    std::optional<double> calibrationFactor(std::optional<int> decimals) const override;
    QString zeroAll() override;
};
