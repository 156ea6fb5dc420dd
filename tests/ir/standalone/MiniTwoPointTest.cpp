/*
 * Checks the two-point calibration of the IR sensor, first its arithmetic and then its traffic
 * with the simulated device. Typed gases become raw values within limits, signals are looked up on
 * the factory characteristic, and two points give a gain and an offset that map this table onto a
 * calculated one. The device tests read the tables, map them, write the result or copy the factory
 * calibration back. All steps share irState(), so the arithmetic tests reset it first, and a
 * mapping needs a filled factory table.
 */
#include "ir/standalone/StandAloneFixture.h"

#include "ir/standalone/MiniTwoPoint.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace mini = ir::mini;

namespace {

// A factory characteristic of 1000 uV a step with a steeper last step.
void factoryTable() {
    auto& table = irState().IrCharacteristic;
    for (int k = 0; k < ir::CharacteristicEntries; ++k)
        table[std::size_t(k)][ir::EntryFactory] = 1000 * k;
    // The last step is 256000 - 254000 = 2000, twice the others, so a lookup past the end shows
    // which step it used.
    table[255][ir::EntryFactory] = 255000 + 1000;
}

TEST(MiniTwoPointMath, FactorySignalAtInterpolatesAndExtrapolatesPastTheLastEntry) {
    resetIrState();
    factoryTable();
    // The position in the table is raw * divider / step. Raw 20 at step 40 is halfway from 0 to
    // 1000, so 500, and raw 10 with divider 2 is the same place. Raw 10240 is position 256, one
    // step past the end: 256000 + 2000 = 258000. A step of 0 gives no signal.
    const struct {
        std::int64_t raw;
        std::int32_t divider, step;
        std::optional<double> signal;
    } cases[] = {
        {0, 1, 40, 0.0},
        {20, 1, 40, 500.0},
        {10, 2, 40, 500.0},
        {10160, 1, 40, 254000.0},
        {10200, 1, 40, 256000.0},
        // Past entry 255 the last step goes on instead of folding back to entry 254.
        {10240, 1, 40, 258000.0},
        {20, 1, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mini::FactorySignalAt(c.raw, c.divider, c.step), c.signal) << c.raw << " " << c.step;
}

TEST(MiniTwoPointMath, GasLimitsAndTheirTexts) {
    EXPECT_EQ(mini::CalGasLimitRaw(400, 1, 2), 1000);
    EXPECT_EQ(mini::CalGasRangeText(1000, 2, QStringLiteral("%")), QStringLiteral("[0..10%]"));
    EXPECT_EQ(mini::CalGasLimitRaw(40, 0, 0), 10000);
    // The upper limit is inclusive and depends on the unit: 30000 in unit 0, 3 in unit 1. The
    // decimals then scale the value, so 3 with two decimals is 300. Negative values and NaN give
    // nothing.
    const struct {
        double typed;
        std::uint8_t unit, decimals;
        std::optional<std::int32_t> raw;
    } zeroGas[] = {
        {30000, 0, 0, 30000},
        {30001, 0, 0, std::nullopt},
        {-1, 0, 0, std::nullopt},
        {3, 1, 2, 300},
        {3.01, 1, 2, std::nullopt},
        {2.5, 0, 0, 2},             // halves to even
        {7000, 0, 1, std::nullopt}, // 70000 does not fit the zero-gas cell
        {2, 0, 255, 2},             // codes above 4 count as 0
        {2, 1, 5, 2},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, std::nullopt},
    };
    for (const auto& c : zeroGas)
        EXPECT_EQ(mini::ZeroGasRaw(c.typed, c.unit, c.decimals), c.raw) << c.typed;
    // Both ends are inclusive: 10 is the smallest gas accepted here and the limit passed in is the
    // largest. With two decimals 10 becomes 10 * 100 = 1000 before it is compared.
    EXPECT_EQ(mini::CalGasRaw(5, 0, 10000), std::nullopt);
    EXPECT_EQ(mini::CalGasRaw(10, 0, 10000), 10);
    EXPECT_EQ(mini::CalGasRaw(10000, 0, 10000), 10000);
    EXPECT_EQ(mini::CalGasRaw(10001, 0, 10000), std::nullopt);
    EXPECT_EQ(mini::CalGasRaw(10, 2, 1000), 1000);
    EXPECT_FALSE(mini::ServedConsistently(0, 1));
    EXPECT_TRUE(mini::ServedConsistently(1, 2));
    EXPECT_TRUE(mini::ServedConsistently(0, 0));
    // Codes above 4 count as 0, and no limit leaves its integer type.
    EXPECT_EQ(mini::CalGasLimitRaw(400, 1, 255), 10);
    EXPECT_EQ(mini::CalGasRangeText(10, 255, QStringLiteral("%")), QStringLiteral("[0..10%]"));
    EXPECT_EQ(mini::CalGasRaw(12, 255, 100), 12);
    EXPECT_TRUE(mini::ServedConsistently(0, 255));
    EXPECT_EQ(mini::CalGasRaw(1e10, 0, mini::CalGasLimitRaw(std::numeric_limits<std::int32_t>::max(), 0, 0)),
              std::nullopt);
}

TEST(MiniTwoPointMath, TheMeasuredFactorySignalsGiveTheFactoryCurveBack) {
    resetIrState();
    factoryTable();
    auto& points = irState().IrCalPoints;
    // Row 1 is 0 and row 11 is 250000, so the identity line has to bring 250000 back in row 11
    // below.
    for (int row = 1; row <= ir::CalRows; ++row)
        points[std::size_t(row)][ir::FactoryCh1] = 25000 * (row - 1);
    const double zero = *mini::FactorySignalAt(0, 1, 40);
    // 5000 / 40 is position 125, so the signal is 125000.
    const double cal = *mini::FactorySignalAt(5000, 1, 40);
    const auto line = mini::TwoPointLine(cal, zero, zero, cal);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->gain, 1);
    EXPECT_EQ(line->offset, 0);
    // The result has three outcomes: no value when an entry does not fit, false when the table
    // does not rise, and true. Comparing with true rules out both others.
    EXPECT_EQ(mini::MapCharacteristic(*line), true);
    for (int k = 0; k < ir::CharacteristicEntries; ++k)
        EXPECT_EQ(irState().IrCharacteristic[std::size_t(k)][ir::EntryCalculated],
                  irState().IrCharacteristic[std::size_t(k)][ir::EntryFactory]);
    EXPECT_EQ(points[11][ir::PointCh1], 250000);
    // At the zero point the normalisation gives Ch1 back.
    EXPECT_EQ(mini::NormaliseSignal(300000, 127155, 127155), 300000);
}

