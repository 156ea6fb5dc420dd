// Zeroing, the cross-corrections and the dialogs the window opens.
#include "ir/slot/frmRizuZA2ch.h"

#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/common/IrWindowParts.h"
#include "ir/common/diaDividerIR.h"
#include "ir/common/diaTypIR.h"
#include "ir/common/diaZakresIR.h"
#include "ir/common/diaZeroShiftIR.h"
#include "ir/engine/IrState.h"
#include "link/DeviceIdentity.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"
#include "modules/common/diaAVRTime.h"
#include "modules/common/diaSerial.h"

#include <QLineEdit>

namespace {

using modulewindow::Text;

// The texts of a correction's input box and of its outcome.
struct CorrectionTexts {
    QString prompt;
    QString title;
    // Shown when the value read back after the write is the one that was sent.
    QString saved;
    // Shown when the read-back differs or did not come.
    QString notSaved;
    QString range; // of what may be typed
};

// Co2 and Ch4 return inside the switch, while O2 leaves it and gets the texts at the end. A new
// enumerator without a case of its own would therefore end up with the O2 texts and their negative
// range.
CorrectionTexts textsOf(ir::Correction correction) {
    switch (correction) {
    case ir::Correction::Co2:
        return {QStringLiteral("Enter new correction factor for CO2"), QStringLiteral("Correction for CO2"),
                Text("TxtIrWin_001"), Text("TxtIrWin_002"), QStringLiteral("0 .. 65535")};
    case ir::Correction::Ch4:
        return {Text("TxtSIR_031"), Text("TxtSIR_032"), Text("TxtSIR_033"), Text("TxtSIR_034"),
                QStringLiteral("0 .. 65535")};
    case ir::Correction::O2:
        break;
    }
    return {QStringLiteral("Enter new correction factor for O2\n(negative value!)"),
            QStringLiteral("Correction for O2"), Text("TxtIrWin_005"), Text("TxtIrWin_002"),
            QStringLiteral("-65535 .. 0")};
}

} // namespace

// The channel comes from the device variant and not from a fixed number. onRemoveZero has to use
// the same one, or it would remove the zeroing of another channel.
void frmRizuZA2ch::onZeroing() {
    Job job(*this);
    if (device_.ZeroChannel(device_.variant().zeroingChannel))
        prompter().information(modMain::DefaultTitle(), Text("TxtMsg_026"));
    else
        modulewindow::ShowWriteFailed();
}

void frmRizuZA2ch::onRemoveZero() {
    Job job(*this);
    if (device_.UsuwajZerowanie(device_.variant().zeroingChannel))
        prompter().message(Prompter::Icon::None, modMain::DefaultTitle(), Text("TxtMsg_046"),
                           Prompter::Buttons::Ok);
    else
        modulewindow::ShowWriteFailed();
}

// The value is asked for, parsed, written, read back, shown and only then reported. Nothing is
// sent to the module before the text has passed ParseCorrection.
void frmRizuZA2ch::onCorrection(ir::Correction correction) {
    const CorrectionTexts texts = textsOf(correction);
    const std::optional<QString> typed =
        prompter().input(texts.prompt, texts.title, correctionBox(correction)->text());
    // Cancel gives no value, and an empty or blank text counts the same: the correction stays as
    // it is, without a message. To clear a correction, 0 has to be typed.
    if (!typed || typed->trimmed().isEmpty())
        return;
    const ir::ParsedCorrection parsed = ir::ParseCorrection(correction, *typed);
    switch (parsed.entry) {
    case ir::CorrectionEntry::PositiveO2:
        prompter().warning(Text("TxtIrWin_004"), Text("TxtIrWin_003"));
        return;
    case ir::CorrectionEntry::Refused:
        // The range in the message fits the correction, for example "-65535 .. 0" for O2.
        prompter().error(texts.title, Text("TxtIrWin_006") + u' ' + texts.range);
        return;
    case ir::CorrectionEntry::Valid:
        break;
    }
    // The Job starts only now, so the window is not held in one while the user types or reads a
    // refusal.
    Job job(*this);
    const ir::CorrectionWrite written = ir::WriteCorrection(correction, parsed.cellValue);
    // What the module holds is shown either way.
    showCorrection(correction,
                   written.readBack ? std::optional<std::int32_t>(*written.readBack) : std::nullopt);
    // The comparison uses the value in the form it was written to the cell, not the typed text. A
    // missing or different read-back counts as not saved, even if the write itself was sent.
    if (written.kept(parsed.cellValue))
        prompter().information(modMain::DefaultTitle(), texts.saved);
    else
        prompter().error(modMain::DefaultTitle(), texts.notSaved);
}

void frmRizuZA2ch::onAveragingTimes() {
    modulewindow::RunDialogNamingOpener<diaAVRTime>(*this);
}

void frmRizuZA2ch::onSerialNumber() {
    modulewindow::RunDialogNamingOpener<diaSerial>(*this);
}

void frmRizuZA2ch::onGasType() {
    // The dialog finds this window by the module type.
    diaTypIR dialog(this);
    modulewindow::RunDialog(dialog);
    // Run after the dialog whether or not anything was changed there, since it only copies the
    // current state.
    keepDescriptorFromState();
}

// Unlike the other dialogs opened here, this one runs through RunWithReadingPaused, so it does not
// share the link with the live passes.
void frmRizuZA2ch::onRange() {
    irwindow::RunWithReadingPaused(*this, [this] {
        // The dialog leaves CallerForm set.
        modulewindow::RunDialogWithOpener<diaZakresIR>(*this, modulewindow::AfterDialog::KeepOpener);
    });
}

void frmRizuZA2ch::onDivider() {
    modulewindow::RunDialogWithOpener<diaDividerIR>(*this, modulewindow::AfterDialog::ClearOpener);
    // The divider dialog may have changed the decimals or unit in the IR state, and the window's
    // copy has to follow.
    keepDescriptorFromState();
}

// The descriptor holds only gas, unit and decimals, so a new zero shift leaves nothing to copy
// back.
void frmRizuZA2ch::onZeroShift() {
    modulewindow::RunDialogWithOpener<diaZeroShiftIR>(*this, modulewindow::AfterDialog::ClearOpener);
}

void frmRizuZA2ch::keepDescriptorFromState() {
    // A descriptor that was never read stays missing. Filling it from the shared state could show
    // a unit this module did not report.
    if (!settings_.descriptor)
        return;
    const IrState& s = irState();
    // The gas is kept in the device status, the unit and decimals in the IR state. The descriptor
    // is replaced as a whole, and the next live pass takes the unit in Label6 from it.
    settings_.descriptor = ir::IrModuleSettings::Descriptor{deviceStatus().IrGasType, s.IrUnit, s.IrDecimals};
}
