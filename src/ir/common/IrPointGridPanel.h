#pragma once

#include "ir/engine/IrDevice.h"
#include "ir/engine/IrGrid.h"
#include "ir/engine/IrGridChecks.h"
#include "modules/base/WindowCaptions.h"

#include <QGroupBox>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Multipoint calibration" (Frame9) of the IR windows: the point grid of rows 1..11 with its
// ticks, concentrations, Ch1 and Ch2 boxes and Capture buttons, the fit options and the grid's
// buttons (hypothetical data, read points, read factory, CALIBRATE, Chart), working on the
// window's calibration engine.
namespace ir {

class IrPointGridPanel : public QGroupBox {
    Q_OBJECT
public:
    struct Hooks {
        // Runs a sequence that talks to the module as the window's job (Busy, enabling).
        std::function<void(const std::function<void()>&)> inJob;
        // The window's fields the engine also takes (range text, gas name, serial number).
        std::function<void(IrGrid&)> windowFields;
    };
    IrPointGridPanel(IrDevice& device, Hooks hooks, QWidget* parent);

    // The captions of the panel's controls, for the window's caption table; the Capture
    // buttons' tool tip is set after the table is applied.
    static void AddCaptions(std::vector<modulewindow::Caption>& table);
    void applyCaptureTip();

    IrGrid grid() const;
    void showGrid(const IrGrid& grid);
    // Every row "0" and "------", the ticks kept.
    void resetGrid();
    void setUnit(const QString& unit);
    // Capture works while the reading runs; the calibration buttons only while it is stopped.
    void enableCaptures(bool on);
    void enableButtons(bool on);

private:
    struct GridRow {
        QCheckBox* tick = nullptr;          // Check2(i)
        QLineEdit* concentration = nullptr; // txtStezenie(i)
        QLineEdit* ch1 = nullptr;           // Text2(i)
        QLineEdit* ch2 = nullptr;           // Text21(i)
        QPushButton* capture = nullptr;     // cmdKalibruj(i)
    };

    void connectHandlers();
    void showPointCount();
    void selectBox(const GridCell& cell);
    void onRowTicked(int row);
    void onCapture(int row);
    void onHypotheticalData();
    void onReadPoints(PointSet set);
    void onCalibrate();
    void onChart();

    IrDevice& device_;
    Hooks hooks_;
    std::array<GridRow, 11> rows_{};
    QLabel* lblJedn1 = nullptr;
    std::array<QRadioButton*, 2> Option2{};
    QLabel* Label13 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command18 = nullptr;
};

} // namespace ir
