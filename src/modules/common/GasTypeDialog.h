#pragma once

#include "modules/common/GasTypeChoices.h"

#include "modules/base/ModuleDialog.h"

#include <array>
#include <optional>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the gas-type dialogs share: the gas, decimal-point and (where offered) unit choices, the
// maximum and zero-shift boxes shown in the chosen decimal point (or raw), the hand-over from the
// opener, and Busy with no close while a save waits for the module.
class GasTypeDialog : public ModuleDialog {
    Q_OBJECT
public:
    // The maximum and the zero shift in stored units, as the opener hands them over and as the
    // boxes take them; nullopt while not read.
    std::optional<double> sngRange;
    std::optional<double> sngZeroShift;

    // The opener's hand-over: channel (Tag), the choices checked, the two values.
    virtual void Present(const gastype::Preset& preset);
    int channel() const { return channel_; }

protected:
    enum class Scale { DecimalPoint, Raw };
    GasTypeDialog(const QString& name, bool offersUnit, Scale scale, QWidget* parent);

    // The body's grid: gas on the left, the other groups in the second column.
    QGridLayout* body() const { return body_; }
    // Refreshes the unit labels and the two boxes from the stored values.
    void ShowValues();
    std::optional<int> gasOption() const;
    std::optional<int> decimalOption() const;
    bool percentChosen() const;
    // The zero shift and the maximum as they are to be written: zero shift nullopt when out of
    // range (its message shown), maximum 32767 when out of range (shown in its box).
    std::optional<std::uint8_t> checkedZeroShift(const QString& message);
    std::optional<int> checkedMaximum();
    // Busy for a save, the dialog disabled and not to be closed meanwhile.
    void setSaving(bool saving);

    std::array<QRadioButton*, gastype::GasOptionCount> Option1{};
    std::array<QRadioButton*, gastype::DecimalOptionCount> Option3{};
    std::array<QRadioButton*, 2> Option2{};
    QGroupBox* Frame2 = nullptr; // gas
    QGroupBox* Frame1 = nullptr; // decimal point
    QGroupBox* Frame4 = nullptr; // unit
    QGroupBox* Frame6 = nullptr; // maximum
    QGroupBox* Frame3 = nullptr; // zero shift
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    // A type that is no gas checks "---" rather than nothing.
    bool otherTypesAsNoGas_ = false;

private:
    void takeTyped(QLineEdit* box, std::optional<double>& stored);

    Scale scale_;
    int channel_ = 0;
    QButtonGroup* gasGroup_ = nullptr;
    QButtonGroup* decimalGroup_ = nullptr;
    QButtonGroup* unitGroup_ = nullptr;
    QGridLayout* body_ = nullptr;
};
