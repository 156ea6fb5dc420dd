#pragma once

#include "ir/engine/IrDevice.h"
#include "modules/base/ModuleForm.h"

#include <cstdint>
#include <functional>
#include <optional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class frmRaport;

// What the two two-point calibration windows share: the live reading of Ch1, the normalised
// signal, Ch2 and the concentration every second, the Read button, Esc seen before any control,
// the greying of the calibration frame, the removal of the zeroing, the status panel and the
// chart over characteristics read once. A window builds its own controls into the fields below
// and adds its settings, its zeroing, its calibration and its factory restore.
class TwoPointCalibrationForm : public ModuleForm {
    Q_OBJECT
public:
    // Removes the zeroing of the channel with the window's enabling around it; true when the
    // module answered every command of it.
    bool UsuwajZerowanie(std::uint8_t channel);
    // Reads the characteristics and their points for the chart and the calibration.
    virtual void CzytajCharakterystykeIR() = 0;

protected:
    TwoPointCalibrationForm(const QString& name, ir::IrVariant variant, QWidget* parent);

    // The calibration frame's first two rows: the zero gas with Zero and Remove, then the
    // calibration gas; the window places its calibrate, chart and factory buttons.
    void placeGasRows(QGridLayout& grid);
    // The measurements, the calibration frame and the window's button row, one above the other,
    // the window fixed in size.
    void stackFrames(QLayout* buttons);
    // After the window has built its controls: the buttons' handlers, and Esc reaches the window
    // before its controls.
    void connectControls(QPushButton* calibrate);

    virtual void onZero() = 0;
    virtual void onRemoveZero() = 0;
    virtual void onCalibrate() = 0;
    virtual void onFactoryRestore() = 0;
    virtual void onChart() = 0;
    // The concentration box (and what goes with it) after a live result; nullopt is "no value".
    virtual void showConcentration(const std::optional<std::int32_t>& raw) = 0;
    // The Read button offers to stop.
    virtual bool stopOffered() const = 0;

    Pass readLivePass() override;
    void updateControls() override;
    // Esc stops the reading, or closes, from any control.
    bool eventFilter(QObject* watched, QEvent* event) override;

    void onReadButton();
    // The characteristics unless they were read already; false when the window closed meanwhile.
    bool characteristicsRead();
    // The chart over the characteristics, set up by `prepare` when it opens.
    void showChart(const std::function<void(frmRaport&)>& prepare);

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
    QLabel* Label2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    QPushButton* calibrate_ = nullptr;
};
