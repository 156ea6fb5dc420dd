/*
 * Lets the user choose five numeric settings of an IR module and writes them one after the other,
 * each checked against its read-back. The constructor turns the values in the IR state into button
 * positions, and writeChosen turns the checked positions back into values through the same tables.
 * onSave makes sure that each group has a choice before writeChosen reads them. The static writers
 * also put the read-back into the opener's boxes, and the unit writer converts the opener's grid
 * as well.
 */
#include "ir/common/diaDividerIR.h"

#include "core/Prompter.h"
#include "ir/engine/IrModuleSettings.h"
#include "ir/engine/IrParameterRules.h"
#include "ir/engine/IrSettingsWriter.h"
#include "ir/engine/IrState.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace {

using ir::IrSetting;

// The index is the button position, so this order must match the captions given to Option1. For
// example, 100 is at index 2, where the caption is "0.01%", which equals 100 ppm.
constexpr std::array<std::int32_t, 5> Dividers{1, 10, 100, 1000, 10000};
// Both rounder groups take their captions and their values from this table, so a value added here
// appears in both and is written correctly without further changes.
constexpr std::array<std::int32_t, 6> Rounders{1, 2, 5, 10, 50, 100};
constexpr int GridRows = 11;

// Gives the position of the first match, such as 2 for 5 in Rounders. A value outside the table,
// such as 7, gives nullopt, and its group then starts without a selected button.
template <std::size_t N>
std::optional<int> indexOf(const std::array<std::int32_t, N>& values, std::int32_t value) {
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == value)
            return int(i);
    return std::nullopt;
}

template <std::size_t N> std::vector<QString> numbers(const std::array<std::int32_t, N>& values) {
    std::vector<QString> out;
    for (const std::int32_t v : values)
        out.push_back(QString::number(v));
    return out;
}

// A number setting written with read-back and shown in the opener's box ("---" when
// unanswered).
bool saveNumber(IrSetting setting, std::int32_t value, const char* box) {
    const auto readBack = ir::WriteIrSetting(setting, value);
    IrParameterDialog::ShowInOpener(QString::fromLatin1(box),
                                    readBack ? QString::number(*readBack) : QStringLiteral("---"));
    // An empty optional never equals a value, so this is false both when no answer came and when
    // the module returned something else.
    return readBack == value;
}

// The opener's grid concentrations from the unit shown beside them to the new one.
void convertOpenerGrid(std::uint8_t unit) {
    // The old unit is taken once, before the loop, because each row must be converted from the
    // same unit.
    const QString shownUnit =
        modulewindow::ControlText(IrParameterDialog::Opener(), QStringLiteral("lblJedn_1"));
    for (int row = 1; row <= GridRows; ++row) {
        const QString box = modulewindow::ElementName("txtStezenie", row);
        const QString text = modulewindow::ControlText(IrParameterDialog::Opener(), box);
        IrParameterDialog::ShowInOpener(box, ir::GridConcentrationForUnit(text, shownUnit, unit));
    }
    // The label changes last, after all rows are done. Since it is the record of the unit the rows
    // are in, a later call converts from here and does not apply the same conversion twice.
    IrParameterDialog::ShowInOpener(QStringLiteral("lblJedn_1"), ir::UnitText(unit));
}

} // namespace

