/*
 * Checks the calculation that turns calibration points into the 256-entry characteristic, without
 * a device. UstalTabKal moves the grid's texts into the point table of the shared IR state;
 * ObliczAproksymacje then normalises the signals, fits a curve and fills the entries, and returns
 * false if the result cannot be used. The order matters: state first, then grid, set-up and fit.
 * Tests that need values a grid would not give change the point table between set-up and fit.
 */
#include "ir/engine/IrFit.h"
#include "ir/engine/IrTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using ir::IrGrid;

constexpr double K = 1607000;

// The grid is changed too: a text of an unticked row that gives no usable number is replaced by
// "0", both "------" and "1e99". Readable texts of unticked rows are still taken over, so "0.3"
// percent becomes 3000 ppm and "12" stays 12.
TEST(TableSetUp, TakesEveryRowAndZeroesUntickedRowsThatAreNoNumbers) {
    exampleState();
    irState().IrUnit = 1;
    IrGrid grid = exampleGrid(40, 1);
    grid.row(2).concentration = "2.5";
    grid.row(3) = {false, "0.3", "------", "1 234.5"};
    grid.row(4) = {false, "x", "12", "1e99"};
    ir::UstalTabKal(grid, irState());
    const IrState& s = irState();
    EXPECT_EQ(s.IrCalPoints[2][ir::PointConcentration], 25000); // 2.5 % is 25000 ppm
    EXPECT_TRUE(s.IrCalPointActive[2][ir::PointTicked]);
    EXPECT_FALSE(s.IrCalPointActive[3][ir::PointTicked]);
    EXPECT_EQ(s.IrCalPoints[3][ir::PointConcentration], 3000);
    EXPECT_EQ(grid.row(3).ch1, "0");
    EXPECT_EQ(grid.row(3).ch2, "1 234.5");
    EXPECT_EQ(s.IrCalPoints[3][ir::PointCh2], 1234); // half to even
    EXPECT_EQ(s.IrCalPoints[4][ir::PointConcentration], 0);
    EXPECT_EQ(grid.row(4).ch2, "0");
    EXPECT_EQ(s.IrCalPoints[4][ir::PointCh1], 12);
    EXPECT_EQ(s.IrCalPoints[11][ir::PointCh1], 855543);
    EXPECT_EQ(s.IrCalPoints[11][ir::PointCh2], 127155);
}

// The limit itself does not count as covered. Row 3 at 9000 ppm lies above it but is not ticked;
// if it counted, the 7168 case would wrongly pass.
TEST(RangeCoverage, AtStep40ThePointMustLieAbove7168Ppm) {
    for (const auto& [ppm, covered] : {std::pair(7168, false), std::pair(7169, true)}) {
        exampleState(40);
        IrState& s = irState();
        s.IrCalPointActive[1][ir::PointTicked] = true;
        s.IrCalPointActive[2][ir::PointTicked] = true;
        s.IrCalPoints[2][ir::PointConcentration] = ppm;
        s.IrCalPoints[3][ir::PointConcentration] = 9000; // not ticked
        EXPECT_EQ(ir::PokrycieZakresu(s), covered) << ppm;
    }
}

// The expected values are the nearest floats to 0.78, 0.631, 1.393 and 2.1, widened to double.
// Exponents held as double would miss these exact comparisons and shift the fitted entries.
TEST(FitExponent, HeldInSinglePrecision) {
    EXPECT_EQ(ir::FitExponent(4), 0.7799999713897705);  // CO
    EXPECT_EQ(ir::FitExponent(5), 0.6309999823570251);  // CO2
    EXPECT_EQ(ir::FitExponent(6), 0.7799999713897705);  // CH4
    EXPECT_EQ(ir::FitExponent(7), 1.3930000066757202);  // NO
    EXPECT_EQ(ir::FitExponent(8), 2.0999999046325684);  // SO2
    EXPECT_EQ(ir::FitExponent(34), 0.7799999713897705); // any other gas
}

TEST(Normalisation, ReferenceChannelScalesTheMeasuringChannel) {
    // A reference signal above X20, 130000 against 127155, lowers 500000 to 497868. The result is
    // not whole, hence the rounding before the comparison.
    EXPECT_EQ(std::nearbyint(ir::NormalisedSignal(500000, 130000, 127155, K)), 497868);
    // Ch2 equal to X20 keeps Ch1.
    EXPECT_EQ(ir::NormalisedSignal(339567, 127155, 127155, K), 339567);
}

// The example data set up and fitted at step 40 with the given choice.
bool fitExample(int option, std::uint8_t gas = 5) {
    exampleState(40, gas);
    IrGrid grid = exampleGrid();
    grid.approximationOption = option;
    ir::UstalTabKal(grid, irState());
    return ir::ObliczAproksymacje(irState(), option, gas, K);
}

