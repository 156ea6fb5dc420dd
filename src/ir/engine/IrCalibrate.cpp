/*
 * Runs a calibration as a chain of gates, each of which ends it with its own result. The grid is
 * checked and sorted in place, then copied into the shared IR state, and from there on the
 * coverage test, the fit and the device writes work from that state. The order matters: the fit
 * needs the X20 read back from the module and the points in rising order. Capturing a row is
 * separate and only fills the grid that a later run checks.
 */
#include "ir/engine/IrCalibrate.h"

#include "core/AppState.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "ir/engine/CalibrationRecord.h"
#include "ir/engine/IrDevice.h"
#include "ir/engine/IrFileNames.h"
#include "ir/engine/IrFit.h"
#include "ir/engine/IrState.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"

namespace ir {

namespace {

using modMain::DictText;

QString text(const char* key) {
    return DictText(QString::fromLatin1(key));
}

QString title() {
    return text("TxtMsg_025");
}

// Also shown when the factory copy fails, not just after a failed fit.
void showFitFailure() {
    prompter().error(title(), text("TxtMsg_044") + QStringLiteral("\n\n") + text("TxtMsg_045"));
}

// The writes after the user agreed, and what they leave in the module.
CalibrateResult writeCalibration(IrDevice& device, const IrGrid& grid) {
    // The chain stops at the first step that fails: later ones are not sent, and earlier ones are
    // not undone.
    if (!device.UsuwajZerowanie(device.variant().zeroingChannel) || !device.OdeslijPunktyKalibracyjne() ||
        !device.OdeslijDateKalibracji() || !device.OdeslijTabeleKalibracyjna(grid)) {
        prompter().error(title(), text("TxtMsg_043"));
        return CalibrateResult::NotWritten;
    }
    if (!prompter().askedYes(Prompter::Icon::Warning, title(),
                             text("TxtMsg_040") + QStringLiteral("\n\n") + text("TxtMsg_041"),
                             Prompter::Buttons::YesNo))
        return CalibrateResult::Written;
    if (device.OdeslijPunktyKalibracyjneFactory() && device.OdeslijTabeleKalibracyjnaFactory()) {
        prompter().information(title(), text("TxtMsg_042"));
        return CalibrateResult::FactoryWritten;
    }
    showFitFailure();
    return CalibrateResult::FactoryNotWritten;
}

} // namespace

CalibrateResult Calibrate(IrDevice& device, IrGrid& grid, const CalibrateHooks& hooks) {
    IrState& state = irState();
    const std::uint8_t unit = state.IrUnit;
    if (!PoprawneDaneDoKalibracji(grid, unit, hooks.selectCell))
        return CalibrateResult::GridRefused;
    // Checked above: row 1's Ch2 is a number that fits the cell.
    if (!device.ZapiszX20(modMain::NumberBoxValue(grid.row(1).ch2).value_or(0))) {
        prompter().message(Prompter::Icon::None, QString(), text("TxtMsg_034"), Prompter::Buttons::Ok);
        return CalibrateResult::X20NotWritten;
    }
    if (!SortCalibrationPoints(grid, unit))
        return CalibrateResult::SortDeclined;
    callHook(hooks.gridChanged);
    // A value here is the cell that breaks the rising order; an empty result lets the calibration
    // go on.
    if (const auto cell = SygnalyKalibracyjneRosnace(grid)) {
        callHook(hooks.selectCell, *cell);
        prompter().error(title(), text("TxtMsg_038"));
        return CalibrateResult::SignalsNotRising;
    }
    UstalTabKal(grid, state);
    // Told a second time because the table set-up may have replaced unreadable signals of unticked
    // rows with "0".
    callHook(hooks.gridChanged);
    if (!PokrycieZakresu(state) && !prompter().askedYes(Prompter::Icon::Warning, title(),
                                                        text("TxtMsg_035") + u'\n' + text("TxtMsg_036") +
                                                            QStringLiteral("\n\n") + text("TxtMsg_037"),
                                                        Prompter::Buttons::YesNoCancel))
        return CalibrateResult::CoverageDeclined;
    const bool ok = ObliczAproksymacje(state, grid.approximationOption, deviceStatus().IrGasType,
                                       device.variant().normalisationConstant);
    // The curve is filled even when the fit fails, so the user sees it before the failure box
    // appears.
    callHook(hooks.curvesChanged);
    callHook(hooks.showChart);
    if (!ok) {
        showFitFailure();
        return CalibrateResult::FitFailed;
    }
    if (!prompter().askedYes(Prompter::Icon::Question, title(), text("TxtMsg_039"),
                             Prompter::Buttons::YesNoCancel))
        return CalibrateResult::WriteDeclined;
    const CalibrateResult result = writeCalibration(device, grid);
    // Needed after a failed write too, since the entries read back up to then have already changed
    // the curves in the state.
    callHook(hooks.curvesChanged);
    return result;
}

void Capture(IrGrid& grid, int row) {
    const IrState& state = irState();
    grid.row(row).ch1 = gridSignalText(state.IrSignalCh1);
    grid.row(row).ch2 = gridSignalText(state.IrSignalCh2);
    // The whole grid is saved after each captured row, not just the row that changed.
    WriteTemporaryPointFile(WorkingFolder(), grid, state);
}

} // namespace ir
