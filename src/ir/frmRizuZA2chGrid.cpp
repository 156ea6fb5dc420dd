// The point grid and the calibration engine's buttons.
#include "ir/frmRizuZA2ch.h"

#include "ir/IrCalibrate.h"
#include "ir/IrState.h"
#include "ir/frmRaport.h"
#include "modules/WindowParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Uses the same conversion as the ir code, so a text counts as a signal here exactly when
// pointSignal yields a value for it.
bool isSignal(const QString& text) {
    return ir::pointSignal(text).has_value();
}

} // namespace

// Returns a copy of what the window shows. The handlers let the calibration code work on that copy
// and then put it back with showGrid, so the ir functions never touch the widgets.
ir::IrGrid frmRizuZA2ch::grid() const {
    ir::IrGrid g;
    for (int i = 1; i <= ir::CalRows; ++i) {
        const GridRow& r = rows_[std::size_t(i - 1)];
        ir::IrGridRow& row = g.row(i);
        row.ticked = r.tick->isChecked();
        row.concentration = r.concentration->text();
        row.ch1 = r.ch1->text();
        row.ch2 = r.ch2->text();
    }
    // Gives 0 for linear, 1 for non-linear and -1 if neither button is selected.
    g.approximationOption = Option2[0]->isChecked() ? 0 : Option2[1]->isChecked() ? 1 : -1;
    g.rangeText = Text5->text();
    g.gasName = Text6->text();
    g.serial = Text13->text();
    return g;
}

// Writes back only the point rows; the fit option, range, gas name and serial number in the grid
// are ignored, so changes to them do not reach the screen this way.
void frmRizuZA2ch::showGrid(const ir::IrGrid& g) {
    for (int i = 1; i <= ir::CalRows; ++i) {
        const GridRow& r = rows_[std::size_t(i - 1)];
        const ir::IrGridRow& row = g.row(i);
        r.tick->setChecked(row.ticked);
        r.concentration->setText(row.concentration);
        r.ch1->setText(row.ch1);
        r.ch2->setText(row.ch2);
    }
    // Comes last because the count is taken from the boxes, which must already hold the new rows.
    showPointCount();
}

// Returns the texts of all rows to the defaults of a new IrGrid but carries the present ticks
// over, so the choice of points survives.
void frmRizuZA2ch::resetGrid() {
    ir::IrGrid fresh;
    for (int i = 1; i <= ir::CalRows; ++i)
        fresh.row(i).ticked = rows_[std::size_t(i - 1)].tick->isChecked();
    showGrid(fresh);
    for (const GridRow& r : rows_)
        r.ch1->selectAll();
}

void frmRizuZA2ch::showPointCount() {
    Label13->setText(modulewindow::Text("TxtSIR_037") + QStringLiteral(": ") +
                     QString::number(ir::LiczbaPKalibracji(grid())));
}

// Rows are numbered from 1, so cell.row must lie between 1 and CalRows; 0 would index outside
// rows_. A field other than Concentration or Ch1 selects the Ch2 box.
void frmRizuZA2ch::selectBox(const ir::GridCell& cell) {
    const GridRow& r = rows_[std::size_t(cell.row - 1)];
    QLineEdit* box = cell.field == ir::GridField::Concentration ? r.concentration
                     : cell.field == ir::GridField::Ch1         ? r.ch1
                                                                : r.ch2;
    box->setFocus();
    box->selectAll();
}

// Unticking only updates the count. Ticking also leads the user to a signal box whose text is not
// a signal.
void frmRizuZA2ch::onRowTicked(int row) {
    showPointCount();
    const GridRow& r = rows_[std::size_t(row - 1)];
    if (!r.tick->isChecked())
        return;
    if (!isSignal(r.ch1->text()))
        selectBox({row, ir::GridField::Ch1});
    // Checked independently of Ch1: if both signals are missing, both selections run and the focus
    // ends in the Ch2 box.
    if (!isSignal(r.ch2->text()))
        selectBox({row, ir::GridField::Ch2});
}

void frmRizuZA2ch::onCapture(int row) {
    ir::IrGrid g = grid();
    ir::Capture(g, row);
    showGrid(g);
}

void frmRizuZA2ch::onHypotheticalData() {
    ir::IrGrid g = grid();
    // The step and unit come from the shared state, not from the texts in the window.
    const IrState& s = irState();
    ir::PodstawDigs(g, s.IrDeltaPpm, s.IrUnit);
    showGrid(g);
}

void frmRizuZA2ch::onReadPoints(ir::PointSet set) {
    Job job(*this);
    // Starts from what is on screen, so rows the device did not deliver keep the texts they had.
    ir::IrGrid g = grid();
    // A read broken off shows the rows it reached.
    device_.ReadCalPoints(set, g);
    showGrid(g);
}

// Runs the calibration engine on a copy of the grid. The hooks are its way back to the window:
// selecting a cell, showing intermediate rows and opening the chart.
void frmRizuZA2ch::onCalibrate() {
    Job job(*this);
    ir::IrGrid g = grid();
    ir::CalibrateHooks hooks;
    hooks.selectCell = [this](const ir::GridCell& cell) { selectBox(cell); };
    // Captures the local grid by reference to show its state at the moment of the call, so the
    // hooks must not be called after this method has returned.
    hooks.gridChanged = [this, &g] { showGrid(g); };
    hooks.showChart = [this] { frmRaport::Open(this); };
    ir::Calibrate(device_, g, hooks);
    // Shows the final rows whatever the result was, including changes that were not announced
    // through gridChanged.
    showGrid(g);
}

void frmRizuZA2ch::onChart() {
    // The characteristic is read inside the callback, so the Job exists only while that read runs
    // and not for the whole time the chart is being opened.
    frmRaport::OpenFromChartButton(this, [this] {
        Job job(*this);
        device_.CzytajCharakterystykeIR();
    });
}
