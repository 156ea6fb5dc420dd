#pragma once

#include "modules/common/SensorTypeDialog.h"
#include "modules/common/SensorTypeRules.h"

class QButtonGroup;

// The pressure or flow sensor of a channel of the multi-sensor module or the CPU; for the
// differential-pressure sensors also the range, unit and decimal point. The chosen sensor goes
// back to the opener (TypCzujnikaPress), which writes and stores it; the dialog writes the rest
// with read-back.
class diaSensorPress : public SensorTypeDialog {
    Q_OBJECT
public:
    explicit diaSensorPress(QWidget* parent = nullptr);

    // The range typed (whole numbers, as stored), the unit of the chosen sensor and the decimal
    // point, each read back; false, after its message, when something does not fit or did not
    // come back.
    bool WriteRange();

private:
    void ReadRange();
    // Offers the sensors that fit the channel.
    void SetChoices();
    void onChoice(int choice);
    void onSave();

    QGroupBox* Frame3 = nullptr; // decimal point
    QButtonGroup* decimalGroup_ = nullptr;
    std::optional<sensortype::Range> read_;
};
