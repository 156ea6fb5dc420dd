/*
 * Starts from the example grid, changes a few fields and compares what the engine makes of it with
 * fixed expectations. FindGridIssue returns just a key and a cell; PoprawneDaneDoKalibracji turns
 * a failure into a message box and a call of the selection callback. The sorting tests feed a grid
 * with two points swapped and look at both the question asked and the rows afterwards. Tests that
 * compare box texts call useKeysAsTexts first, and a ScriptedPrompter has to exist before the call
 * whose boxes it records.
 */
#include "common/ScriptedPrompter.h"
#include "ir/engine/IrGridChecks.h"
#include "ir/engine/IrTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace ir {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GridIssue; elsewhere a failed comparison would not use it.
void PrintTo(const GridIssue& issue, std::ostream* os) {
    *os << issue.key.toStdString();
    if (issue.cell)
        *os << " row " << issue.cell->row << " field " << int(issue.cell->field);
}
} // namespace ir

namespace {

using ir::GridCell;
using ir::GridField;
using ir::GridIssue;
using ir::IrGrid;

struct GridCase {
    const char* name;
    std::function<void(IrGrid&)> change;
    // Goes both into exampleGrid and into the check, so that texts and unit agree: 0 for ppm, 1
    // for %.
    std::uint8_t unit;
    // No value means that the grid passes.
    std::optional<GridIssue> expected;
};

// Without a cell the issue concerns the grid as a whole, such as its range or the number of ticked
// rows.
GridIssue issue(const char* key, std::optional<GridCell> cell = std::nullopt) {
    return {QString::fromLatin1(key), cell};
}

TEST(GridChecks, EachCheckNamesItsKeyAndRow) {
    // Rows count from 1. All 11 are cleared first, so the result does not depend on which ones the
    // example data had ticked.
    const auto untickAllBut = [](IrGrid& g, std::initializer_list<int> rows) {
        for (int i = 1; i <= 11; ++i)
            g.row(i).ticked = false;
        for (int i : rows)
            g.row(i).ticked = true;
    };
    // Limits and order behind the cases: 839 % is 8390000 ppm, above the 8388607 a signed 24-bit
    // value holds, and 8388607.4 still rounds down to that limit while 8388607.6 does not. 0.1 %
    // and 0.10000001 % are both 1000 whole ppm, hence equal. A bad Ch1 in row 5 is named before a
    // bad Ch2 in row 3, so the Ch1 column is searched first. Of two equal rows the later one is
    // named.
    const std::vector<GridCase> cases = {
        {"example data pass", [](IrGrid&) {}, 0, std::nullopt},
        {"no range", [](IrGrid& g) { g.rangeText = "???"; }, 0, issue("TxtMsg_028")},
        {"range not read", [](IrGrid& g) { g.rangeText = "---"; }, 0, issue("TxtMsg_028")},
        {"two rows pass linear",
         [&](IrGrid& g) {
             untickAllBut(g, {1, 5}), g.approximationOption = 0;
         },
         0, std::nullopt},
        {"two rows fail the power law",
         [&](IrGrid& g) {
             // The fit option stays as exampleGrid left it, so the row count alone makes this case
             // fail.
             untickAllBut(g, {1, 5});
         },
         0, issue("TxtMsg_029")},
        {"two rows fail without a choice",
         [&](IrGrid& g) {
             untickAllBut(g, {1, 5}), g.approximationOption = -1;
         },
         0, issue("TxtMsg_029")},
        {"concentration no number", [](IrGrid& g) { g.row(4).concentration = "abc"; }, 0,
         issue("TxtMsg_030", GridCell{4, GridField::Concentration})},
        {"unticked row takes no part",
         [](IrGrid& g) { g.row(4).ticked = false, g.row(4).concentration = "abc", g.row(4).ch1 = "------"; },
         0, std::nullopt},
        {"a concentration beyond a cell in %", [](IrGrid& g) { g.row(11).concentration = "839"; }, 1,
         issue("TxtMsg_030", GridCell{11, GridField::Concentration})},
        {"Ch1 before Ch2", [](IrGrid& g) { g.row(3).ch2 = "y", g.row(5).ch1 = "x"; }, 0,
         issue("TxtMsg_031", GridCell{5, GridField::Ch1})},
        {"Ch2 no number", [](IrGrid& g) { g.row(3).ch2 = "y"; }, 0,
         issue("TxtMsg_031", GridCell{3, GridField::Ch2})},
        {"row 1's Ch2 is X20 also unticked",
         [](IrGrid& g) { g.row(1).ticked = false, g.row(1).ch2 = "------"; }, 0,
         issue("TxtMsg_031", GridCell{1, GridField::Ch2})},
        {"Ch1 8388607.4 fits", [](IrGrid& g) { g.row(11).ch1 = "8388607.4"; }, 0, std::nullopt},
        {"Ch1 8388607.6 does not", [](IrGrid& g) { g.row(11).ch1 = "8388607.6"; }, 0,
         issue("TxtMsg_031", GridCell{11, GridField::Ch1})},
        {"10 and 10.0 are equal",
         [](IrGrid& g) { g.row(2).concentration = "10", g.row(6).concentration = "10.0"; }, 0,
         issue("TxtMsg_032", GridCell{6, GridField::Concentration})},
        {"equal in whole ppm",
         [](IrGrid& g) { g.row(2).concentration = "0.1", g.row(6).concentration = "0.10000001"; }, 1,
         issue("TxtMsg_032", GridCell{6, GridField::Concentration})},
        {"equal Ch1 with digit groups", [](IrGrid& g) { g.row(7).ch1 = "339 567"; }, 0,
         issue("TxtMsg_033", GridCell{7, GridField::Ch1})},
    };
    for (const GridCase& c : cases) {
        // A new grid per case keeps one change from reaching the next.
        IrGrid grid = exampleGrid(40, c.unit);
        c.change(grid);
        EXPECT_EQ(ir::FindGridIssue(grid, c.unit), c.expected) << c.name;
    }
}

TEST(GridChecks, AFailureSelectsItsBoxAndShowsItsMessage) {
    useKeysAsTexts();
    ScriptedPrompter prompts;
    IrGrid grid = exampleGrid();
    // An empty text in a ticked row counts as no number and gives the same key as letters would.
    grid.row(9).ch1 = "";
    std::optional<GridCell> selected;
    EXPECT_FALSE(ir::PoprawneDaneDoKalibracji(grid, 0, [&](const GridCell& c) { selected = c; }));
    EXPECT_EQ(selected, (GridCell{9, GridField::Ch1}));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(prompts.shown[0].title, "TxtMsg_027");
    EXPECT_EQ(prompts.shown[0].text, "TxtMsg_031");

    EXPECT_TRUE(ir::PoprawneDaneDoKalibracji(exampleGrid(), 0));
    // Still the one box of the failed call: a grid that passes shows nothing.
    EXPECT_EQ(prompts.shown.size(), 1);
}

TEST(GridChecks, RisingSignalsNameTheLaterRowOfTheFirstFallingPair) {
    IrGrid grid = exampleGrid();
    EXPECT_FALSE(ir::SygnalyKalibracyjneRosnace(grid));
    grid.row(4).ch1 = "300000"; // below row 2 and row 3
    EXPECT_EQ(ir::SygnalyKalibracyjneRosnace(grid), (GridCell{4, GridField::Ch1}));
    // An unticked row drops out of the comparison, so row 3 is now followed by row 5 and the
    // signals rise again.
    grid.row(4).ticked = false;
    EXPECT_FALSE(ir::SygnalyKalibracyjneRosnace(grid));
}

// Rows 2 and 5 swapped and row 3 unticked with texts of its own.
IrGrid outOfOrderGrid() {
    IrGrid grid = exampleGrid();
    std::swap(grid.row(2), grid.row(5));
    // 77 would belong between 0 and 1000 if unticked rows were sorted too, which makes a wrongly
    // moved row visible.
    grid.row(3) = {false, "77", "------", "------"};
    return grid;
}

TEST(GridSorting, AnyAnswerButYesLeavesTheGridAsItWas) {
    useKeysAsTexts();
    for (const Prompter::Reply reply : {Prompter::Reply::No, Prompter::Reply::Cancel}) {
        // Created inside the loop so that the count of boxes starts at zero for both replies.
        ScriptedPrompter prompts;
        prompts.replies = {reply};
        IrGrid grid = outOfOrderGrid();
        EXPECT_FALSE(ir::SortCalibrationPoints(grid, 0));
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Warning);
        EXPECT_EQ(prompts.shown[0].buttons, Prompter::Buttons::YesNoCancel);
        EXPECT_EQ(prompts.shown[0].title, "TxtIrCal_003");
        EXPECT_EQ(prompts.shown[0].text, "TxtIrCal_001\nTxtIrCal_002");
        // Row 2 still holds the swapped point, compared with a freshly built grid.
        EXPECT_EQ(grid.row(2).concentration, outOfOrderGrid().row(2).concentration);
    }
}