diaDividerIR::diaDividerIR(QWidget* parent)
    : IrParameterDialog(QStringLiteral("diaDividerIR"), QStringLiteral("Divider/Rounder/DP"), parent) {
    QGroupBox* Frame1 = optionGroup("Frame1", "Divider", "Option1",
                                    {QStringLiteral("1ppm"), QStringLiteral("10ppm"), QStringLiteral("0.01%"),
                                     QStringLiteral("0.1%"), QStringLiteral("1%")},
                                    Option1);
    QGroupBox* Frame2 = optionGroup("Frame2", "Rounder", "Option2", numbers(Rounders), Option2);
    QGroupBox* Frame3 = optionGroup("Frame3", "DP", "Option3",
                                    {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0.1"),
                                     QStringLiteral("0.01"), QStringLiteral("0.001")},
                                    Option3);
    QGroupBox* Frame4 = optionGroup("Frame4", "Rounder1", "Option4", numbers(Rounders), Option4);
    QGroupBox* Frame5 =
        optionGroup("Frame5", "Unit", "Option5", {QStringLiteral("ppm"), QStringLiteral("%")}, Option5);
    auto* body = new QHBoxLayout;
    // Frame4 stands before Frame3 so that the two rounders are side by side; the numbers of the
    // frames do not give their order on screen.
    for (QGroupBox* frame : {Frame1, Frame2, Frame4, Frame3, Frame5})
        body->addWidget(frame, 0, Qt::AlignTop);
    layOut(body);
    using modulewindow::Key;
    applyCaptions({{objectName(), {Key("TxtDivIR_001")}},
                   {"Frame1", {Key("TxtDivIR_002")}},
                   {"Frame2", {Key("TxtDivIR_003")}},
                   {"Frame3", {Key("TxtDivIR_004")}},
                   {"Frame4", {Key("TxtDivIR_005")}},
                   {"Frame5", {Key("TxtDivIR_006")}}});

    // Values the tables do not hold leave their group unselected, and onSave then asks for a
    // choice instead of writing a guessed one.
    const IrState& s = irState();
    Select(Option1, indexOf(Dividers, s.IrDivider));
    Select(Option2, indexOf(Rounders, s.IrRounder));
    Select(Option4, indexOf(Rounders, s.IrRounder1));
    // The decimals are kept as a code that is not the button position. DecimalButtonOf translates
    // it here, and DecimalCodeOfButton translates the chosen button back when saving.
    Select(Option3, ir::DecimalButtonOf(s.IrDecimals));
    // The unit code is itself the button position, 0 for ppm and 1 for %, so only these two codes
    // can be selected.
    Select(Option5, s.IrUnit <= 1 ? std::optional<int>(s.IrUnit) : std::nullopt);
}

bool diaDividerIR::ZapiszDividerDoEEPROM(std::int32_t value) {
    return saveNumber(IrSetting::Divider, value, "Text7");
}

bool diaDividerIR::ZapiszRounderDoEEPROM(std::int32_t value) {
    return saveNumber(IrSetting::Rounder, value, "Text8");
}

bool diaDividerIR::ZapiszRounder1DoEEPROM(std::int32_t value) {
    return saveNumber(IrSetting::Rounder1, value, "Text8a");
}

bool diaDividerIR::ZapiszUnitDoEEPROM(std::uint8_t unit) {
    const auto readBack = ir::WriteIrSetting(IrSetting::Unit, unit);
    ShowInOpener(QStringLiteral("Text15"),
                 readBack ? ir::UnitText(std::uint8_t(*readBack)) : QStringLiteral("---"));
    // The grid follows the unit the module reports, even if that is not the one asked for, so its
    // numbers agree with Text15. Without an answer the grid and its unit label stay as they are.
    if (readBack)
        convertOpenerGrid(std::uint8_t(*readBack));
    return readBack == unit;
}

bool diaDividerIR::ZapiszDPDoEEPROM(std::uint8_t decimals) {
    return saveNumber(IrSetting::Decimals, decimals, "Text11");
}

// Dereferences each CheckedIndex without a test, so the caller must first make sure that all five
// groups have a checked button.
bool diaDividerIR::writeChosen() {
    // Each global takes only what the module read back, so a write that failed leaves the
    // later ones as they were read.
    Saving saving(*this);
    // The && chain gives both the order and the stop: once one writer returns false, the writers
    // after it are not called. If the rounder fails, for instance, the divider is already written,
    // while rounder1, unit and decimals are not sent.
    return ZapiszDividerDoEEPROM(Dividers[std::size_t(*CheckedIndex(Option1))]) &&
           ZapiszRounderDoEEPROM(Rounders[std::size_t(*CheckedIndex(Option2))]) &&
           ZapiszRounder1DoEEPROM(Rounders[std::size_t(*CheckedIndex(Option4))]) &&
           ZapiszUnitDoEEPROM(std::uint8_t(*CheckedIndex(Option5))) &&
           ZapiszDPDoEEPROM(ir::DecimalCodeOfButton(*CheckedIndex(Option3)));
}

void diaDividerIR::onSave() {
    const std::pair<const Options*, const char*> groups[] = {
        {&Option1, "TxtDivIR_007"}, {&Option2, "TxtDivIR_008"}, {&Option4, "TxtDivIR_009"},
        {&Option3, "TxtDivIR_010"}, {&Option5, "TxtDivIR_011"},
    };
    // Groups are checked in their order on screen, and the first one without a choice ends the
    // save before anything is written.
    for (const auto& [options, message] : groups)
        if (!CheckedIndex(*options)) {
            prompter().message(Prompter::Icon::None, windowTitle(), modulewindow::Text(message),
                               Prompter::Buttons::Ok);
            return;
        }
    // After a failure the dialog stays open with the choices intact; saving again starts over from
    // the divider, including the settings that were already kept.
    if (writeChosen())
        accept();
    else
        showError(modulewindow::Text("TxtMsg_006"));
}