TEST(Fit, BothFitsHitTheExamplePointsAndRise) {
    for (const int option : {0, 1}) {
        EXPECT_TRUE(fitExample(option)) << option;
        const IrState& s = irState();
        EXPECT_EQ(s.IrApproximationType, option);
        for (int row = 1; row <= 11; ++row) {
            // At step 40 the example points lie 1000 ppm apart, which is 25 entries: row 1 is
            // entry 0 and row 11 is entry 250, at 10000 ppm.
            const int entry = (row - 1) * 25;
            EXPECT_EQ(s.IrCharacteristic[entry][ir::EntryConcentration], entry * 40);
            EXPECT_EQ(s.IrCharacteristic[entry][ir::EntryCalculated], ir::HypotheticalCh1[row - 1])
                << "option " << option << " row " << row;
            EXPECT_EQ(s.IrCalNormPoints[row][ir::NormSignal], ir::HypotheticalCh1[row - 1]);
        }
    }
    fitExample(0);
    // Entry 255 stands for 10200 ppm, beyond the last point. Both curves meet at the points, so it
    // is here that the two choices can be told apart.
    EXPECT_EQ(irState().IrCharacteristic[255][ir::EntryCalculated], 861179);
    fitExample(1);
    EXPECT_EQ(irState().IrCharacteristic[12][ir::EntryCalculated], 261973);
    EXPECT_EQ(irState().IrCharacteristic[255][ir::EntryCalculated], 860733);
}

TEST(Fit, NoChoiceKeepsTheApproximationType) {
    exampleState();
    irState().IrApproximationType = 0;
    IrGrid grid = exampleGrid();
    ir::UstalTabKal(grid, irState());
    // With -1 the type already in the state decides. The last entry equals that of option 0, so
    // the type is really used and not just left alone.
    EXPECT_TRUE(ir::ObliczAproksymacje(irState(), -1, 5, K));
    EXPECT_EQ(irState().IrApproximationType, 0);
    EXPECT_EQ(irState().IrCharacteristic[255][ir::EntryCalculated], 861179);
}

TEST(Fit, PowerLawBelowTheFirstTickedPointUsesTheFirstThree) {
    exampleState();
    IrGrid grid = exampleGrid();
    grid.row(1).ticked = false; // the first point lies at 1000 ppm
    ir::UstalTabKal(grid, irState());
    ir::ObliczAproksymacje(irState(), 1, 5, K);
    // Entries 25, 50 and 75 are 1000, 2000 and 3000 ppm, the first three ticked points. The curve
    // has to pass through them exactly, and entry / 25 gives their index in the example signals.
    for (const int entry : {25, 50, 75})
        EXPECT_EQ(irState().IrCharacteristic[entry][ir::EntryCalculated], ir::HypotheticalCh1[entry / 25]);
}

TEST(Fit, AFallingCharacteristicFails) {
    exampleState();
    IrGrid grid = exampleGrid();
    // Both kinds of fit must turn this down: the characteristic has to rise over its whole length.
    grid.row(11).ch1 = "800000"; // below row 10: the curve falls at its end
    ir::UstalTabKal(grid, irState());
    EXPECT_FALSE(ir::ObliczAproksymacje(irState(), 0, 5, K));
    EXPECT_FALSE(ir::ObliczAproksymacje(irState(), 1, 5, K));
}

TEST(Fit, ValuesThatAreNoNumbersOrDoNotFitACellFail) {
    struct Case {
        const char* name;
        std::function<void(IrState&)> change;
    };
    // Each change breaks one condition: a reference signal that cannot be normalised, a negative
    // base under a fractional exponent, entries above 8388607, and two ticked points at 1000 ppm.
    // In the third, 8300000 itself still fits; the steep rise carries the entries after it over
    // the limit.
    const std::vector<Case> cases = {
        {"Ch2 equal to K", [](IrState& s) { s.IrCalPoints[3][ir::PointCh2] = 1607000; }},
        {"negative concentration under the power law",
         [](IrState& s) { s.IrCalPoints[1][ir::PointConcentration] = -1000; }},
        {"entries beyond Offset24", [](IrState& s) { s.IrCalPoints[11][ir::PointCh1] = 8300000; }},
        {"equal concentrations", [](IrState& s) { s.IrCalPoints[3][ir::PointConcentration] = 1000; }},
    };
    for (const Case& c : cases) {
        exampleState();
        IrGrid grid = exampleGrid();
        ir::UstalTabKal(grid, irState());
        // The change comes after UstalTabKal, which would otherwise overwrite it with the grid's
        // values.
        c.change(irState());
        EXPECT_FALSE(ir::ObliczAproksymacje(irState(), 1, 5, K)) << c.name;
    }
}

TEST(Fit, AnUntickedRowThatCannotBeNormalisedTakesNoPart) {
    exampleState();
    IrGrid grid = exampleGrid();
    grid.row(6).ticked = false;
    ir::UstalTabKal(grid, irState());
    // The same reference value makes the fit fail in a ticked row. Here the row is left out of the
    // fit and its normalised signal is set to 0.
    irState().IrCalPoints[6][ir::PointCh2] = 1607000;
    EXPECT_TRUE(ir::ObliczAproksymacje(irState(), 1, 5, K));
    EXPECT_EQ(irState().IrCalNormPoints[6][ir::NormSignal], 0);
}

} // namespace
