#pragma once

#include "modules/base/ModuleForm.h"
#include "modules/slot/ElchDevice.h"

#include <array>
#include <optional>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The service window of an electrochemical module (types 32..47) in a slot: live values of its
// six toxic-gas channels and the NTC channel, zeros, references and calibration, the visible part
// of the cross-sensitivity matrix, the standard calibrations, the factory copy, the module's baud
// rate and serial number. It opens with its live reading running.
class frmDodeRiri : public ModuleForm {
    Q_OBJECT
public:
    explicit frmDodeRiri(QWidget* parent = nullptr);

    // Reads everything from the module into the window; the gas-type dialog runs it by name.
    Q_INVOKABLE void Reload();
    // Enabling and the stop button's caption from Busy, service mode and the reading.
    void UstalAktywnoscWFormie();
    // The factory copy: of one channel after zeroing, of the whole area by its buttons.
    bool CopyChannelToFactoryArea(int channel);
    void SaveFactoryArea();
    void RestoreFactoryArea();

protected:
    Pass readLivePass() override;
    void updateControls() override { UstalAktywnoscWFormie(); }

private:
    struct Row {
        QLabel* name = nullptr;
        QLineEdit* signal = nullptr;
        QLineEdit* result = nullptr;
        QLabel* resultUnit = nullptr;
        QLineEdit* averaging = nullptr;
        QLineEdit* gas = nullptr;
        QPushButton* gasType = nullptr;
        QLineEdit* zeroSignal = nullptr;
        QPushButton* zero = nullptr;
        QPushButton* removeZero = nullptr;
        QLineEdit* reference = nullptr;
        QLabel* referenceUnit = nullptr;
        QLineEdit* referenceSignal = nullptr;
        QPushButton* calibrate = nullptr;
    };

    void buildChannelTable(QGridLayout* grid, QWidget* table);
    QWidget* buildLowerGroups();
    void connectHandlers();
    void LocaliseCaptions();
    void showReadout(const elch::Readout& r);
    void showBaud(std::optional<std::uint8_t> code);
    std::optional<int> decimalsOf(int channel) const;
    // The gas of channels 0..5 as the standard calibration takes it; nullopt while one is unread.
    std::optional<std::array<bool, elch::GasChannelCount>> gasChannels() const;

    void onCalibrate(int channel);
    void onZero(int channel, bool remove);
    void onStandardGas();
    void onStandardTemperature();
    void onCrossZeroing();
    void onBaud();
    void onGasType(int channel);
    void onAveragingTimes();
    void onClose();

    elch::Readout readout_;
    std::array<Row, elch::ChannelCount> rows_{};
    QLineEdit* txtWynikAux = nullptr;
    std::array<std::array<QLineEdit*, elch::ShownMatrixSize>, elch::ShownMatrixSize> matrix_{};
    QPushButton* Command2 = nullptr;
    QPushButton* cmdStandard = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* btnCrossZeroing = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command8 = nullptr;
    QGroupBox* Frame6 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QButtonGroup* baudGroup_ = nullptr;
    QPushButton* Command5 = nullptr;
    QLineEdit* Text13 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblVersion = nullptr;
};
