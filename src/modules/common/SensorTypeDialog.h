#pragma once

#include "modules/base/ModuleDialog.h"

#include <QPointer>

#include <cstdint>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

// What the two sensor-type dialogs share: the opener (CallerForm) with the channel in its Tag and
// the sensor type in a property of its own, the choice of sensor, the range boxes, Save and Close,
// and Busy with no close while a save waits for the module.
class SensorTypeDialog : public ModuleDialog {
    Q_OBJECT
public:
    // The channel from the opener's Tag; 255 when it handed none.
    int channel() const { return channel_; }

protected:
    SensorTypeDialog(const QString& name, const char* typeProperty, QWidget* parent);

    // Reads the channel from the opener; without one says so, disables Save and gives false.
    bool takeChannel();
    // The opener's sensor type, and the code handed back to it.
    int openerType() const;
    void handBack(std::uint8_t code);
    QString openerName() const;

    QGroupBox* Frame1 = nullptr; // sensor type
    QGroupBox* Frame2 = nullptr; // range
    QButtonGroup* typeGroup_ = nullptr;
    QLineEdit* txtRangeMin = nullptr;
    QLineEdit* txtRangeMax = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    QPointer<QWidget> opener_;
    const char* typeProperty_;
    int channel_ = 255;
};
