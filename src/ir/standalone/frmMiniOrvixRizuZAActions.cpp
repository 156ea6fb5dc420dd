// Zeroing, the hardware writes and the dialogs the window opens.
#include "ir/standalone/frmMiniOrvixRizuZA.h"

#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/common/diaDividerIR.h"
#include "ir/common/diaTypIR.h"
#include "ir/common/diaZakresIR.h"
#include "ir/common/diaZeroShiftIR.h"
#include "ir/engine/IrState.h"
#include "ir/standalone/StandAloneIrHardware.h"
#include "link/DeviceIdentity.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"
#include "modules/common/diaAVRTime.h"
#include "modules/common/diaSerial.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>

namespace {

using modulewindow::NoValue;
using modulewindow::Text;

// The refusal box is built from a translated text followed by the allowed range, so callers pass
// the range as ready-made display text such as "0 .. 255".
void showRange(const QString& range) {
    prompter().error(modMain::DefaultTitle(), Text("TxtMod_001") + u' ' + range);
}

// The outcome of a hardware write: nothing more when it was kept.
void report(ir::HardwareWrite result, const QString& range) {
    // A kept value passes through silently; a refused one names the range, and one the sensor did
    // not keep gets the general write failure box.
    if (result == ir::HardwareWrite::Refused)
        showRange(range);
    else if (result == ir::HardwareWrite::NotKept)
        modulewindow::ShowWriteFailed();
}

} // namespace

// The zeroed channel comes from the device variant, so one handler serves all sensor types. The
// job lives to the end of the method and therefore still covers the message box.
void frmMiniOrvixRizuZA::onZeroing() {
    Job job(*this);
    if (device_.ZeroChannel(device_.variant().zeroingChannel))
        prompter().information(modMain::DefaultTitle(), Text("TxtMsg_026"));
    else
        modulewindow::ShowWriteFailed("TxtMiniIr_001");
}

// Uses the same variant channel as onZeroing, which it must, or it would remove a zero from a
// channel that was not zeroed here.
void frmMiniOrvixRizuZA::onRemoveZero() {
    Job job(*this);
    if (device_.UsuwajZerowanie(device_.variant().zeroingChannel))
        prompter().information(modMain::DefaultTitle(), Text("TxtMsg_046"));
    else
        modulewindow::ShowWriteFailed("TxtMiniIr_001");
}

void frmMiniOrvixRizuZA::onGasType() {
    // The dialog finds this window by the module type and writes the gas name into s_.Text6.
    diaTypIR dialog(this);
    modulewindow::RunDialog(dialog);
}

// Unlike the other dialogs opened in this file, this one runs inside RunWithReadingPaused; keep
// the dialog call inside the lambda so that the pause spans it.
void frmMiniOrvixRizuZA::onRange() {
    irwindow::RunWithReadingPaused(*this, [this] {
        modulewindow::RunDialogWithOpener<diaZakresIR>(*this, modulewindow::AfterDialog::KeepOpener);
    });
}

void frmMiniOrvixRizuZA::onDivider() {
    modulewindow::RunDialogWithOpener<diaDividerIR>(*this, modulewindow::AfterDialog::ClearOpener);
}

void frmMiniOrvixRizuZA::onZeroShift() {
    modulewindow::RunDialogWithOpener<diaZeroShiftIR>(*this, modulewindow::AfterDialog::ClearOpener);
}

void frmMiniOrvixRizuZA::onAveragingTimes() {
    modulewindow::RunDialogNamingOpener<diaAVRTime>(*this);
}

void frmMiniOrvixRizuZA::onSerialNumber() {
    modulewindow::RunDialogNamingOpener<diaSerial>(*this);
}

