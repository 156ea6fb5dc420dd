#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QChart;

// The calibration-curve chart of an IR module: the active and factory characteristics as read
// from the module and the one just calculated, each with its points, over concentration in ppm
// and signal in uV. It draws what the IR state holds and writes nothing to the module.
class frmRaport : public QDialog {
    Q_OBJECT
public:
    explicit frmRaport(QWidget* parent = nullptr);

    // Rebuilds the chart from the IR state and the six boxes.
    void WypelnijWykres();
    void ApplyLanguage();

    // Check1(1) .. Check1(6): lines and points of the active, calculated and factory curves.
    QCheckBox* Check1(int index) const;
    QChart* chart() const { return chart_; }

    // The loaded chart, if any.
    static frmRaport* Find();
    // Shows the chart owned by `owner` in the show mode of the program (returning when a modal
    // chart closes); a loaded chart only gets the focus.
    static void Open(QWidget* owner);
    // The "Chart" buttons: the characteristics are read first when they have not been read
    // since the window opened; a loaded chart only gets the focus; else the active curve's
    // box is ticked and the chart opened.
    static void OpenFromChartButton(QWidget* owner, const std::function<void()>& readCharacteristics);
    // The chart owned by `owner`: a loaded one only gets the focus, else a new one is set up by
    // `prepare` and shown in the show mode of the program.
    static void OpenOrFocus(QWidget* owner, const std::function<void(frmRaport&)>& prepare);

private:
    void numberVerticalAxis();

public:
    QChart* chart_;
    std::array<QLineSeries*, 3> curves_{};    // active, calculated, factory
    std::array<QScatterSeries*, 3> points_{}; // likewise
    std::array<QCheckBox*, 6> boxes_{};
    QValueAxis* axisX_;
    // The signal scale with the divisions of the fill; its numbers are drawn by axisYNumbers_.
    QValueAxis* axisY_;
    // The same range, numbered at whole divisions as far apart as the numbers need to read whole.
    QValueAxis* axisYNumbers_;
    QLabel* lblDate_;
};

namespace ir {

// Refills every loaded chart: the windows hand it to the calibration engines, which call it
// after a fit or a write.
void RefreshLoadedCharts();

} // namespace ir
