/*
 * Checks the calculations behind the pressure compensation on plain values, with no dialog and no
 * module. A table read from the module is checked for completeness and falling readings; a typed
 * one is sorted and then turned into the cells to write. Both hold five pressures by five gases,
 * with the readings in one row-major array, so the reading of pressure p and gas g is at 5 * p +
 * g. The scale given by the decimals code converts between cell values and the numbers shown.
 */
#include "ir/compensation/PressureCompensation.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using ir::CompensationScale;

TEST(CompensationScale, ShowsAndTypesByTheDecimalsCodeWithTensFor255) {
    struct Case {
        int code;
        std::int32_t cell;
        const char* shown;
    };
    // The code is the number of decimals, so 1234 at code 2 is 12.34. Code 255 shows ten times the
    // cell, 123 as 1230, and an unknown code such as 7 shows the plain number.
    const Case shownCases[] = {{0, 1234, "1234"},  {2, 1234, "12.34"}, {4, -5, "-0.0005"},
                               {255, 123, "1230"}, {7, 1234, "1234"},  {2, 32767, "327.67"}};
    for (const Case& c : shownCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CompensationScale(c.code).text(c.cell), c.shown);
    }
    struct Typed {
        int code;
        double typed;
        std::optional<std::int32_t> cell;
    };
    // The way back from shown to cell: 12.345 * 100 at code 2, 1235 / 10 at code 255. The result
    // is rounded before the range is checked, which is why 327675 is refused. Both ties, 123.5 and
    // 124.5, end at the even 124.
    const Typed typedCases[] = {
        {2, 12.345, 1234},   // 1234.5 rounds half to even
        {255, 1235, 124},    // 123.5 likewise
        {255, 1245, 124},    //
        {0, 32767, 32767},   // the highest the cell holds with 32768 added
        {0, 32768, {}},      //
        {0, -32768, -32768}, //
        {0, -32769, {}},     //
        {2, 327.68, {}},     //
        {3, 1e300, {}},      // too large to be a cell value at all
        {255, 327675, {}},   // 32767.5 rounds to 32768: leaves the cell
    };
    for (const Typed& c : typedCases) {
        SCOPED_TRACE(std::to_string(c.code) + " / " + std::to_string(c.typed));
        EXPECT_EQ(CompensationScale(c.code).cellValue(c.typed), c.cell);
    }
}

TEST(CompensationScale, PressuresInTenthsRoundHalfToEven) {
    // 499.95 gives 4999.5 tenths, a tie that goes to the even 5000. 3276.8 gives 32768, one more
    // than a cell can hold.
    EXPECT_EQ(ir::PressureTenths(499.95), 5000);
    EXPECT_EQ(ir::PressureTenths(1200.1), 12001);
    EXPECT_EQ(ir::PressureTenths(3276.8), std::nullopt);
    EXPECT_EQ(ir::PressureText(10132), "1013.2");
    EXPECT_EQ(ir::PressureText(-5), "-0.5");
}

// Gases 0, 1, 3 and pressures 0, 1, 2, 4 in use, every reading rising with the pressure.
ir::CompensationTable risingTable() {
    ir::CompensationTable t;
    for (int i = 0; i < ir::CompensationPoints; ++i) {
        t.gases[std::size_t(i)] = {100 * i, i != 2 && i != 4};
        t.pressures[std::size_t(i)] = {9000 + 500 * i, i != 3};
    }
    // Along a gas each reading is 1 above the one before: gas 1 has 100, 101, 102, 103, 104. The
    // cases below change one of them.
    for (int p = 0; p < ir::CompensationPoints; ++p)
        for (int g = 0; g < ir::CompensationPoints; ++g)
            t.readings[std::size_t(5 * p + g)] = 100 * g + p;
    return t;
}

