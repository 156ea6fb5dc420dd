#pragma once

#include "modules/base/ModuleForm.h"
#include "modules/slot/TemperatureDevice.h"

#include <array>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The service window of a temperature module (types 48..63) in a slot: live signal, digits,
// temperature and resistance of its ten channels, averaging times, zeros and references with
// zeroing and calibration. It keeps its screen position in the settings file from one run to the
// next and opens with its live reading running.
class frmRuveRaza : public ModuleForm {
    Q_OBJECT
public:
    explicit frmRuveRaza(QWidget* parent = nullptr);

    Q_INVOKABLE void Reload();
    void UstalAktywnoscWFormie();

protected:
    Pass readLivePass() override;
    void updateControls() override { UstalAktywnoscWFormie(); }
    void closing() override;

private:
    struct Row {
        QLabel* name = nullptr;
        QLineEdit* signal = nullptr;
        QLineEdit* digits = nullptr;
        QLineEdit* result = nullptr;
        QLineEdit* auxiliary = nullptr;
        QLineEdit* averaging = nullptr;
        QLineEdit* zeroSignal = nullptr;
        QPushButton* zero = nullptr;
        QPushButton* removeZero = nullptr;
        QLineEdit* reference = nullptr;
        QPushButton* calibrate = nullptr;
    };

    void buildChannelTable(QGridLayout* grid, QWidget* table);
    void connectHandlers();
    void LocaliseCaptions();
    void placeAsLastTime();
    void showZeroSignals(const std::array<std::optional<int>, thermo::ChannelCount>& zeros);

    void onCalibrate(int channel);
    void onZero(int channel, bool remove);
    void onAveragingTimes();

    std::array<Row, thermo::ChannelCount> rows_{};
    QPushButton* Command5 = nullptr;
    QLineEdit* Text13 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblVersion = nullptr;
};
