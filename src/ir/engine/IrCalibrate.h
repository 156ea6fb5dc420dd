#pragma once

#include "ir/engine/IrGridChecks.h"

#include <functional>

// The grid buttons of the multipoint calibration as plain code: the window copies its grid in,
// calls one of these, and shows the grid again. Messages go through the prompter.
namespace ir {

class IrDevice;

struct CalibrateHooks {
    // Selects a grid box (focus, whole text) that a check names.
    std::function<void(const GridCell&)> selectCell;
    // The grid's texts changed (sorted, unticked rows' signals set to "0").
    std::function<void()> gridChanged;
    // The curves in the IR state changed (after the fit and after the writes): the window
    // refills the charts it has open.
    std::function<void()> curvesChanged;
    // Shows the chart after the fit, owned by the window; returns when a modal chart closes.
    std::function<void()> showChart;
};

// How far CALIBRATE came.
enum class CalibrateResult {
    GridRefused,   // the validation failed
    X20NotWritten, // X20 was not taken; nothing else written
    SortDeclined,
    SignalsNotRising,
    CoverageDeclined,
    FitFailed,         // the characteristic does not rise or does not fit a cell
    WriteDeclined,     // the user did not want the calibration written
    NotWritten,        // zeroing removal, points, date or characteristic failed: TxtMsg_043
    Written,           // the user calibration is in the module; no factory copy asked
    FactoryWritten,    // also the factory points and characteristic
    FactoryNotWritten, // the factory copy failed
};

// CALIBRATE: validation (with row 1's Ch2, which becomes X20), X20 written and read back,
// sorting, rising Ch1, table set-up, coverage question, fit, chart, then on request the
// zeroing removal, points, date and characteristic, and on request their factory copy. Every
// box but the X20 one has the title TxtMsg_025. X20 stays stored when a later step refuses.
CalibrateResult Calibrate(IrDevice& device, IrGrid& grid, const CalibrateHooks& hooks = {});

// "Capture" of a row: the live signals into its Ch1 and Ch2 ("---" for one without a value, which
// the calibration's checks refuse), then the temporary point file in the working folder (a
// failure is shown in the status panel only).
void Capture(IrGrid& grid, int row);

} // namespace ir