TEST(GridSorting, YesSortsTheTickedRowsAndLeavesUntickedRowsAndBoxes) {
    ScriptedPrompter prompts;
    IrGrid grid = outOfOrderGrid();
    grid.row(9).concentration = "500"; // a ticked row far down belongs between rows 1 and 2
    ASSERT_TRUE(ir::SortCalibrationPoints(grid, 0));
    EXPECT_EQ(prompts.shown.size(), 1);
    // The ticked values 0, 4000, 3000, 1000, 5000, 6000, 7000, 500, 9000 and 10000 fill the ticked
    // rows in rising order; 77 keeps row 3, so 500 lands in row 2 and 1000 in row 4.
    const QStringList expected{"0",    "500",  "77",   "1000", "3000", "4000",
                               "5000", "6000", "7000", "9000", "10000"};
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(grid.row(i).concentration, expected[i - 1]) << i;
    EXPECT_FALSE(grid.row(3).ticked);
    EXPECT_EQ(grid.row(3).ch1, "------");
    EXPECT_EQ(grid.row(2).ch1, "795044"); // row 9's signals travelled with its concentration
    EXPECT_EQ(grid.row(4).ch1, "339567");

    // In order: no question.
    EXPECT_TRUE(ir::SortCalibrationPoints(grid, 0));
    // The 77 between 500 and 1000 does not count as disorder, because its row is unticked.
    EXPECT_EQ(prompts.shown.size(), 1);
}

} // namespace