TEST(MiniTwoPointMath, BadInputGivesNoLineAndWritesNoTable) {
    resetIrState();
    factoryTable();
    // Equal signals in the last two arguments leave no distance to divide by, so there is no
    // slope.
    EXPECT_FALSE(mini::TwoPointLine(5000, 0, 1000, 1000));
    EXPECT_FALSE(mini::TwoPointLine(std::numeric_limits<double>::infinity(), 0, 0, 1000));
    EXPECT_FALSE(mini::NormaliseSignal(1, mini::K, 0));
    // A line that leaves Offset24 sets nothing.
    EXPECT_EQ(mini::MapCharacteristic({1000, 0}), std::nullopt);
    // Entry 1 alone would fit with 1000000, but 256000 * 1000 at the end does not fit in 24 bits.
    // It still being 0 shows that all entries are checked before one is stored.
    EXPECT_EQ(irState().IrCharacteristic[1][ir::EntryCalculated], 0);
    // Equal last entries do not rise.
    irState().IrCharacteristic[255][ir::EntryFactory] = 254000;
    EXPECT_EQ(mini::MapCharacteristic({1, 0}), false);
}

class MiniTwoPoint : public StandAloneFixture {};

TEST_F(MiniTwoPoint, TheCharacteristicReadTakes568ReadsAndCopiesTheUserPoints) {
    int progressed = 0;
    // The return value is the number of reads without an answer, so 0 is success.
    EXPECT_EQ(mini::ReadCharacteristics([&](int done, const QString&) { progressed = done; }), 0);
    EXPECT_EQ(framesOf(17).size(), mini::CharacteristicReads);
    EXPECT_EQ(cellOf(framesOf(17).first()), 66);
    EXPECT_EQ(progressed, mini::ProgressEntries);
    const IrState& s = irState();
    EXPECT_TRUE(s.TwoPointCharacteristicRead);
    EXPECT_EQ(s.IrCalPoints[11][ir::PointConcentration], 10000);
    EXPECT_TRUE(s.IrCalPointActive[11][ir::PointTicked]);
    EXPECT_TRUE(s.IrCalPointActive[11][ir::FactoryPointActive]);
    EXPECT_EQ(s.IrCharacteristic[250][ir::EntryFactory], 855543);
}

