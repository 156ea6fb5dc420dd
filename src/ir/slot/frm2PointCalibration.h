#pragma once

#include "ir/common/TwoPointCalibrationForm.h"
#include "ir/engine/IrDevice.h"
#include "ir/slot/TwoPointCalibration.h"

class QPushButton;

// The two-point calibration of a slot IR module (types 16..31): zeroing at the zero gas and the
// span at one calibration gas by the module's own commands, removal of the zeroing, the factory
// characteristic restored, and the characteristic charted. It opens reading Ch1, the normalised
// signal, Ch2 and the concentration every second, records nothing, and closes at any time.
class frm2PointCalibration : public TwoPointCalibrationForm {
    Q_OBJECT
public:
    explicit frm2PointCalibration(QWidget* parent = nullptr);

    // Cell 14 and both characteristics with both point sets; TwoPointCharacteristicRead when
    // every read was answered.
    void CzytajCharakterystykeIR() override;
    ir::IrDevice& device() { return device_; }

protected:
    void onZero() override;
    void onRemoveZero() override;
    // The span at the calibration gas.
    void onCalibrate() override;
    void onChart() override;
    void onFactoryRestore() override;
    void showConcentration(const std::optional<std::int32_t>& raw) override;
    // While Busy, also during a job with the reading stopped.
    bool stopOffered() const override;

private:
    void buildControls();
    void ApplyLanguage();
    void readAndShowSettings();

    QPushButton* Command4 = nullptr;
};
