// The point grid: its helpers, test data, capture, the point readers, the calibration and the chart.
#include "ir/newer/frmRizuZA2ch_lumen.h"

#include "core/CoreState.h"
#include "core/NumberText.h"
#include "core/Waits.h"
#include "ir/common/frmRaport.h"
#include "ir/engine/IrCalibrate.h"
#include "ir/engine/IrDevice.h"
#include "ir/engine/IrState.h"
#include "ir/newer/NewerIrCalibrate.h"
#include "ir/newer/NewerIrSettings.h"
#include "ir/newer/NewerIrVariant.h"
#include "ir/newer/NewerIrWrites.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>

// Takes a snapshot of the boxes as plain text, without checking numbers. Grid rows count from 1
// while rows_ counts from 0, hence the shift. Later edits in the window do not reach the copy.
ir::IrGrid frmRizuZA2ch_lumen::grid() const {
    ir::IrGrid g;
    for (int i = 1; i <= ir::CalRows; ++i) {
        const GridRow& r = rows_[std::size_t(i - 1)];
        g.row(i) = {r.tick->isChecked(), r.concentration->text(), r.ch1->text(), r.ch2->text()};
    }
    g.rangeText = Text5->text();
    g.gasName = Text6->text();
    g.serial = Text13->text();
    return g;
}

// The reverse of grid() for ticks and cells only; range, gas and serial texts are not written
// back.
void frmRizuZA2ch_lumen::showGrid(const ir::IrGrid& g) {
    for (int i = 1; i <= ir::CalRows; ++i) {
        const GridRow& r = rows_[std::size_t(i - 1)];
        r.tick->setChecked(g.row(i).ticked);
        r.concentration->setText(g.row(i).concentration);
        r.ch1->setText(g.row(i).ch1);
        r.ch2->setText(g.row(i).ch2);
    }
}

// The row counts from 1; a 0 would wrap around to a huge index.
void frmRizuZA2ch_lumen::selectBox(const ir::GridCell& cell) {
    const GridRow& r = rows_[std::size_t(cell.row - 1)];
    QLineEdit* box = cell.field == ir::GridField::Concentration ? r.concentration
                     : cell.field == ir::GridField::Ch1         ? r.ch1
                                                                : r.ch2;
    box->setFocus();
    box->selectAll();
}

// Leads the user to the first missing signal, ch1 before ch2. The concentration is not checked,
// and the tick stays even when a signal is missing.
void frmRizuZA2ch_lumen::onRowTicked(int row) {
    const GridRow& r = rows_[std::size_t(row - 1)];
    if (!r.tick->isChecked())
        return;
    if (!modMain::NumberBoxValue(r.ch1->text()))
        selectBox({row, ir::GridField::Ch1});
    else if (!modMain::NumberBoxValue(r.ch2->text()))
        selectBox({row, ir::GridField::Ch2});
}

// The engine works on a copy, so the window changes only when showGrid() puts the result back.
void frmRizuZA2ch_lumen::onCapture(int row) {
    ir::IrGrid g = grid();
    ir::Capture(g, row);
    showGrid(g);
}

namespace {

// Clears only the rows; the range, gas and serial texts taken by grid() remain for whoever uses
// the copy next.
void emptyRows(ir::IrGrid& g) {
    for (ir::IrGridRow& row : g.rows)
        row = {false, QString(), QString(), QString()};
}

} // namespace

// Shows the emptied rows for a moment before the test data, so a refill is visible even when the
// values are the same.
void frmRizuZA2ch_lumen::PodstawDigs() {
    const QPointer<frmRizuZA2ch_lumen> self(this);
    ir::IrGrid g = grid();
    emptyRows(g);
    showGrid(g);
    modMain::WaitTicks(5);
    // The window may have been closed during the wait, and showGrid() would then touch destroyed
    // boxes.
    if (!self)
        return;
    const IrState& s = irState();
    modCalibrationIR::PodstawDigs(g, s.IrDeltaPpm, s.IrUnit);
    showGrid(g);
}

// Old points are cleared first, so they cannot be taken for the newly read set.
void frmRizuZA2ch_lumen::onReadPoints(bool factory) {
    const QPointer<frmRizuZA2ch_lumen> self(this);
    ir::IrGrid g = grid();
    emptyRows(g);
    showGrid(g);
    modMain::WaitTicks(3);
    if (!self)
        return;
    // Begun only after the check above, because the job refers to this window.
    Job job(*this);
    ir::IrDevice device(ir::newerTwoChannelIrVariant());
    device.ReadCalPoints(factory ? ir::PointSet::Factory : ir::PointSet::User, g);
    showGrid(g);
}

// Runs the calibration on a copy of the grid. The engine reports through the hooks, which show
// each change while the work goes on.
void frmRizuZA2ch_lumen::SensorCalibration() {
    Job job(*this);
    // Set before the enabling rule runs, which then disables Command7 for the duration.
    calibrating_ = true;
    UstalAktywnoscWFormie();
    // The first row's ch2 becomes X20. If the box holds no usable signal, the earlier X20 stays in
    // force.
    if (const auto x20 = ir::pointSignal(rows_[0].ch2->text()))
        irState().IrX20 = *x20;
    ir::IrGrid records = grid();
    modCalibrationIR::CalibrateHooks hooks;
    hooks.selectCell = [this](const ir::GridCell& cell) { selectBox(cell); };
    // Refers to the local records that the engine is changing, so the hooks must not be kept
    // beyond this call.
    hooks.recordsChanged = [this, &records] { showGrid(records); };
    hooks.curvesChanged = ir::RefreshLoadedCharts;
    hooks.showChart = [this] {
        // A chart already loaded is ticked and redrawn here; the function passed below prepares a
        // chart in the same way. The boxes are ticked before WypelnijWykres() so that the drawing
        // can take them into account.
        if (frmRaport* loaded = frmRaport::Find()) {
            loaded->Check1(2)->setChecked(true);
            loaded->Check1(4)->setChecked(true);
            loaded->WypelnijWykres();
        }
        frmRaport::OpenOrFocus(this, [](frmRaport& chart) {
            chart.Check1(2)->setChecked(true);
            chart.Check1(4)->setChecked(true);
            chart.WypelnijWykres();
        });
    };
    hooks.pressureStored = [this] { Text25->setText(ir::ReferencePressureText(ir::newerIrSettings())); };
    modCalibrationIR::KalibrujSensorIR(records, hooks);
    showGrid(records);
    calibrating_ = false;
}

// The read is passed as a callback, so the job lasts only as long as the read itself and not as
// long as the chart is open.
void frmRizuZA2ch_lumen::onChart() {
    frmRaport::OpenFromChartButton(this, [this] {
        Job job(*this);
        modCalibrationIR::CzytajCharakterystykeIR();
    });
}
