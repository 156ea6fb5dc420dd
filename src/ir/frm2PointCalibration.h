#pragma once

#include "ir/IrDevice.h"
#include "ir/TwoPointCalibration.h"
#include "modules/ModuleForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The two-point calibration of a slot IR module (types 16..31): zeroing at the zero gas and the
// span at one calibration gas by the module's own commands, removal of the zeroing, the factory
// characteristic restored, and the characteristic charted. It opens reading Ch1, the normalised
// signal, Ch2 and the concentration every second, records nothing, and closes at any time.
class frm2PointCalibration : public ModuleForm {
    Q_OBJECT
public:
    explicit frm2PointCalibration(QWidget* parent = nullptr);

    // Removes the zeroing of the channel with this window's enabling around it; true when the
    // module answered.
    bool UsuwajZerowanie(std::uint8_t channel);
    // Cell 14 and both characteristics with both point sets; TwoPointCharacteristicRead when
    // every read was answered.
    void CzytajCharakterystykeIR();
    ir::IrDevice& device() { return device_; }

protected:
    Pass readLivePass() override;
    void updateControls() override;
    // Esc reaches the window before its controls.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void ApplyLanguage();
    void readAndShowSettings();
    void onReadButton();
    void onZero();
    void onRemoveZero();
    void onSpan();
    void onChart();
    void onFactoryRestore();
    void showStatus(const QString& text);

    ir::IrDevice device_;

    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text18 = nullptr;
    QLineEdit* Text19 = nullptr;
    QLineEdit* Text10 = nullptr;
    QLabel* Label6 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* CancelButton = nullptr;
};
