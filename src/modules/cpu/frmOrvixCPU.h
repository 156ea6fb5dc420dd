#pragma once

#include "modules/base/ModuleForm.h"
#include "modules/cpu/CpuGen2Device.h"

#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The service and calibration window of a generation II CPU (types 240..254): live values of its
// four channels, references and zeros with calibration (channel 0 measuring the atmospheric
// pressure calibrates in frmPressCal), decimal points, channel switches, the Tox settings, the O2
// sensor and range, and the serial number. It opens with its live reading running; a pass that
// loses an answer ends alone, the reading goes on.
class frmOrvixCPU : public ModuleForm {
    Q_OBJECT
public:
    explicit frmOrvixCPU(QWidget* parent = nullptr);

    // Reads everything from the CPU into the window; the gas-type dialog runs it by name.
    Q_INVOKABLE void Reload();
    void cmdOdczyt_Click() { toggleReading(); }
    // Visibility and enabling from channel 0's type, Busy, service mode and the reading.
    void UstalAktywnoscWFormie();

protected:
    Pass readLivePass() override;
    void updateControls() override { UstalAktywnoscWFormie(); }

private:
    struct Row {
        QLabel* name = nullptr;
        QLineEdit* signal = nullptr;
        QLineEdit* digits = nullptr;
        QLineEdit* result = nullptr;
        QLabel* resultUnit = nullptr;
        QLineEdit* averaging = nullptr;
        QPushButton* decimalPoint = nullptr;
        QLineEdit* reference = nullptr;
        QLabel* referenceUnit = nullptr;
        QLineEdit* referenceSignal = nullptr;
        QPushButton* calibrate = nullptr;
        QLineEdit* zeroSignal = nullptr;
        QPushButton* zero = nullptr;
        QPushButton* removeZero = nullptr;
        QCheckBox* active = nullptr;
    };

    void buildChannelTable(QGridLayout* grid, QWidget* table);
    QWidget* buildSettingsGroups();
    QGroupBox* buildSwitchGroup(QWidget* area);
    void connectHandlers();
    void ApplyLanguage();
    void showReadout(const cpu2::Readout& r);
    void ShowChannelSwitches(const std::array<std::optional<bool>, cpu2::ChannelCount>& on);
    void ShowChannel0Unit();
    void showZeroSignals(const std::array<std::optional<int>, cpu2::ChannelCount>& zeros);
    std::optional<int> decimalsOf(int channel) const;
    std::optional<std::uint8_t> typeOf(int channel) const;
    bool calibrationUsable(int channel) const;
    bool pressureChannel0() const;

    void onSwitch(int channel, bool ticked);
    void onCalibrate(int channel);
    void onZero(int channel, bool remove);
    void onGasType(int channel);
    void onDecimalPoint(int channel);
    void onO2Save();
    void onO2Range(int option);
    void onAveragingTimes();
    void onSerialNumber();

    cpu2::Readout readout_;
    std::array<Row, cpu2::ChannelCount> rows_{};
    QLineEdit* txtWynikAux = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command3 = nullptr;
    QGroupBox* Frame5 = nullptr;
    std::array<QLineEdit*, 2> Text1{};
    std::array<QLineEdit*, 2> Text4{};
    std::array<QPushButton*, 2> CmdTypGazu{};
    QLineEdit* Text13 = nullptr;
    QPushButton* Command16 = nullptr;
    QComboBox* cmbSensorO2 = nullptr;
    QPushButton* Command4 = nullptr;
    std::array<QRadioButton*, 2> Option70{};
    QButtonGroup* o2RangeGroup_ = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* cmdOdczyt = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblVersion = nullptr;
};
