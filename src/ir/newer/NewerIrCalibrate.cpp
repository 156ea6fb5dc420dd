/*
 * Drives a calibration as a chain of gates, each of which ends the run with its own
 * CalibrateResult. The caller's records may be reordered and have texts replaced on the way; the
 * shared IR state then carries points and curve from the fit to the writers. The hooks let a
 * window follow these changes while the run is still going. Sending begins only after the user
 * agrees to the write question, and a failure after that point does not take back what was already
 * sent.
 */
#include "ir/newer/NewerIrCalibrate.h"

#include "core/AppState.h"
#include "core/Prompter.h"
#include "ir/engine/IrFit.h"
#include "ir/engine/IrState.h"
#include "ir/newer/NewerIrFit.h"
#include "ir/newer/NewerIrWrites.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"

namespace modCalibrationIR {

namespace {

using modMain::DictText;

QString text(const char* key) {
    return DictText(QString::fromLatin1(key));
}

QString title() {
    return text("TxtMsg_p_054");
}

void showFactoryFailure() {
    prompter().error(title(), text("TxtMsg_p_060") + QStringLiteral("\n\n") + text("TxtMsg_p_061"));
}

CalibrateResult writeCalibration(const IrCalPointRecords& records, const CalibrateHooks& hooks) {
    UsuwajZerowanie(0);
    if (!OdeslijPunktyKalibracyjne()) {
        prompter().error(title(), text("TxtMsg_p_059"));
        return CalibrateResult::PointsNotWritten;
    }
    OdeslijDateKalibracji();
    // A reference pressure that is not stored does not stop the run; only the hook that shows it
    // is left out.
    if (StoreReferencePressure())
        callHook(hooks.pressureStored);
    if (!OdeslijTabeleKalibracyjna(records)) {
        prompter().error(title(), text("TxtMsg_p_059"));
        return CalibrateResult::CurveNotWritten;
    }
    if (!prompter().askedYes(Prompter::Icon::Warning, title(),
                             text("TxtMsg_p_056") + QStringLiteral("\n\n") + text("TxtMsg_p_057"),
                             Prompter::Buttons::YesNo))
        return CalibrateResult::Written;
    // The second call runs only if the first succeeded, so the factory curve is not sent when the
    // factory points failed. The user points and curve are already written by now and stay so for
    // either result.
    if (!OdeslijPunktyKalibracyjneFactory() || !OdeslijTabeleKalibracyjnaFactory()) {
        showFactoryFailure();
        return CalibrateResult::FactoryNotWritten;
    }
    prompter().information(title(), text("TxtMsg_p_058"));
    return CalibrateResult::FactoryWritten;
}

} // namespace

CalibrateResult KalibrujSensorIR(IrCalPointRecords& records, const CalibrateHooks& hooks) {
    IrState& state = irState();
    const std::uint8_t unit = state.IrUnit;
    if (!modCalibrationIR::PoprawneDaneDoKalibracji(records, unit, hooks.selectCell))
        return CalibrateResult::RecordsRefused;
    if (!modCalibrationIR::SortCalibrationPoints(records, unit))
        return CalibrateResult::OrderingDeclined;
    // Sorting may have moved rows, and the next check names a cell by its row. The window must
    // show the new order first, or the wrong box would be selected.
    callHook(hooks.recordsChanged);
    if (!modCalibrationIR::SygnalyKalibracyjneRosnace(records, hooks.selectCell))
        return CalibrateResult::SignalsNotRising;
    // This replaces unreadable texts with "0" in the records, hence the second recordsChanged
    // right after it.
    modCalibrationIR::UstalTabKal(records, state);
    callHook(hooks.recordsChanged);
    modCalibrationIR::ReadFactoryPoints();
    // The question appears only when the range is not covered; otherwise the run goes on silently.
    if (!ir::PokrycieZakresu(state) &&
        !prompter().askedYes(Prompter::Icon::Warning, title(),
                             text("TxtMsg_p_051") + u'\n' + text("TxtMsg_p_052") + QStringLiteral("\n\n") +
                                 text("TxtMsg_p_053"),
                             Prompter::Buttons::YesNoCancel))
        return CalibrateResult::CoverageDeclined;
    // The result is kept while the chart is shown, so the user sees the curve even when the fit
    // failed, and only then gets the error.
    const bool rising = modCalibrationIR::ObliczAproksymacje(state, deviceStatus().IrGasType);
    callHook(hooks.curvesChanged);
    callHook(hooks.showChart);
    if (!rising) {
        prompter().error(title(), text("TxtMsg_p_060") + QStringLiteral("\n\n") + text("TxtMsg_p_061"));
        return CalibrateResult::FitFailed;
    }
    if (!prompter().askedYes(Prompter::Icon::Question, title(), text("TxtMsg_p_055"),
                             Prompter::Buttons::YesNoCancel))
        return CalibrateResult::WriteDeclined;
    const CalibrateResult result = writeCalibration(records, hooks);
    // Called whatever the result, since a write that stopped halfway also returns through here.
    callHook(hooks.curvesChanged);
    return result;
}

} // namespace modCalibrationIR
