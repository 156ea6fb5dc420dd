#pragma once

#include "modules/common/OnePointCalibrationForm.h"

// The one-point calibration of an electrochemical module's gas channels 0..5: references shown
// and sent as they stand, and "Make zeroing" that zeroes each channel and copies it into the
// module's factory area, going on past a channel the module left unanswered and naming such
// channels at the end.
class frm1PointCalibration : public OnePointCalibrationForm {
    Q_OBJECT
public:
    explicit frm1PointCalibration(QWidget* parent = nullptr);

protected:
    QString referenceText(std::optional<int> reference, std::optional<int> decimals) const override;
    std::optional<double> calibrationFactor(std::optional<int> decimals) const override;
    QString zeroAll() override;
};
