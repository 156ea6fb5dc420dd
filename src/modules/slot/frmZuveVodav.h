#pragma once

#include "modules/base/ModuleForm.h"
#include "modules/slot/MultiSensorDevice.h"

#include <QString>

#include <array>
#include <optional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The service window of a multi-sensor module (types 112..127) in a slot: per channel whether it
// is on, its live values, zero signal, references and signals; the two toxic-gas channels' gas,
// zero shift and SO2 and NO corrections; zeroing, calibration, manual calibration and the factory
// copy. It opens with its live reading running.
class frmZuveVodav : public ModuleForm {
    Q_OBJECT
    // Handed to and from the sensor-type dialogs, which find this window as CallerForm.
    Q_PROPERTY(int TypCzujnikaTemp READ TypCzujnikaTemp WRITE setTypCzujnikaTemp)
    Q_PROPERTY(int TypCzujnikaPress READ TypCzujnikaPress WRITE setTypCzujnikaPress)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
public:
    explicit frmZuveVodav(QWidget* parent = nullptr);

    // Reads everything from the module into the window; the gas-type dialog runs it by name.
    Q_INVOKABLE void Reload();
    void cmdOdczyt_Click() { toggleReading(); }
    void UstalAktywnoscWFormie();
    void SaveFactoryArea();
    void RestoreFactoryArea();

    int TypCzujnikaTemp() const { return typCzujnikaTemp_; }
    void setTypCzujnikaTemp(int type) { typCzujnikaTemp_ = type; }
    int TypCzujnikaPress() const { return typCzujnikaPress_; }
    void setTypCzujnikaPress(int type) { typCzujnikaPress_ = type; }
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

protected:
    Pass readLivePass() override;
    void updateControls() override { UstalAktywnoscWFormie(); }

private:
    struct Row {
        QCheckBox* active = nullptr;
        QLabel* name = nullptr;
        QLineEdit* signal = nullptr;
        QLineEdit* digits = nullptr;
        QLineEdit* result = nullptr;
        QLineEdit* auxiliary = nullptr;
        QLineEdit* averaging = nullptr;
        QLineEdit* zeroSignal = nullptr;
        QPushButton* zero = nullptr;
        QPushButton* removeZero = nullptr;
    };
    struct ReferenceRow {
        QLineEdit* reference = nullptr;
        QLineEdit* signal = nullptr;
        QPushButton* calibrate = nullptr;
    };
    struct ToxRow {
        QLineEdit* gas = nullptr;
        QLineEdit* zeroShift = nullptr;
        QLineEdit* so2 = nullptr;
        QLineEdit* no = nullptr;
        QPushButton* gasType = nullptr;
    };

    void buildChannelTable(QGridLayout* grid, QWidget* table);
    QWidget* buildLowerGroups();
    void connectHandlers();
    void LocaliseCaptions();
    void showReadout(const multi::Readout& r);
    void showZeroSignals(const std::array<std::optional<int>, multi::ChannelCount>& zeros);
    std::optional<std::uint8_t> typeOf(int channel) const;
    bool switchUsable(int channel) const;
    bool WriteChannelType(int channel, std::uint8_t code);

    void onSwitch(int channel, bool ticked);
    std::optional<std::uint8_t> temperatureSensor(int channel);
    std::optional<std::uint8_t> pressureSensor(int channel);
    void onGasType(int channel);
    void onCalibrate(int box);
    void onZero(int channel, bool remove);
    void onManualCalibration();
    void onAveragingTimes();
    void onSerialNumber();

    multi::Readout readout_;
    QString tag_;
    int typCzujnikaTemp_ = 0;
    int typCzujnikaPress_ = 0;

    std::array<Row, multi::ChannelCount> rows_{};
    std::array<ReferenceRow, multi::BoxCount> refs_{};
    std::array<ToxRow, 2> tox_{};
    QPushButton* Command5 = nullptr;  // averaging times
    QPushButton* Command3 = nullptr;  // "20,95%"
    QPushButton* Command2 = nullptr;  // "+15hPa"
    QPushButton* Command4 = nullptr;  // manual calibration
    QPushButton* Command9 = nullptr;  // factory restore
    QPushButton* Command8 = nullptr;  // factory save
    QPushButton* Command10 = nullptr; // baud rate
    QLineEdit* Text13 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* cmdOdczyt = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblVersion = nullptr;
};
