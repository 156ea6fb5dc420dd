#pragma once

#include "ir/newer/NewerIrPoints.h"

#include <functional>

// The calibration driver of the newer IR module as plain code: the window copies its grid into
// the records and X20 from row 1's Ch2, runs the driver and shows the records again.
namespace modCalibrationIR {

struct CalibrateHooks {
    // Selects a grid box (focus, whole text) that a check names.
    std::function<void(const GridCell&)> selectCell;
    // The records changed (ordered, texts that are no number set to "0").
    std::function<void()> recordsChanged;
    // The curves in the IR state changed (after the fit and after the writes): the window
    // refills the charts it has open.
    std::function<void()> curvesChanged;
    // Shows the chart with the calculated curve and its points ticked; returns when a modal
    // chart closes.
    std::function<void()> showChart;
    // The reference pressure was stored: the window shows it.
    std::function<void()> pressureStored;
};

enum class CalibrateResult {
    RecordsRefused,
    OrderingDeclined,
    SignalsNotRising,
    CoverageDeclined,
    FitFailed, // not rising, not finite or not fitting a cell: nothing sent
    WriteDeclined,
    PointsNotWritten, // TxtMsg_p_059
    CurveNotWritten,  // TxtMsg_p_059
    Written,          // no factory copy asked
    FactoryWritten,
    FactoryNotWritten, // TxtMsg_p_060 / _061
};

// KalibrujSensorIR: validation, ordering, rising Ch1, tables, factory points, coverage question,
// fit, chart, then on request the zeroing removal, user points, date, reference pressure and
// the active curve with its record, and on request the factory points and curve. Every box has
// the title TxtMsg_p_054 but those of the checks.
CalibrateResult KalibrujSensorIR(IrCalPointRecords& records, const CalibrateHooks& hooks = {});

} // namespace modCalibrationIR