TEST(CompensationTable, FallingReadingsOnlyOfGasesInUseBetweenNeighbouringPressuresInUse) {
    struct Case {
        const char* what;
        int p, g;
        std::optional<std::int32_t> reading;
        std::vector<int> falling;
    };
    // The index reported is that of the reading at the higher pressure. 99 at p1 lies below 100 at
    // p0 and gives 5 * 1 + 1 = 6; 103 at p1 leaves 102 at p2 as the lower one and gives 11.
    const Case cases[] = {
        {"falls from p0 to p1", 1, 1, 99, {6}},
        {"falls from p1 to p2 at p1", 1, 1, 103, {11}},
        {"equal is no fall", 1, 1, 100, {}},
        {"gas not in use", 1, 2, 0, {}},
        {"p3 not in use: p2..p3 and p3..p4 are not compared", 4, 0, 0, {}},
        {"unread", 1, 1, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ir::CompensationTable t = risingTable();
        t.readings[std::size_t(5 * c.p + c.g)] = c.reading;
        EXPECT_EQ(ir::FallingReadings(t), c.falling);
    }
    EXPECT_TRUE(ir::FallingReadings(risingTable()).empty());
    EXPECT_TRUE(risingTable().complete());
    ir::CompensationTable unread = risingTable();
    // One missing number is enough to make the table incomplete, here that of a pressure in use.
    unread.pressures[4].value.reset();
    EXPECT_FALSE(unread.complete());
}

// Readings typed as 10 p + g of the place they were typed at.
ir::TypedCompensationTable typed(const std::array<QString, 5>& gases,
                                 const std::array<QString, 5>& pressures) {
    ir::TypedCompensationTable t;
    t.gases = gases;
    t.pressures = pressures;
    for (int i = 0; i < 5; ++i) {
        // Gases and pressures get different flag patterns, so flags sorted along the wrong axis
        // would show up.
        t.gasInUse[std::size_t(i)] = i % 2 == 0;
        t.pressureInUse[std::size_t(i)] = i != 1;
    }
    // The number tells where a reading came from: 42 was typed at pressure 4, gas 2.
    for (int p = 0; p < 5; ++p)
        for (int g = 0; g < 5; ++g)
            t.readings[std::size_t(5 * p + g)] = QString::number(10 * p + g);
    return t;
}

TEST(CompensationTable, SortingCarriesFlagsAndReadingsWithTheirPressureAndGas) {
    // Sorted as text, "1013" would come before "900", and "950,5" has a decimal comma, so the
    // order proves that the boxes are compared as numbers.
    ir::TypedCompensationTable t = typed({"50", "", "10", "30", "10"}, {"1013", "900", "1100", "", "950,5"});
    int steps = 0;
    ir::SortCompensationTable(t, [&steps] { ++steps; });
    EXPECT_EQ(steps, 10);
    // Pressures: 900 (was 1), 950,5 (4), 1013 (0), 1100 (2), blank (3).
    EXPECT_EQ(t.pressures, (std::array<QString, 5>{"900", "950,5", "1013", "1100", ""}));
    EXPECT_EQ(t.pressureInUse, (std::array<bool, 5>{false, true, true, true, true}));
    // Gases: 10 (was 2), 10 (4; the first of equal ones stays first), 30 (3), 50 (0), blank (1).
    EXPECT_EQ(t.gases, (std::array<QString, 5>{"10", "10", "30", "50", ""}));
    EXPECT_EQ(t.gasInUse, (std::array<bool, 5>{true, true, false, true, false}));
    const int pressureFrom[] = {1, 4, 0, 2, 3};
    const int gasFrom[] = {2, 4, 3, 0, 1};
    // The reading at row 0, column 1 must be "14", because row 0 was pressure 1 and column 1 was
    // gas 4.
    for (int p = 0; p < 5; ++p)
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(t.readings[std::size_t(5 * p + g)], QString::number(10 * pressureFrom[p] + gasFrom[g]))
                << p << ", " << g;
}

TEST(CompensationTable, CellsInWritingOrderWithNoNumberBytesOnlyForBlankBoxes) {
    // With one decimal in the scale the gases are written in tenths, as the pressures always are.
    ir::TypedCompensationTable t = typed({"0", "", "12.5", "1", "2"}, {"900", "1013.2", "", "1100", "-0.1"});
    const auto cells = ir::CompensationCells(t, CompensationScale(1));
    ASSERT_TRUE(cells);
    // 5 gases, 5 pressures and 25 readings. They go out by rows: gas i, pressure i, then the five
    // readings of pressure i, so 161 follows 174.
    ASSERT_EQ(cells->size(), 35u);
    std::vector<int> order;
    for (const auto& c : *cells)
        order.push_back(c.cell);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 8),
              (std::vector<int>{160, 165, 170, 171, 172, 173, 174, 161}));
    EXPECT_EQ(order.back(), 194);
    const auto at = [&cells](int cell) {
        for (const auto& c : *cells)
            if (c.cell == cell)
                return c.data;
        return channelblock::CellData{};
    };
    // Bytes 0 and 1 are the value plus 32768, low byte first, and byte 3 is 0 in use and 255 out
    // of use. 900.0 hPa is 9000 + 32768 = 41768 = 163 * 256 + 40; -0.1 hPa is 32767 = 127 * 256 +
    // 255.
    EXPECT_EQ(at(160), (channelblock::CellData{0, 128, 0, 0}));     // 0 in use
    EXPECT_EQ(at(161), (channelblock::CellData{255, 255, 0, 255})); // blank, not in use
    EXPECT_EQ(at(162), (channelblock::CellData{125, 128, 0, 0}));   // 12.5 at one decimal
    EXPECT_EQ(at(165), (channelblock::CellData{40, 163, 0, 0}));    // 900.0 hPa: 41768
    EXPECT_EQ(at(166), (channelblock::CellData{148, 167, 0, 255})); // 1013.2 hPa: 42900
    EXPECT_EQ(at(167), (channelblock::CellData{255, 255, 0, 0}));   // blank
    EXPECT_EQ(at(169), (channelblock::CellData{255, 127, 0, 0}));   // -0.1 hPa
    EXPECT_EQ(at(171), (channelblock::CellData{10, 128, 0, 0}));    // reading "1" at one decimal

    struct Refused {
        const char* what;
        bool pressure;
        int index;
        const char* text;
    };
    // A negative index stands for a reading, -1 for readings[1]. A blank gas or pressure can be
    // written, but a blank reading refuses the whole table.
    const Refused refused[] = {{"gas no number", false, 0, "abc"},
                               {"pressure no number", true, 1, "---"},
                               {"pressure beyond the cell", true, 0, "3276.8"},
                               {"gas beyond the cell", false, 3, "3276.8"},
                               {"reading blank", false, -1, ""},
                               {"reading no number", false, -2, "x"}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        ir::TypedCompensationTable bad = t;
        if (r.index < 0)
            bad.readings[std::size_t(-r.index)] = r.text;
        else
            (r.pressure ? bad.pressures : bad.gases)[std::size_t(r.index)] = r.text;
        EXPECT_FALSE(ir::CompensationCells(bad, CompensationScale(1)));
    }
}

TEST(CompensationMode, OptionsAndTheBytesOfCell62) {
    struct Case {
        int option;
        std::uint8_t computedBy, kind;
    };
    // The two bytes are independent: kind separates options 0 and 1 from 2 and 3, computedBy the
    // even options from the odd ones.
    const Case cases[] = {{0, 85, 170}, {1, 255, 170}, {2, 85, 90}, {3, 255, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const ir::CompensationMode m = ir::ModeOfOption(c.option);
        EXPECT_EQ(m.computedBy, c.computedBy);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(ir::OptionOfMode(c.computedBy, c.kind == 170), c.option);
    }
    // An unknown or unread first byte falls back to option 1, whatever the kind is.
    EXPECT_EQ(ir::OptionOfMode(7, false), 1);
    EXPECT_EQ(ir::OptionOfMode(std::nullopt, true), 1);
}

} // namespace
