/*
 * Shows the measurement ranges as buttons and writes the step that belongs to the chosen one.
 * Range numbers start at 1 while button positions start at 0, so the constructor subtracts one and
 * onSave adds it again. The module stores the step, not the range number, and DeltaPPMWgNrZakresu
 * converts the number to the step for both the captions and the write.
 */
#include "ir/common/diaZakresIR.h"

#include "core/CodeTables.h"
#include "core/Prompter.h"
#include "ir/engine/IrParameterRules.h"
#include "ir/engine/IrSettingsWriter.h"
#include "ir/engine/IrState.h"
#include "modules/base/WindowParts.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int RangeCount = 15;
constexpr int NoRange = 255;

} // namespace

diaZakresIR::diaZakresIR(QWidget* parent)
    : IrParameterDialog(QStringLiteral("diaZakresIR"), QStringLiteral("Range"), parent) {
    std::vector<QString> captions;
    for (int n = 1; n <= RangeCount; ++n)
        captions.push_back(modMain::GetIrRangeText(DeltaPPMWgNrZakresu(n)));
    QGroupBox* Frame1 = optionGroup("Frame1", "Range", "Option1", captions, Option1, 3);
    auto* body = new QVBoxLayout;
    body->addWidget(Frame1);
    layOut(body);
    using modulewindow::Key;
    applyCaptions({{objectName(), {Key("TxtMsg_063")}}, {"Frame1", {Key("TxtMsg_063")}}});
    const int range = modMain::GetIrRangeIndex(irState().IrDeltaPpm);
    // NoRange is tested before the subtraction, otherwise it would become position 254. Range 1
    // selects position 0 and range 15 selects position 14.
    Select(Option1, range == NoRange ? std::nullopt : std::optional<int>(range - 1));
}

std::int32_t diaZakresIR::DeltaPPMWgNrZakresu(int rangeNumber) {
    return ir::DeltaPPMWgNrZakresu(rangeNumber);
}

// Both boxes are filled from the one read-back, so the step in Text4 and the range text in Text5
// always belong together.
bool diaZakresIR::ZapiszZakresDoEEPROM(std::int32_t step) {
    const auto readBack = ir::WriteIrSetting(ir::IrSetting::DeltaPpm, step);
    ShowInOpener(QStringLiteral("Text4"), readBack ? QString::number(*readBack) : QStringLiteral("---"));
    ShowInOpener(QStringLiteral("Text5"),
                 readBack ? modMain::GetIrRangeText(*readBack) : QStringLiteral("---"));
    return readBack == step;
}

void diaZakresIR::onSave() {
    const auto checked = CheckedIndex(Option1);
    if (!checked) {
        prompter().message(Prompter::Icon::None, windowTitle(), modulewindow::Text("TxtMsg_064"),
                           Prompter::Buttons::Ok);
        return;
    }
    bool kept = false;
    {
        Saving saving(*this);
        // The position becomes a range number before the lookup: the third button, position 2,
        // asks for the step of range 3.
        kept = ZapiszZakresDoEEPROM(DeltaPPMWgNrZakresu(*checked + 1));
    }
    if (kept)
        accept();
    else
        showError(modulewindow::Text("TxtMsg_006"));
}
