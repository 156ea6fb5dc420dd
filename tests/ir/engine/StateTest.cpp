/*
 * Checks two pieces of the IR engine without a link or a module: emptying the shared calibration
 * tables, and filling a grid with hypothetical points.
 */
#include "ir/engine/IrTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(IrTables, ClearingKeepsTheFactoryColumns) {
    resetIrState();
    IrState& s = irState();
    for (int row = 1; row <= 11; ++row) {
        // Each value names its own row and column, 307 being row 3 column 7, so a column that
        // survives in the wrong place would show. Index 0 is left alone because the tables count
        // from 1.
        for (int column = 1; column <= 8; ++column)
            s.IrCalPoints[row][column] = 100 * row + column;
        s.IrCalPointActive[row] = {false, true, true, true};
        s.IrCalNormPoints[row] = {0, 7, 7};
    }
    for (auto& entry : s.IrCharacteristic)
        entry = {0, 1, 2, 3, 4};
    ir::KasujTabliceKalibracyjne();
    for (int row = 1; row <= 11; ++row) {
        for (int column = 1; column <= 6; ++column)
            EXPECT_EQ(s.IrCalPoints[row][column], 0);
        EXPECT_EQ(s.IrCalPoints[row][ir::PointCh2], 100 * row + 7);
        EXPECT_EQ(s.IrCalPoints[row][ir::FactoryCh2], 100 * row + 8);
        // The user's flag at index 1 is dropped while those at 2 and 3 stay.
        EXPECT_EQ(s.IrCalPointActive[row], (std::array<bool, 4>{false, false, true, true}));
        EXPECT_EQ(s.IrCalNormPoints[row], (std::array<std::int32_t, 3>{0, 0, 0}));
    }
    // The last entry proves that clearing runs to the end of the curve; its column 4 is kept.
    EXPECT_EQ(s.IrCharacteristic[255], (std::array<std::int32_t, 5>{0, 0, 0, 0, 4}));
}

TEST(HypotheticalData, RunsOverTheRangeInTenthsInTheModulesUnit) {
    ir::IrGrid grid;
    // Rows are a tenth of the range apart, 25 steps each: 40 * 25 = 1000 ppm, so row 11 is 10000.
    ir::PodstawDigs(grid, 40, 0);
    EXPECT_EQ(ir::LiczbaPKalibracji(grid), 11);
    EXPECT_EQ(grid.row(2).concentration, "1000");
    EXPECT_EQ(grid.row(11).concentration, "10000");
    EXPECT_EQ(grid.row(11).ch1, "855543");
    EXPECT_EQ(grid.row(11).ch2, "127155");
    // Here a row is 400 * 25 = 10000 ppm, which is 1 %, so row 6 reads 5.
    ir::PodstawDigs(grid, 400, 1); // 100000 ppm = 10 %
    EXPECT_EQ(grid.row(2).concentration, "1");
    EXPECT_EQ(grid.row(6).concentration, "5");
}

} // namespace
