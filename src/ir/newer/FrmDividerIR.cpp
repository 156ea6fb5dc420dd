/*
 * Two modal choices that end in a write to the module: the divider settings and the measuring
 * range. Both save handlers take the same path: check that something is chosen, ask, write,
 * report. accept() stands only at the end of that path, so a missing choice, a refusal or a failed
 * write returns to the dialog with the choice still there to correct or try again.
 */
#include "ir/newer/FrmDividerIR.h"

#include "core/CodeTables.h"
#include "core/Prompter.h"
#include "ir/engine/IrState.h"
#include "modules/base/WindowParts.h"

#include <QRadioButton>

namespace {

using modulewindow::Text;

} // namespace

FrmDividerIR::FrmDividerIR(QWidget* parent) : diaDividerIR(parent) {
    // The name has to be set before applyCaptions, because the first entry of the list looks it up
    // through objectName() to address the dialog itself.
    setObjectName(QStringLiteral("FrmDividerIR"));
    using modulewindow::Key;
    applyCaptions({{objectName(), {Key("frmDivi_001")}},
                   {"Frame1", {Key("frmDivi_002")}},
                   {"Frame2", {Key("frmDivi_003")}},
                   {"Frame3", {Key("frmDivi_004")}},
                   {"Frame4", {Key("frmDivi_005")}},
                   {"Frame5", {Key("frmDivi_006")}}});
}

void FrmDividerIR::onSave() {
    const std::pair<const Options*, const char*> groups[] = {
        {&Option1, "TxtMsg_p_007"}, {&Option2, "TxtMsg_p_008"}, {&Option4, "TxtMsg_p_009"},
        {&Option3, "TxtMsg_p_010"}, {&Option5, "TxtMsg_p_011"},
    };
    // The table's order decides which message appears when several groups are empty: Option4 is
    // tested before Option3. The first group without a checked button ends the save before any
    // question or write.
    for (const auto& [options, message] : groups)
        if (!CheckedIndex(*options)) {
            prompter().message(Prompter::Icon::None, windowTitle(), Text(message), Prompter::Buttons::Ok);
            return;
        }
    if (!prompter().askedYes(Prompter::Icon::Question, Text("TxtMsg_p_013"), Text("TxtMsg_p_012"),
                             Prompter::Buttons::YesNo))
        return;
    if (!writeChosen()) {
        prompter().error(Text("TxtMsg_p_016"), Text("TxtMsg_p_015"));
        return;
    }
    prompter().message(Prompter::Icon::None, windowTitle(), Text("TxtMsg_p_014"), Prompter::Buttons::Ok);
    accept();
}

frmZakresIR::frmZakresIR(QWidget* parent) : diaZakresIR(parent) {
    setObjectName(QStringLiteral("frmZakresIR"));
    using modulewindow::Key;
    applyCaptions({{objectName(), {Key("frmZIR_001")}}, {"Frame1", {Key("frmZS_004")}}});
}

void frmZakresIR::onSave() {
    const auto checked = CheckedIndex(Option1);
    // This tests whether there is an index, not its value: index 0 is a valid choice and must
    // pass.
    if (!checked) {
        prompter().message(Prompter::Icon::None, windowTitle(), Text("TxtMsg_p_095"), Prompter::Buttons::Ok);
        return;
    }
    // Ranges count from 1 and buttons from 0, so the first button gives n = 1. The same n yields
    // the caption, the comparison with the present range and the value written, which keeps the
    // question and the write in step.
    const int n = *checked + 1;
    const QString caption = modMain::GetIrRangeText(DeltaPPMWgNrZakresu(n));
    const bool current = n == modMain::GetIrRangeIndex(irState().IrDeltaPpm);
    // A text cannot end in a blank (the language files trim them), so the blank before the range is ours.
    const QString question = current ? Text("TxtMsg_p_093") + u' ' + caption + u'\n' + Text("TxtMsg_p_094")
                                     : Text("TxtMsg_p_089") + u' ' + caption + u'\n' + Text("TxtMsg_p_091");
    const QString title = Text("TxtMsg_p_090");
    if (prompter().message(Prompter::Icon::Question, title, question, Prompter::Buttons::OkCancel) !=
        Prompter::Reply::Ok)
        return;
    bool kept = false;
    {
        // The inner block limits the life of this object to the write itself, so it is gone before
        // a result box opens.
        Saving saving(*this);
        kept = ZapiszZakresDoEEPROM(DeltaPPMWgNrZakresu(n));
    }
    if (!kept) {
        prompter().error(title, Text("TxtMsg_p_037"));
        return;
    }
    prompter().message(Prompter::Icon::None, title, Text("TxtMsg_p_092"), Prompter::Buttons::Ok);
    accept();
}
