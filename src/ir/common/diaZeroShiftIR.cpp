/*
 * Edits the zero shift and the zero gas of an IR module in two text boxes. The shift is shown as
 * the plain stored number, while the gas passes through rules built from the firmware, unit,
 * decimals and divider, both when it is shown and when it is entered. onSave checks both entries
 * before it writes either, then writes the shift followed by the gas. The static writers show each
 * read-back in the opener, whose result format also shapes the gas text.
 */
#include "ir/common/diaZeroShiftIR.h"

#include "core/NumberText.h"
#include "core/Prompter.h"
#include "ir/engine/IrModuleSettings.h"
#include "ir/engine/IrParameterRules.h"
#include "ir/engine/IrSettingsWriter.h"
#include "ir/engine/IrState.h"
#include "link/LinkState.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using modulewindow::Text;

// How the module keeps its zero gas, from the IR state and its firmware.
ir::ZeroGasRules zeroGasRules() {
    // Built anew at each call, so that it reflects the current IR state and slot; a stored copy
    // could go stale when the unit, decimals or divider change.
    const IrState& s = irState();
    return {ir::HasOlderFirmware(s.IrDeviceIndex, linkState().Slot), s.IrUnit, s.IrDecimals, s.IrDivider};
}

// The opener's result format; empty shows plain numbers.
QString resultFormat() {
    // The format is a dynamic property of the opener. Without an opener, or without that property,
    // the text is empty.
    const QWidget* opener = IrParameterDialog::Opener();
    return opener ? opener->property("strResultFormat").toString() : QString();
}

QLineEdit* entryBox(const char* name, QWidget* parent) {
    auto* box = modulewindow::Named<QLineEdit>(QString::fromLatin1(name), parent);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

diaZeroShiftIR::diaZeroShiftIR(QWidget* parent)
    : IrParameterDialog(QStringLiteral("diaZeroShiftIR"), QStringLiteral("Zero shift & Zero gas"), parent) {
    QGroupBox* Frame1 = modulewindow::Group("Frame1", "Zero shift / Zero gas", this);
    auto* grid = new QGridLayout(Frame1);
    Text1 = entryBox("Text1", Frame1);
    Text2 = entryBox("Text2", Frame1);
    Label4 = modulewindow::Label(QStringLiteral("Label4"), QString(), Frame1);
    grid->addWidget(modulewindow::Label(QStringLiteral("Label5"), QStringLiteral("Zero shift"), Frame1), 0,
                    0);
    grid->addWidget(Text1, 0, 1);
    Label2 = modulewindow::Label(QStringLiteral("Label2"), QStringLiteral("(0..4000ppm)"), Frame1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(modulewindow::Label(QStringLiteral("Label1"), QStringLiteral("Zero gas"), Frame1), 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Label4, 1, 2);
    auto* body = new QVBoxLayout;
    body->addWidget(Frame1);
    layOut(body);
    using modulewindow::Fixed;
    using modulewindow::Key;
    applyCaptions({{objectName(), {Key("TxtSIR_045"), Fixed(" & "), Key("TxtCpu_008")}},
                   {"Frame1", {Key("TxtSIR_045"), Fixed(" / "), Key("TxtCpu_008")}},
                   {"Label1", {Key("TxtCpu_008")}},
                   {"Label5", {Key("TxtSIR_045")}}});

    const IrState& s = irState();
    Text1->setText(QString::number(s.IrZeroShift));
    // One set of rules serves both the gas value and the range text beside it, so the two agree on
    // how the gas is expressed.
    const ir::ZeroGasRules rules = zeroGasRules();
    Text2->setText(ir::ZeroGasShown(s.IrZeroGas, rules, resultFormat()));
    Label4->setText(ir::ZeroGasRangeText(rules));
}

bool diaZeroShiftIR::ZapiszZeroShiftDoEEPROM(std::int32_t value) {
    const auto readBack = ir::WriteIrSetting(ir::IrSetting::ZeroShift, value);
    ShowInOpener(QStringLiteral("txtZeroShift"),
                 readBack ? QString::number(*readBack) : QStringLiteral("---"));
    // The ppm text depends on the range step as well as on the shift, so it is worked out again
    // from the current IrDeltaPpm. The read-back is passed on as an optional, leaving the
    // unanswered case to ZeroShiftPpmText.
    ShowInOpener(QStringLiteral("Label16"), ir::ZeroShiftPpmText(readBack, irState().IrDeltaPpm));
    return readBack == value;
}

bool diaZeroShiftIR::ZapiszZeroGasDoEEPROM(std::int32_t value) {
    const auto readBack = ir::WriteIrSetting(ir::IrSetting::ZeroGas, value);
    ShowInOpener(QStringLiteral("txtZeroGas"),
                 readBack ? ir::ZeroGasShown(*readBack, zeroGasRules(), resultFormat())
                          : QStringLiteral("---"));
    return readBack == value;
}

// Text that is no number, or a shift that ZeroShiftToWrite rejects, leaves an empty value. One
// such entry stops the save before the module is touched, so a valid shift is not written beside
// an unusable gas.
void diaZeroShiftIR::onSave() {
    const auto shift = modMain::NumberBoxValue(Text1->text());
    const auto gas = modMain::NumberBoxValue(Text2->text());
    const auto shiftValue = shift ? ir::ZeroShiftToWrite(*shift) : std::nullopt;
    const ir::ZeroGasEntry entry = gas ? ir::ZeroGasToWrite(*gas, zeroGasRules()) : ir::ZeroGasEntry{};
    if (!shiftValue || !entry.value) {
        showError(Text("TxtMsg_065"));
        return;
    }
    // This message and the next one do not end the save; after them the writing goes on with
    // entry.value.
    if (entry.decimalPoint255)
        prompter().information(windowTitle(), QStringLiteral("DP IR != 255"));
    if (entry.outOfRange)
        showError(Text("TxtMsg_065") + QStringLiteral(": Zero Gas"));
    bool kept = false;
    {
        Saving saving(*this);
        // Both are written whatever the first one's read-back said.
        const bool shiftKept = ZapiszZeroShiftDoEEPROM(*shiftValue);
        // The gas writer stands on the left of && because the right side of && is skipped when the
        // left is false. With the operands swapped, a shift that was not kept would prevent the
        // gas from being written.
        kept = ZapiszZeroGasDoEEPROM(*entry.value) && shiftKept;
    }
    if (kept)
        accept();
    else
        showError(Text("TxtMsg_006"));
}
