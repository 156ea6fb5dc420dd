// What the IR parameter dialogs and the two-point window work out before anything is written:
// one table per rule.
#include "ir/engine/IrParameterRules.h"
#include "ir/engine/IrSettingsWriter.h"
#include "ir/slot/TwoPointCalibration.h"

#include "common/DecimalPoint.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ZeroShift, AcceptsZeroTo4000Rounded) {
    // Rounding comes before the range check, so 4000.4 and -0.4 are accepted as 4000 and 0. A half
    // goes to the even number: 2.5 becomes 2.
    const std::pair<double, std::optional<std::int32_t>> cases[] = {
        {0, 0}, {4000, 4000}, {4000.4, 4000}, {4001, std::nullopt}, {-1, std::nullopt}, {-0.4, 0}, {2.5, 2},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(ir::ZeroShiftToWrite(typed), expected) << typed;
}

TEST(ZeroGas, OlderFirmwareWritesWhatItCannotTakeAs32768AndNewerRefusesIt) {
    using Rules = ir::ZeroGasRules;
    struct Case {
        const char* what;
        double typed;
        Rules rules;
        // Empty means that the entry is refused and there is nothing to write.
        std::optional<std::int32_t> value;
        bool decimalPoint255;
        // Set in the older rows that write 32768; a refused newer entry shows itself by the empty
        // value alone.
        bool outOfRange;
    };
    // The rules hold the older-firmware flag, unit, decimals and divider. Older: the typed value
    // is scaled by the decimals, 1.5 with code 2 giving 150 and 0.125 giving 12.5, rounded to the
    // even 12. The limit is 30000 over the divider, so 10 allows 3000 and not 3001, and a divider
    // of 0 counts as 1. Newer: the value is kept in ppm whatever the decimals, so 2.5 % becomes
    // 25000 and 3.1 % would be 31000, above 30000.
    const Case cases[] = {
        {"older, divider 10, 3000", 3000, {true, 0, 0, 10}, 3000, false, false},
        {"older, divider 10, 3001", 3001, {true, 0, 0, 10}, 32768, false, true},
        {"older, negative", -1, {true, 0, 0, 1}, 32768, false, true},
        {"older, decimals 2", 1.5, {true, 1, 2, 1}, 150, false, false},
        {"older, decimals 2, half to even", 0.125, {true, 1, 2, 1}, 12, false, false},
        {"older, code 255", 5, {true, 0, 255, 1}, 32768, true, true},
        {"older, divider read as 0", 30000, {true, 0, 0, 0}, 30000, false, false},
        {"newer ppm", 25000, {false, 0, 0, 1}, 25000, false, false},
        {"newer ppm above 30000", 30001, {false, 0, 0, 1}, std::nullopt, false, false},
        {"newer %", 2.5, {false, 1, 2, 1}, 25000, false, false},
        {"newer % above 3", 3.1, {false, 1, 2, 1}, std::nullopt, false, false},
        {"newer, no unit", 1, {false, 7, 0, 1}, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        const ir::ZeroGasEntry entry = ir::ZeroGasToWrite(c.typed, c.rules);
        EXPECT_EQ(entry.value, c.value) << c.what;
        EXPECT_EQ(entry.decimalPoint255, c.decimalPoint255) << c.what;
        EXPECT_EQ(entry.outOfRange, c.outOfRange) << c.what;
    }
}

TEST(ZeroGas, IsShownInTheUnitItIsKeptIn) {
    using Rules = ir::ZeroGasRules;
    // Older firmware keeps the value in result units, so code 2 turns 150 into 1.5 even though the
    // unit is ppm.
    EXPECT_EQ(ir::ZeroGasShown(150, Rules{true, 0, 2, 1}, {}), dec("1.5"));
    // A given format fixes the number of decimals; the empty one above drops trailing zeros.
    EXPECT_EQ(ir::ZeroGasShown(150, Rules{true, 0, 2, 1}, QStringLiteral("0.00")), dec("1.50"));
    EXPECT_EQ(ir::ZeroGasShown(25000, Rules{false, 0, 2, 1}, {}), "25000");
    // Newer firmware keeps ppm, so % divides by 10000 and the decimal code has no part in it.
    EXPECT_EQ(ir::ZeroGasShown(25000, Rules{false, 1, 2, 1}, {}), dec("2.5"));
    EXPECT_EQ(ir::ZeroGasShown(25000, Rules{false, 3, 2, 1}, {}), "---");
    EXPECT_EQ(ir::ZeroGasRangeText(Rules{true, 0, 0, 10}), "(0..3000ppm)");
    // The older limit follows the decimals as well: 30000 with one decimal is 3000.
    EXPECT_EQ(ir::ZeroGasRangeText(Rules{true, 1, 1, 1}), "(0..3000%)");
    EXPECT_EQ(ir::ZeroGasRangeText(Rules{false, 0, 0, 1}), "(0..30000ppm)");
    EXPECT_EQ(ir::ZeroGasRangeText(Rules{false, 1, 0, 1}), "(0..3%)");
}

TEST(GridUnitChange, ConvertsNumbersOnlyFromTheUnitShown) {
    // Columns are the text, the unit shown, the unit wanted and the result. 1 % is 10000 ppm, so
    // 2.5 turns into 25000 and back. Where the units agree, the shown unit is unknown or the text
    // is no number, the text comes back as it was, which is why the 2.5 left alone is expected
    // with a point under any locale.
    const std::tuple<const char*, const char*, int, QString> cases[] = {
        {"2.5", "%", 0, "25000"},
        {"------", "%", 0, "------"},
        {"25000", "ppm", 1, dec("2.5")},
        {"25000", "ppm", 0, "25000"},
        {"2.5", "%", 1, "2.5"},
        {"7", "???", 0, "7"},
        {"", "%", 0, ""},
    };
    for (const auto& [text, shown, unit, expected] : cases)
        EXPECT_EQ(ir::GridConcentrationForUnit(QString::fromLatin1(text), QString::fromLatin1(shown),
                                               std::uint8_t(unit)),
                  expected)
            << text << " " << shown;
}

TEST(RangeAndDecimalTables, MapButtonsToCodes) {
    // Buttons count from 1: button 7 gives 40, the step of the example data.
    const std::int32_t steps[] = {1, 2, 4, 8, 10, 20, 40, 80, 100, 200, 400, 800, 1000, 2000, 4000};
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(ir::DeltaPPMWgNrZakresu(n), steps[n - 1]) << n;
    // The numbers just outside both ends give 0, which is no step in the table.
    EXPECT_EQ(ir::DeltaPPMWgNrZakresu(0), 0);
    EXPECT_EQ(ir::DeltaPPMWgNrZakresu(16), 0);
    // Code 255 comes first on button 0, which moves the others up by one: code 0 is button 1 and
    // code 3 is button 4. Codes 4 and 7 have no button.
    const std::pair<int, std::optional<int>> buttons[] = {
        {255, 0}, {0, 1}, {3, 4}, {4, std::nullopt}, {7, std::nullopt}};
    for (const auto& [code, button] : buttons) {
        EXPECT_EQ(ir::DecimalButtonOf(std::uint8_t(code)), button) << code;
        // The way back exists just for codes that have a button.
        if (button) {
            EXPECT_EQ(ir::DecimalCodeOfButton(*button), code);
        }
    }
}

TEST(SettingCells, StandAloneSensorsKeepRangeDividerAndRoundersIn66To68) {
    using ir::IrSetting;
    struct Case {
        int type;
        IrSetting setting;
        int cell;
        // Byte at which the setting starts inside its cell; 2 is the upper word, where Rounder1
        // sits beside Rounder.
        int byteIndex;
        bool word;
        // Whether a store command has to follow the write; the zero shift and the zero gas go
        // without one.
        bool stored;
    };
    // Types 25 and 27 move step, divider and rounders to cells 66 to 68, but the descriptor stays
    // in 256 and the zero gas in 264. Type 31 uses cell 14 like type 16, so a plain comparison
    // with 25 would not pick the right cells.
    const Case cases[] = {
        {16, IrSetting::DeltaPpm, 14, 0, true, true},   {16, IrSetting::Divider, 15, 0, true, true},
        {16, IrSetting::Rounder1, 16, 2, true, true},   {25, IrSetting::DeltaPpm, 66, 0, true, true},
        {25, IrSetting::Divider, 67, 0, true, true},    {25, IrSetting::Rounder, 68, 0, true, true},
        {27, IrSetting::Rounder1, 68, 2, true, true},   {27, IrSetting::GasType, 256, 0, false, true},
        {27, IrSetting::Unit, 256, 2, false, true},     {16, IrSetting::Decimals, 256, 3, false, true},
        {16, IrSetting::ZeroShift, 60, 0, true, false}, {27, IrSetting::ZeroGas, 264, 0, true, false},
        {31, IrSetting::DeltaPpm, 14, 0, true, true},
    };
    for (const Case& c : cases) {
        const ir::SettingCell at = ir::CellOf(c.setting, std::uint8_t(c.type));
        EXPECT_EQ(at.cell, c.cell) << c.type << " " << int(c.setting);
        EXPECT_EQ(at.byteIndex, c.byteIndex) << c.type << " " << int(c.setting);
        EXPECT_EQ(at.word, c.word) << c.type << " " << int(c.setting);
        EXPECT_EQ(at.stored, c.stored) << c.type << " " << int(c.setting);
    }
}

TEST(SpanValue, ScalesByTheDecimalCodeAndChecksTheRangeFirst) {
    // Code 1 multiplies by 10, so 2500 gives 25000 while 3001 would be 30010, above the limit of
    // 30000. Code 255 divides by 10, and code 5 counts as five decimals: 0.3 gives 30000. 1e300
    // has to be refused while it is still a double, since converting it to an integer is
    // undefined. An unknown code sets the flag, whereas a value out of range is just empty.
    const std::tuple<double, int, std::optional<std::int32_t>, bool> cases[] = {
        {2500, 1, 25000, false},         {3001, 1, std::nullopt, false}, {25000, 255, 2500, false},
        {0.3, 5, 30000, false},          {300, 0, 300, false},           {-1, 0, std::nullopt, false},
        {1e300, 4, std::nullopt, false}, {5, 7, std::nullopt, true},     {30000, 0, 30000, false},
    };
    for (const auto& [typed, decimals, value, unknown] : cases) {
        const ir::SpanEntry entry = ir::SpanValue(typed, std::uint8_t(decimals));
        EXPECT_EQ(entry.value, value) << typed << " code " << decimals;
        EXPECT_EQ(entry.unknownCode, unknown) << typed << " code " << decimals;
    }
}

TEST(FormatHint, FollowsTheDecimalCode) {
    const std::pair<int, const char*> cases[] = {{0, " [##0]"},     {255, " [##0]"},     {1, " [##0.0]"},
                                                 {3, " [##0.000]"}, {5, " [##0.00000]"}, {6, "???"}};
    for (const auto& [code, hint] : cases)
        EXPECT_EQ(ir::FormatHint(std::uint8_t(code)), QString::fromLatin1(hint)) << code;
}

} // namespace
