#pragma once

#include "modules/common/SensorTypeDialog.h"
#include "modules/common/SensorTypeRules.h"

// The temperature sensor of a channel of the multi-sensor module or the CPU, and the channel's
// range in its decimal point. The chosen sensor goes back to the opener (TypCzujnikaTemp), which
// writes and stores it; the dialog writes the range with read-back.
class diaSensorTemp : public SensorTypeDialog {
    Q_OBJECT
public:
    explicit diaSensorTemp(QWidget* parent = nullptr);

    // The range typed, scaled by the channel's decimal divisor, written with read-back; false,
    // after its message, when it does not fit or did not come back.
    bool WriteRange();

private:
    void ReadRange();
    void onSave();

    sensortype::Opener opener_ = sensortype::Opener::Cpu;
    std::optional<std::uint8_t> decimals_;
};