// Both boxes must hold a number before the job starts, so an unusable entry leaves without any
// write, not even of the first value.
void frmMiniOrvixRizuZA::onPotentiometers() {
    const auto base = modulewindow::NumberIn(txtPote[0]);
    if (!base)
        return;
    const auto aux = modulewindow::NumberIn(txtPote[1]);
    if (!aux)
        return;
    Job job(*this);
    const ir::PotentiometerWrite w = ir::ZapiszNastPotencjometru(*base, *aux);
    // The boxes take the values the write returned, not the typed ones. Only base is tested, so
    // the write has to fill base and aux together.
    if (w.base) {
        txtPote[0]->setText(QString::number(*w.base));
        txtPote[1]->setText(QString::number(*w.aux));
    }
    report(w.result, QStringLiteral("0 .. 255"));
}

// The index selects one of the two amplitude boxes and is passed on to the write, so it must be 0
// or 1.
void frmMiniOrvixRizuZA::onAmplitude(int index) {
    QLineEdit* box = txtAmpli[std::size_t(index)];
    const auto amplitude = modulewindow::NumberIn(box);
    if (!amplitude)
        return;
    // The window may be gone once the job ends, because a close during a write takes effect
    // afterwards; members are touched below only after testing this pointer.
    const QPointer<frmMiniOrvixRizuZA> self(this);
    ir::AmplitudeWrite w;
    {
        Job job(*this);
        w = ir::ZapiszNastAmplitudy(*amplitude, index);
        // The box shows what was read back, or the no-value text when nothing was, and is updated
        // before any message appears.
        box->setText(w.readBack ? QString::number(*w.readBack) : NoValue);
        report(w.result, QStringLiteral("0 .. 8388607"));
    }
    // Only a refusal ends here. A write that was not kept still goes on to the reading and the
    // wait.
    if (!self || w.result == ir::HardwareWrite::Refused)
        return;
    // The sensor settles after a new amplitude: the reading starts again and counts the wait.
    Command7_Click();
    if (!self)
        return;
    // Set after the click handler returns, so a cycle run inside that call cannot use up part of
    // the wait. From here countAmplitudeWait lowers it once per cycle.
    irHardware().IrAmplitudeWait = ir::AmplitudeWaitCycles;
    progressBar()->setValue(ir::AmplitudeWaitCycles);
    progressBar()->show();
}

void frmMiniOrvixRizuZA::onHeater() {
    const auto mode = modulewindow::CheckedOption(heaterModes_);
    if (!mode)
        return;
    // Only the box the mode writes must hold a number.
    double power = 0;
    double celsius = 0;
    // Mode 0 takes the power box and mode 1 the temperature box; any other mode needs neither, and
    // both values go out as 0.
    if (*mode == 0) {
        const auto typed = modulewindow::NumberIn(txtHeater);
        if (!typed)
            return;
        power = *typed;
    } else if (*mode == 1) {
        const auto typed = modulewindow::NumberIn(txtTemp);
        if (!typed)
            return;
        celsius = *typed;
    }
    Job job(*this);
    const ir::HardwareWrite result = ir::ZapiszNastGrzalki(std::uint8_t(*mode), power, celsius);
    // After any attempt that was not refused, the option and both boxes are reloaded from the
    // hardware state. The temperature is held in hundredths of a degree, so 2550 shows as 25.5.
    if (result != ir::HardwareWrite::Refused) {
        const IrHardwareState& h = irHardware();
        modulewindow::CheckOption(heaterModes_, h.IrHeaterMode);
        txtHeater->setText(QString::number(h.IrHeaterPower));
        txtTemp->setText(QString::number(h.IrHeaterTemperature / 100.0));
    }
    report(result, *mode == 0 ? QStringLiteral("0 .. 255") : QStringLiteral("-327.68 .. 327.67"));
}

void frmMiniOrvixRizuZA::onHeaterOption(int mode) {
    // The box the mode writes is lit, the other one greyed.
    const QString lit = QStringLiteral("background-color: palette(light)");
    const QString face = QStringLiteral("background-color: palette(button)");
    // Only the background changes, not whether a box can be edited. A mode other than 0 or 1
    // leaves both boxes as the last choice painted them.
    if (mode == 0) {
        txtHeater->setStyleSheet(lit);
        txtTemp->setStyleSheet(face);
    } else if (mode == 1) {
        txtHeater->setStyleSheet(face);
        txtTemp->setStyleSheet(lit);
    }
}