TEST_F(MiniTwoPoint, AnUnansweredReadLeavesTheCharacteristicUnread) {
    silence([](const QByteArray& f) { return f.at(0) == 17 && cellOf(f) == 600; });
    EXPECT_EQ(mini::ReadCharacteristics(), 1);
    // Every cell is asked, the silent one with its tries.
    QSet<int> cells;
    for (const QByteArray& f : framesOf(17))
        cells << cellOf(f);
    EXPECT_EQ(cells.size(), mini::CharacteristicReads);
    EXPECT_FALSE(irState().TwoPointCharacteristicRead);
    // Cell 600 is factory entry 600 - 512 = 88. It is marked as having no value, so an old number
    // cannot be taken for a fresh one.
    EXPECT_EQ(irState().IrCharacteristic[88][ir::EntryFactory], ir::NoValue);
}

TEST_F(MiniTwoPoint, TheWriteGoesToTheActiveCharacteristicAndTheActiveFactoryPoints) {
    mini::ReadCharacteristics();
    // Row 5 is switched off and its point is not written, which leaves 10 of the 11 points beside
    // the 256 entries.
    irState().IrCalPointActive[5][ir::FactoryPointActive] = false;
    ASSERT_EQ(mini::MapCharacteristic({1, 100}), true);
    bus.clearReceived();
    EXPECT_TRUE(mini::WriteCharacteristic());
    EXPECT_EQ(framesOf(19).size(), 256 + 10);
    EXPECT_EQ(cellOf(framesOf(19).at(1)), 768 + 1);
    // The points are sent between the entries, not after them: cell 40, the point of row 1,
    // follows entry 1.
    EXPECT_EQ(cellOf(framesOf(19).at(2)), 40);
    const std::int32_t entry7 = irState().IrCharacteristic[7][ir::EntryFactory] + 100;
    const sim::Cell c = cell(768 + 7);
    // Three bytes, low first, hold the value plus 8388608, so that negative signals can be stored
    // too.
    EXPECT_EQ(c[0] + 256 * c[1] + 65536 * c[2] - 8388608, entry7);
    EXPECT_EQ(c[3], 0);
}

TEST_F(MiniTwoPoint, TheWriteStopsAtTheFirstUnansweredWrite) {
    mini::ReadCharacteristics();
    ASSERT_EQ(mini::MapCharacteristic({1, 0}), true);
    silence([](const QByteArray& f) { return f.at(0) == 19 && cellOf(f) == 800; });
    bus.clearReceived();
    EXPECT_FALSE(mini::WriteCharacteristic());
    // Cell 800 is entry 32. As the last frame still goes there, no later entry was tried.
    EXPECT_EQ(cellOf(framesOf(19).last()), 800);
}

TEST_F(MiniTwoPoint, ARestoreSilentFromEntry100KeepsWhatWasCopied) {
    for (int k = 0; k < 256; ++k)
        bus.module(0).setCell(std::uint16_t(768 + k), {1, 2, 3, 0});
    // An entry takes a read and a write, and each of the 11 rows copies two cells, so four frames.
    // 200 + 44 = 244 frames reach just to the end of entry 99, with all the points done by then.
    bus.module(0).silentAfterFrames = 100 * 2 + 11 * 4;
    EXPECT_EQ(mini::CopyFactoryCalibration(), 100);
    EXPECT_EQ(cell(768 + 99), cell(512 + 99));
    EXPECT_EQ(cell(768 + 100), (sim::Cell{1, 2, 3, 0}));
    for (int row = 1; row <= 11; ++row) {
        EXPECT_EQ(cell(39 + row), cell(199 + row)) << row;
        EXPECT_EQ(cell(159 + row), cell(219 + row)) << row;
    }
}

TEST_F(MiniTwoPoint, AWholeRestoreIs556CopyCommands) {
    // The result is the number of entries copied, so 256 means a whole restore: 256 * 2 + 11 * 4 =
    // 556 frames.
    EXPECT_EQ(mini::CopyFactoryCalibration(), 256);
    EXPECT_EQ(frames().size(), mini::RestoreCopies);
    EXPECT_EQ(cell(768 + 128), cell(512 + 128));
}

} // namespace
