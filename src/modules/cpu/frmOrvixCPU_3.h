#pragma once

#include "modules/base/ModuleForm.h"
#include "modules/cpu/CpuGen3Device.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The service and calibration window of a generation III CPU (types 224..239 and 144..159; 144
// and 152 exactly have layouts of their own): live values of its nine channels, references and
// zeros with calibration, channel switches, the O2 sensor and range, the general settings, and
// a CSV recording of the live values. It opens with its live reading running.
class frmOrvixCPU_3 : public ModuleForm {
    Q_OBJECT
    // Handed to and from the sensor-type dialogs, which find this window as CallerForm.
    Q_PROPERTY(int TypCzujnikaTemp READ TypCzujnikaTemp WRITE setTypCzujnikaTemp)
    Q_PROPERTY(int TypCzujnikaPress READ TypCzujnikaPress WRITE setTypCzujnikaPress)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
public:
    // What the window keeps for the whole run of the program, across its closing.
    struct State {
        bool CsvHeaderWritten = false;
        int TypCzujnikaTemp = 0;
        int TypCzujnikaPress = 0;
    };
    static State& state();
    static void resetState();

    explicit frmOrvixCPU_3(QWidget* parent = nullptr);

    // Reads everything from the CPU into the window; the gas-type dialog runs it by name.
    Q_INVOKABLE void Reload();
    // Switches the live reading on or off.
    void cmdOdczyt_Click() { toggleReading(); }
    // Visibility, enabling and labels from the variant, Busy, service mode and the reading.
    void UstalAktywnoscWFormie();

    int TypCzujnikaTemp() const { return state().TypCzujnikaTemp; }
    void setTypCzujnikaTemp(int type) { state().TypCzujnikaTemp = type; }
    int TypCzujnikaPress() const { return state().TypCzujnikaPress; }
    void setTypCzujnikaPress(int type) { state().TypCzujnikaPress = type; }
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

protected:
    Pass readLivePass() override;
    void updateControls() override { UstalAktywnoscWFormie(); }

private:
    // One row of the channel table: its live values, reference boxes, zero and switch.
    struct Row {
        QLabel* name = nullptr;
        QLineEdit* signal = nullptr;
        QLineEdit* digits = nullptr;
        QLineEdit* result = nullptr;
        QLabel* resultUnit = nullptr;
        QLineEdit* auxiliary = nullptr;
        QLabel* auxiliaryUnit = nullptr;
        QLineEdit* averaging = nullptr;
        QLineEdit* zeroSignal = nullptr;
        QPushButton* zero = nullptr;
        QPushButton* removeZero = nullptr;
        QCheckBox* active = nullptr;
    };
    struct ReferenceRow {
        QLineEdit* reference = nullptr;
        QLabel* unit = nullptr;
        QLineEdit* signal = nullptr;
        QPushButton* calibrate = nullptr;
    };

    void buildChannelTable(QGridLayout* grid, QWidget* table);
    QWidget* buildSettingsGroups();
    void connectHandlers();
    void ApplyLanguage();
    void ApplyVariantLayout();
    void ApplyPlainLayout();
    void showReadout(const cpu3::Readout& r);
    void ShowChannelSwitches(const std::array<std::optional<bool>, cpu3::ChannelCount>& on);
    void showZeroSignals(const std::array<std::optional<int>, cpu3::ChannelCount>& zeros);
    void showO2Range(std::optional<std::uint8_t> code);
    bool WriteChannelType(int channel, std::uint8_t code);
    void SaveResultToFile();
    std::vector<QWidget*> rowWidgets(int channel) const;
    std::optional<int> decimalsOf(int channel) const;
    std::optional<int> typeOf(int channel) const;
    bool switchUsable(int channel) const;
    QString unitName(int channel) const;
    QString formatReference(int box, std::optional<int> value) const;

    void onSwitch(int channel, bool ticked);
    void onCalibrate(int box);
    void onZero(int channel, bool remove);
    void onGasType(int row);
    // The sensor-type dialog of a temperature or pressure channel; the code it hands back, nullopt
    // when the channel's type was not read.
    std::optional<std::uint8_t> onSensorDialog(int channel);
    void onThermocouple();
    void onO2Kind(int kind);
    void onO2Save();
    void onO2Range(int code);
    void onO2Resolution(bool hiRes);
    void onO2CalibrationSave();
    void onVocUse(bool used);
    void onFlag(QCheckBox* box, int byteIndex, bool on);
    void onAveragingTimes();
    void onSerialNumber();

    cpu3::Variant variant_;
    QString tag_;
    cpu3::Readout readout_;
    std::array<std::optional<bool>, cpu3::ChannelCount> switches_{};
    // The O2 range code as read or as the user picked it; none while neither happened.
    std::optional<std::uint8_t> o2Range_;

    std::array<Row, cpu3::ChannelCount> rows_{};
    std::array<ReferenceRow, cpu3::ReferenceBoxCount> refs_{};
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QPushButton* Command11 = nullptr;
    QCheckBox* chkCSV = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command8 = nullptr;
    QGridLayout* table_ = nullptr;
    QGroupBox* Frame5 = nullptr;
    std::array<QLabel*, 2> toxRowLabel_{};
    std::array<QLineEdit*, 2> Text1{};
    std::array<QPushButton*, 2> CmdTypGazu{};
    QGroupBox* Frame8 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command12 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QComboBox* cmbSensorO2 = nullptr;
    QPushButton* Command4 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 4> Option70{};
    QButtonGroup* o2RangeGroup_ = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* lblSerial = nullptr;
    QPushButton* Command16 = nullptr;
    QCheckBox* chbUseVOCSensor = nullptr;
    QLabel* Label17 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check2 = nullptr;
    QGroupBox* frmO2Rounder_Fluvan = nullptr;
    QCheckBox* chkO2Rounder = nullptr;
    QGroupBox* frmO2Calibration_Fluvan = nullptr;
    QLineEdit* txtO2CalLevel = nullptr;
    QLineEdit* txtO2CalibShift = nullptr;
    QPushButton* btnO2Cal2095 = nullptr;
    QPushButton* btnO2CalSave = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* cmdOdczyt = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblVersion = nullptr;
};
