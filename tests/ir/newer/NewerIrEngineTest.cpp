/*
 * Takes the newer IR engine through its stages, each tested alone first: reading the settings,
 * checking and ordering the point records, filling the tables, fitting the curve and writing cells
 * with an echo check. The Driver tests then run KalibrujSensorIR, which chains these stages, and
 * check both the order of the frames and the place where a failure stops it. Results pass between
 * stages through the shared irState() and newerIrSettings(), so tests without the fixture reset
 * the state themselves. Frames are compared byte by byte, which makes an added, dropped or moved
 * command fail a test.
 */
#include "ir/newer/NewerIrFixture.h"

#include "ir/engine/IrFileNames.h"
#include "ir/engine/IrFit.h"
#include "ir/newer/NewerIrCalibrate.h"
#include "ir/newer/NewerIrFit.h"
#include "ir/newer/NewerIrPoints.h"
#include "ir/newer/NewerIrWrites.h"
#include "link/DeviceIdentity.h"

#include <QFile>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

using NewerCalibrateResult = modCalibrationIR::CalibrateResult;
using modCalibrationIR::IrCalPointRecords;
using Reply = Prompter::Reply;
using ir::GridCell;
using ir::GridField;

// The defaults give eleven records from 0 to 10000 ppm in steps of 40 * 25 = 1000 ppm. Tests
// change single fields of this valid set, so a refusal can be put down to that change.
IrCalPointRecords testData(std::int32_t delta = 40, std::uint8_t unit = 0) {
    IrCalPointRecords records;
    records.rangeText = QStringLiteral("10000ppm");
    records.gasName = QStringLiteral("CO2");
    records.serial = QStringLiteral("21/000 321");
    modCalibrationIR::PodstawDigs(records, delta, unit);
    return records;
}

// ---- settings reader ----

using SettingsReader = NewerIrFixture;

TEST_F(SettingsReader, ReadsInItsOrderAndAddsOneToTheFirmwareMajorOnTypes21And22) {
    EXPECT_TRUE(modCalibrationIR::CzytajNastawyIR());
    QList<QByteArray> expected{cellRead(1), cellRead(14), bytes({9, 1, 0, 0, 0, 0, 0, 0}), cellRead(256)};
    for (const int cell : {60, 264, 15, 16, 17, 18, 19, 80, 62})
        expected << cellRead(cell);
    // The cell number is split into low and high byte: 16 * ch + 12 with a high byte of 1 is cell
    // 268 + 16 * ch, so channel 9 is cell 412. Cell 268 is read again at the end because its
    // second byte holds the calibration gas.
    for (int ch = 0; ch <= 9; ++ch)
        expected << bytes({17, 1, 16 * ch + 12, 1, 0, 0, 0, 0});
    for (const int cell : {7, 8, 9, 4, 61, 268})
        expected << cellRead(cell);
    EXPECT_EQ(frames(), expected);

    const ir::NewerIrSettings& s = ir::newerIrSettings();
    EXPECT_EQ(s.protocolLevel, 4);
    EXPECT_EQ(s.firmwareMinor, 2);
    EXPECT_EQ(s.referencePressure, 10132);
    EXPECT_EQ(ir::ReferencePressureText(s), "1013.2");
    EXPECT_EQ(s.amplitudeBase, 1500000);
    EXPECT_EQ(s.potAux, 130);
    EXPECT_EQ(s.lampDac, 2048);
    EXPECT_EQ(s.lampFrequency, 25);
    EXPECT_EQ(s.calibrationGas, 255);
    EXPECT_EQ(irState().IrX20, 1700000);
    EXPECT_EQ(irState().IrO2Correction, 25);
    EXPECT_EQ(moduleState().AvrTimes[0], 10);
    EXPECT_FALSE(moduleState().AvrTimes[10].has_value()); // the reader stops at channel 9
}

// One lost answer does not end the reading: cells 62 and 7 stay silent, yet the amplitude from
// cell 8, read after both, is there. The false result says that something is missing, and the
// empty optionals say what.
TEST_F(SettingsReader, AnUnansweredReadLeavesItsValueEmptyNotTheMissingAnswersBytes) {
    bus.module(1).silentCells = {62, 7};
    EXPECT_FALSE(modCalibrationIR::CzytajNastawyIR());
    const ir::NewerIrSettings& s = ir::newerIrSettings();
    EXPECT_FALSE(s.referencePressure.has_value());
    EXPECT_FALSE(s.pressureLock());
    EXPECT_EQ(ir::ReferencePressureText(s), "---");
    EXPECT_FALSE(s.potBase.has_value());
    EXPECT_EQ(s.amplitudeBase, 1500000);
}

TEST_F(SettingsReader, APressureLockShowsLock) {
    // The first two bytes are the pressure with 32768 added, so 0x8000 stands for a pressure of
    // zero.
    bus.module(1).setCell(62, {0, 0x80, 85, 0});
    modCalibrationIR::CzytajNastawyIR();
    EXPECT_EQ(ir::ReferencePressureText(ir::newerIrSettings()), "Lock");
}

// ---- validation and ordering ----

struct ValidationCase {
    const char* name;
    std::function<void(IrCalPointRecords&)> change;
    // A key names the message expected for the refusal.
    QString key; // empty: passes
    std::optional<GridCell> cell;
};

TEST(NewerIrValidation, ChecksInTheirOrderAndNamesTheBox) {
    // The two lambdas nest so that a case can be built from a row number: untickFrom(4) leaves
    // rows 1 to 3 ticked, the smallest number that passes, and untickFrom(3) leaves two. Row 1 is
    // special in the table below: its Ch2 serves as the reference signal and is needed even when
    // the row is unticked, while an unticked row 9 may hold anything. Duplicates are compared as
    // numbers, so 100 equals 100.0, and the box reported is the first of the pair.
    const auto untickFrom = [](int first) {
        return [first](IrCalPointRecords& r) {
            for (int i = first; i <= 11; ++i)
                r.row(i).ticked = false;
        };
    };
    const std::vector<ValidationCase> cases{
        {"test data", [](IrCalPointRecords&) {}, {}, {}},
        {"exactly three active", untickFrom(4), {}, {}},
        {"two active", untickFrom(3), "TxtMsg_p_043", {}},
        {"no range", [](IrCalPointRecords& r) { r.rangeText = "???"; }, "TxtMsg_p_041", {}},
        {"concentration no number", [](IrCalPointRecords& r) { r.row(4).concentration = "x"; },
         "TxtMsg_p_044", GridCell{4, GridField::Concentration}},
        {"Ch1 no number", [](IrCalPointRecords& r) { r.row(5).ch1 = "1 2a"; }, "TxtMsg_p_046",
         GridCell{5, GridField::Ch1}},
        {"Ch2 no number", [](IrCalPointRecords& r) { r.row(6).ch2 = ""; }, "TxtMsg_p_046",
         GridCell{6, GridField::Ch2}},
        {"unticked row 1 without Ch2",
         [](IrCalPointRecords& r) { r.row(1).ticked = false, r.row(1).ch2 = "------"; }, "TxtMsg_p_046",
         GridCell{1, GridField::Ch2}},
        {"inactive row without numbers",
         [](IrCalPointRecords& r) { r.row(9).ticked = false, r.row(9).ch1 = "-"; },
         {},
         {}},
        {"100 and 100.0",
         [](IrCalPointRecords& r) { r.row(3).concentration = "100", r.row(7).concentration = "100.0"; },
         "TxtMsg_p_047", GridCell{3, GridField::Concentration}},
        {"equal Ch1", [](IrCalPointRecords& r) { r.row(8).ch1 = "2067096"; }, "TxtMsg_p_048",
         GridCell{3, GridField::Ch1}},
    };
    for (const ValidationCase& c : cases) {
        // Fresh data for each case, so that one change cannot hide or cause the refusal of the
        // next.
        IrCalPointRecords records = testData();
        c.change(records);
        const auto found = modCalibrationIR::FindRecordIssue(records, 0);
        SCOPED_TRACE(c.name);
        if (c.key.isEmpty()) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->key, c.key);
        EXPECT_EQ(found->cell, c.cell);
    }
}

// The grid shows signals with spaces between the digit groups, so the parser has to accept its own
// display form. A letter is still refused, as the "1 2a" case above shows.
TEST(NewerIrValidation, DigitGroupsAreNumbers) {
    EXPECT_EQ(ir::pointSignal("1 669 675"), 1669675);
}

using Ordering = NewerIrFixture;

TEST_F(Ordering, MovesWholeRecordsOverTheActiveSlotsAndLeavesTheRestInPlace) {
    IrCalPointRecords records = testData();
    // Ticked rows 1, 3 and 5 hold 0, 500 and 100. Sorting hands the records 0, 100, 500 to those
    // same three slots, so the record of 100 moves from row 5 to row 3 with its signals, and row 4
    // between them is not touched.
    for (int i = 1; i <= 11; ++i)
        records.row(i).ticked = i == 1 || i == 3 || i == 5;
    records.row(1) = {true, "0", "1", "10"};
    records.row(3) = {true, "500", "3", "30"};
    records.row(5) = {true, "100", "2", "20"};
    const ir::IrGridRow inactive = records.row(4);
    prompts.replies = {Reply::Yes};
    EXPECT_TRUE(modCalibrationIR::SortCalibrationPoints(records, 0));
    EXPECT_EQ(boxTexts(), QStringList{"TxtMsg_p_032\nTxtMsg_p_033"});
    EXPECT_EQ(records.row(3).concentration, "100");
    EXPECT_EQ(records.row(3).ch1, "2");
    EXPECT_EQ(records.row(3).ch2, "20");
    EXPECT_EQ(records.row(5).concentration, "500");
    EXPECT_EQ(records.row(5).ch2, "30");
    EXPECT_EQ(records.row(4).concentration, inactive.concentration);
    EXPECT_FALSE(records.row(4).ticked);

    prompts.replies = {Reply::No};
    // The swap puts 500 before 100 again, so that there is something to ask about. Answering No
    // gives false and leaves the records as they were.
    std::swap(records.row(3), records.row(5));
    const IrCalPointRecords before = records;
    EXPECT_FALSE(modCalibrationIR::SortCalibrationPoints(records, 0));
    EXPECT_EQ(records.row(3).concentration, before.row(3).concentration);
}

TEST(NewerIrTables, AnInactiveRecordTakesItsOwnConcentrationNotAStaleOne) {
    resetIrState();
    IrState& s = irState();
    // A value left from an earlier run. Unreadable text in an unticked row must give 0 in both
    // table and record, or the old 777 would be written to the module as that point's
    // concentration.
    s.IrCalPoints[9][ir::PointConcentration] = 777;
    IrCalPointRecords records = testData();
    records.row(9).ticked = false;
    records.row(9).concentration = "abc";
    records.row(10).ticked = false;
    modCalibrationIR::UstalTabKal(records, s);
    EXPECT_EQ(s.IrCalPoints[9][ir::PointConcentration], 0);
    EXPECT_EQ(records.row(9).concentration, "0");
    // A readable concentration is kept although the row is unticked: row 10 is nine steps of 40 *
    // 25 ppm, so 9000.
    EXPECT_EQ(s.IrCalPoints[10][ir::PointConcentration], 9 * 40 * 25);
    EXPECT_FALSE(s.IrCalPointActive[10][ir::PointTicked]);
    EXPECT_EQ(s.IrCalPoints[1][ir::PointCh1], 1669675);
    resetIrState();
}

TEST(NewerIrTables, PercentConcentrationsBecomePpm) {
    resetIrState();
    IrState& s = irState();
    s.IrUnit = 1;
    IrCalPointRecords records = testData();
    // One percent is 10000 ppm, so 2.5 becomes 25000. The tables hold ppm whatever unit the grid
    // shows.
    records.row(2).concentration = "2.5";
    modCalibrationIR::UstalTabKal(records, s);
    EXPECT_EQ(s.IrCalPoints[2][ir::PointConcentration], 25000);
    resetIrState();
}

TEST(NewerIrTables, CoverageAtStep20NeedsAPointAbove3584Ppm) {
    resetIrState();
    IrState& s = irState();
    s.IrDeltaPpm = 20;
    s.IrCalPointActive[2][ir::PointTicked] = true;
    // The limit itself does not count as covered: 3584 fails and 3585 passes. One active point is
    // enough for this check.
    s.IrCalPoints[2][ir::PointConcentration] = 3584;
    EXPECT_FALSE(ir::PokrycieZakresu(s));
    s.IrCalPoints[2][ir::PointConcentration] = 3585;
    EXPECT_TRUE(ir::PokrycieZakresu(s));
    resetIrState();
}

// ---- fit ----

class NewerIrFit : public ::testing::Test {
protected:
    void SetUp() override {
        resetIrState();
        IrState& s = irState();
        s.IrDeltaPpm = 40;
        s.IrX20 = modCalibrationIR::TestDataCh2;
        records = testData();
        modCalibrationIR::UstalTabKal(records, s);
    }
    void TearDown() override { resetIrState(); }
    IrCalPointRecords records;
};

TEST_F(NewerIrFit, PassesThroughEveryActivePointForEveryGas) {
    IrState& s = irState();
    for (const int gas : {4, 5, 6, 7, 8, 99}) {
        SCOPED_TRACE(gas);
        modCalibrationIR::ObliczAproksymacje(s, std::uint8_t(gas));
        // The zero point with X20 its own Ch2 keeps its Ch1.
        EXPECT_EQ(s.IrCalNormPoints[1][ir::NormSignal], 1669675);
        // B and C whole, A in single precision: the curve meets each point that is a lower or
        // middle point within a few uV (the highest is met only as closely as B's rounding allows).
        for (int i = 1; i <= 10; ++i) {
            // Points are 1000 ppm apart and entries 40 ppm, so point i lies on entry (i - 1) * 25;
            // point 10 is entry 225. The loop leaves out point 11 because of the looser match at
            // the top.
            const int entry = (i - 1) * 25;
            EXPECT_NEAR(s.IrCharacteristic[entry][ir::EntryCalculated], s.IrCalNormPoints[i][ir::NormSignal],
                        3)
                << "point " << i;
        }
        // The curve runs past the 10000 ppm range: 255 * 40 = 10200.
        EXPECT_EQ(s.IrCharacteristic[255][ir::EntryConcentration], 10200);
    }
}

TEST_F(NewerIrFit, ExponentsByGas) {
    const std::vector<std::pair<int, float>> table{{4, 0.78f},  {5, 0.631f}, {6, 0.78f},
                                                   {7, 1.393f}, {8, 2.1f},   {0, 0.78f}};
    // The expected values are written as floats and then widened. 0.78f as a double is not 0.78,
    // so this exact comparison fails if the exponents are held in double precision.
    for (const auto& [gas, w] : table)
        EXPECT_EQ(ir::FitExponent(std::uint8_t(gas)), double(w)) << gas;
}

TEST_F(NewerIrFit, AReferenceAtTheConstantMakesNoFit) {
    IrState& s = irState();
    s.IrCalPoints[4][ir::PointCh2] = 3910000; // division by zero
    EXPECT_FALSE(modCalibrationIR::ObliczAproksymacje(s, 5));
}

// ---- verified writes ----

using VerifiedWrites = NewerIrFixture;

TEST_F(VerifiedWrites, AWrongEchoIsSentAgainAtOnce) {
    // Two wrong echoes and then a right one: the same frame goes out three times, two failures are
    // counted and no box appears.
    module->corruptEchoes = 2;
    modCalibrationIR::VerifiedWriter writer;
    EXPECT_EQ(writer.write(768, {1, 2, 3, 0}), modCalibrationIR::VerifiedWriter::Result::Taken);
    EXPECT_EQ(frames(), (QList<QByteArray>(3, cellWrite(768, {1, 2, 3, 0}))));
    EXPECT_EQ(writer.failures(), 2);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(VerifiedWrites, AnEchoNeverRightShowsCounts21To255ThenFails) {
    // -1 spoils every echo. The first 20 failures are repeated silently, failures 21 to 255 each
    // show a box with their count, and the 256th ends the write without one. That makes 256 frames
    // and 235 boxes.
    module->corruptEchoes = -1;
    modCalibrationIR::VerifiedWriter writer;
    EXPECT_EQ(writer.write(768, {1, 2, 3, 0}), modCalibrationIR::VerifiedWriter::Result::TooManyFailures);
    EXPECT_EQ(frames().size(), 256);
    ASSERT_EQ(prompts.shown.size(), 255 - 21 + 1);
    EXPECT_EQ(prompts.shown.first().text, "TxtMsg_p_072 21");
    EXPECT_EQ(prompts.shown.last().text, "TxtMsg_p_072 255");
}

// Silence has a result of its own, so that a caller can tell a missing module from one that echoes
// wrongly.
TEST_F(VerifiedWrites, NoAnswerEndsTheWrite) {
    bus.module(1).silentAfterFrames = 0;
    modCalibrationIR::VerifiedWriter writer;
    EXPECT_EQ(writer.write(768, {1, 2, 3, 0}), modCalibrationIR::VerifiedWriter::Result::NoAnswer);
}

TEST_F(VerifiedWrites, DateAnd170IntoCell5) {
    EXPECT_TRUE(modCalibrationIR::OdeslijDateKalibracji(QDate(2026, 12, 17)));
    // Dates are day counts from 30 December 1899. 17 December 2026 is day 46373 = 181 * 256 + 37,
    // so the cell gets 37 and 181.
    const int day = int(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 17)));
    EXPECT_EQ(frames(), (QList<QByteArray>{cellWrite(1, {day % 256, day / 256, 0, 0}),
                                           bytes({16, 1, 5, 0, 0, 170, 0, 0})}));
}

TEST_F(VerifiedWrites, ReferencePressureGoesIntoCell62WithoutAStore) {
    EXPECT_TRUE(modCalibrationIR::StoreReferencePressure());
    // The measured pressure is read from cell 24 of memory type 2 and goes back with 32768 added.
    // No store command may follow, which the frame list and the store count both check.
    const int raw = sim::SimNewerIrModule::PressureTenthsHpa + 32768;
    EXPECT_EQ(frames(),
              (QList<QByteArray>{cellRead(24, 2), bytes({18, 1, 62, 0, 0, raw % 256, raw / 256, 0})}));
    EXPECT_EQ(ir::newerIrSettings().referencePressure, sim::SimNewerIrModule::PressureTenthsHpa);
    EXPECT_EQ(bus.module(1).storeCount, 0);
}

// Without a pressure there is nothing to save: the call fails before the write command, and the
// reference in the module stays.
TEST_F(VerifiedWrites, UnansweredPressureWritesNothing) {
    bus.module(1).silentAfterFrames = 0;
    EXPECT_FALSE(modCalibrationIR::StoreReferencePressure());
    EXPECT_TRUE(framesOf(18).isEmpty());
}

TEST_F(VerifiedWrites, UserAndFactoryPointsGoIntoTheirOwnCellsAndNowhereElse) {
    IrState& s = irState();
    for (int i = 1; i <= ir::CalRows; ++i) {
        s.IrCalPoints[i][ir::PointConcentration] = 1000 * i;
        s.IrCalPoints[i][ir::PointCh1] = 200000 + i;
        s.IrCalPoints[i][ir::PointCh2] = 300000 + i;
        // One inactive row, so that the mark for it can be followed: byte 3 of its concentration
        // cell must be 255, and 0 in the other rows.
        s.IrCalPointActive[i][ir::PointTicked] = i != 3;
    }
    constexpr int Cells = 1024;
    // A copy of the cells from before the writes. Comparing the whole range later catches a stray
    // write that a look at the target cells alone would miss.
    std::vector<sim::Cell> before;
    for (int c = 0; c < Cells; ++c)
        before.push_back(bus.module(1).cell(std::uint16_t(c)));

    ASSERT_TRUE(modCalibrationIR::OdeslijPunktyKalibracyjne());
    ASSERT_TRUE(modCalibrationIR::OdeslijPunktyKalibracyjneFactory());

    // cell -> what it must hold now
    std::map<int, sim::Cell> expected;
    const auto offset24 = [](std::int32_t v, std::uint8_t byte3) {
        const auto u = std::uint32_t(v + 8388608);
        return sim::Cell{std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), byte3};
    };
    // First cells of the user set and of the factory set. Six blocks of eleven rows give the 66
    // cells counted below, for instance 20 to 30 for the user concentrations.
    const struct { int concentration, ch1, ch2; } sets[] = {{20, 40, 80}, {100, 120, 140}};
    for (const auto& set : sets)
        for (int i = 1; i <= ir::CalRows; ++i) {
            expected[set.concentration + i - 1] = offset24(1000 * i, i == 3 ? 255 : 0);
            expected[set.ch1 + i - 1] = offset24(200000 + i, 0);
            expected[set.ch2 + i - 1] = offset24(300000 + i, 0);
        }
    ASSERT_EQ(expected.size(), 66u);
    std::set<int> written;
    for (const QByteArray& f : framesOf(19))
        written.insert(std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8);
    std::set<int> expectedCells;
    for (const auto& [cell, data] : expected)
        expectedCells.insert(cell);
    EXPECT_EQ(written, expectedCells);
    for (int c = 0; c < Cells; ++c) {
        const auto want = expected.count(c) ? expected[c] : before[std::size_t(c)];
        EXPECT_EQ(bus.module(1).cell(std::uint16_t(c)), want) << "cell " << c;
    }

    // The reader of the factory points finds what was saved.
    s.IrCalPoints = {};
    EXPECT_TRUE(modCalibrationIR::ReadFactoryPoints());
    for (int i = 1; i <= ir::CalRows; ++i) {
        EXPECT_EQ(s.IrCalPoints[i][ir::FactoryConcentration], 1000 * i);
        EXPECT_EQ(s.IrCalPoints[i][ir::FactoryCh1], 200000 + i);
        EXPECT_EQ(s.IrCalPoints[i][ir::FactoryCh2], 300000 + i);
        EXPECT_EQ(s.IrCalPointActive[i][ir::FactoryPointActive], i != 3);
    }
}

// ---- the driver ----

class Driver : public NewerIrFixture {
protected:
    void SetUp() override {
        NewerIrFixture::SetUp();
        modCalibrationIR::CzytajNastawyIR();
        for (int entry = 0; entry < 512; ++entry)
            bus.module(1).setCell(std::uint16_t(512 + entry), {0, 0, 0, 0});
        bus.clearReceived();
        records = testData();
        irState().IrX20 = modCalibrationIR::TestDataCh2;
        hooks.showChart = [this] { ++chartsShown; };
        hooks.curvesChanged = [this] { ++curveRefreshes; };
        hooks.selectCell = [this](const GridCell& cell) { selected = cell; };
    }
    NewerCalibrateResult run() { return modCalibrationIR::KalibrujSensorIR(records, hooks); }

    IrCalPointRecords records;
    modCalibrationIR::CalibrateHooks hooks;
    int chartsShown = 0;
    int curveRefreshes = 0; // the window's open charts refilled
    std::optional<GridCell> selected;
};

TEST_F(Driver, TheTestDataGoIntoTheModuleWithTheirRecord) {
    EXPECT_EQ(run(), NewerCalibrateResult::FactoryWritten);
    EXPECT_EQ(boxTexts(), (QStringList{"TxtMsg_p_055", "TxtMsg_p_056\n\nTxtMsg_p_057", "TxtMsg_p_058"}));
    EXPECT_EQ(chartsShown, 1);
    EXPECT_EQ(curveRefreshes, 2); // after the fit, and after the writes
    const QList<QByteArray> sent = frames();
    // The sum follows the stages: 33 factory point reads, command 20 and a store, 33 user points,
    // date and mark, pressure read and write, 256 curve entries, 33 factory points, 256 factory
    // curve entries. The indexes below are the borders, such as 33 + 2 + 33 = 68 for the date.
    // Moving a stage changes them all.
    ASSERT_EQ(sent.size(), 33 + 2 + 33 + 2 + 2 + 256 + 33 + 256);
    EXPECT_EQ(sent[0], cellRead(100)); // factory points first
    EXPECT_EQ(sent[33], bytes({20, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[34], bytes({0, 1, 0, 0, 0, 0, 0, 0}));
    // Zero ppm is stored as 0x800000. The next frame goes to cell 40 and not 21, so the points are
    // sent row by row, not column by column.
    EXPECT_EQ(sent[35], cellWrite(20, {0, 0, 0x80, 0}));
    EXPECT_EQ(sent[36], cellWrite(40, {0x2B, 0x7A, 0x99, 0})); // 1669675 + 8388608
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_EQ(sent[68], cellWrite(1, {today % 256, today / 256, 0, 0}));
    EXPECT_EQ(sent[70], cellRead(24, 2));
    EXPECT_EQ(std::uint8_t(sent[72].at(0)), 19);
    EXPECT_EQ(sent[72].mid(2, 2), bytes({0, 3})); // cell 768
    EXPECT_EQ(cellValue(768 + 100), irState().IrCharacteristic[100][ir::EntryCalculated]);
    EXPECT_EQ(cellValue(512 + 100), irState().IrCharacteristic[100][ir::EntryCalculated]);
    // After a successful write the active column takes over the calculated one, so the state
    // agrees with the module without reading the curve back.
    EXPECT_EQ(irState().IrCharacteristic[100][ir::EntryActive],
              irState().IrCharacteristic[100][ir::EntryCalculated]);

    QFile record(ir::CalibrationRecordName(records.serial));
    // The slash and the space of the serial 21/000 321 are dropped for the file name.
    EXPECT_EQ(record.fileName(), "CalibrationRecord_21000321.csv");
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(record.readAll()).split(u'\n');
    EXPECT_EQ(lines[15], "1, 0, ppm,1669675, uV,1700000, uV,1669675, uV, X");
    EXPECT_EQ(lines[26], "");
    EXPECT_EQ(lines[27], "Full Calibration Table");
    EXPECT_EQ(lines[30], "0, 1669675");
    EXPECT_EQ(lines.filter("Approximation").size(), 0);
    // 30 lines before the table, 256 entries, and one empty string after the final line break.
    EXPECT_EQ(lines.size(), 30 + 256 + 1);
}

// The date must not be renewed when the points did not get through, or the module would show a
// calibration that never finished. The loop looks for command 19 on cell 1.
TEST_F(Driver, AFailedPointWriteEndsTheDriverBeforeDateAndCurve) {
    module->corruptEchoes = -1;
    EXPECT_EQ(run(), NewerCalibrateResult::PointsNotWritten);
    EXPECT_EQ(boxTexts().last(), "TxtMsg_p_059");
    for (const QByteArray& f : frames())
        EXPECT_FALSE(std::uint8_t(f.at(0)) == 19 && std::uint8_t(f.at(2)) == 1 && f.at(3) == 0) << "no date";
}

TEST_F(Driver, AFailedFactoryPointWriteEndsWithTheFactoryBox) {
    // Cell 100, the first factory point, refuses every write.
    bus.module(1).ownCommands =
        [inner = bus.module(1).ownCommands](sim::SimModule& m, bool mainUnit,
                                            const QByteArray& frame) -> std::optional<QByteArray> {
        const int cell = std::uint8_t(frame.at(2)) | std::uint8_t(frame.at(3)) << 8;
        if (std::uint8_t(frame.at(0)) == 19 && cell == 100)
            return bytes({19, 100, 0, 162, 0, 0, 0, 0});
        return inner(m, mainUnit, frame);
    };
    EXPECT_EQ(run(), NewerCalibrateResult::FactoryNotWritten);
    EXPECT_EQ(boxTexts().last(), "TxtMsg_p_060\n\nTxtMsg_p_061");
    // The empty data list gives just the first four bytes of a write, enough to recognise cell
    // 512, the start of the factory curve.
    for (const QByteArray& f : framesOf(19))
        EXPECT_NE(f.left(4), cellWrite(512, {})) << "no factory curve";
}

TEST_F(Driver, ARecordThatCannotBeCreatedEndsTheCurveWriteBeforeItsFirstFrame) {
    // A folder of that name makes opening the file fail. The record has to be open before the
    // first curve frame, or the module would get a curve that no file describes.
    QDir().mkdir(ir::CalibrationRecordName(records.serial)); // a folder in its place
    EXPECT_EQ(run(), NewerCalibrateResult::CurveNotWritten);
    for (const QByteArray& f : frames())
        EXPECT_FALSE(std::uint8_t(f.at(0)) == 19 &&
                     (std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8) >= 512);
    EXPECT_EQ(boxTexts().last(), "TxtMsg_p_059");
}

TEST_F(Driver, AFitThatCannotBeComputedSendsNothing) {
    // A valid number that passes the record checks but makes the divisor of the fit zero. The fit
    // comes before the writes, so the module keeps its old calibration.
    records.row(5).ch2 = "3 910 000";
    EXPECT_EQ(run(), NewerCalibrateResult::FitFailed);
    EXPECT_EQ(boxTexts(), QStringList{"TxtMsg_p_060\n\nTxtMsg_p_061"});
    EXPECT_EQ(framesOf(19).size(), 0);
    EXPECT_EQ(framesOf(20).size(), 0);
}

// The checks come before any link traffic, so not even the factory points are read. The hook
// receives the box at fault so that the window can select it.
TEST_F(Driver, ARefusedCheckSelectsItsBoxAndSendsNothing) {
    records.row(1).ch2 = "";
    EXPECT_EQ(run(), NewerCalibrateResult::RecordsRefused);
    EXPECT_EQ(selected, (GridCell{1, GridField::Ch2}));
    EXPECT_EQ(prompts.shown.first().title, "TxtMsg_p_042");
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(Driver, FallingCh1IsRefusedAfterOrdering) {
    // Lower than the Ch1 of row 5, while the concentrations are still in order. So no ordering
    // question comes first, and the row where the signal falls is the one selected.
    records.row(6).ch1 = "1 900 000";
    EXPECT_EQ(run(), NewerCalibrateResult::SignalsNotRising);
    EXPECT_EQ(selected, (GridCell{6, GridField::Ch1}));
    EXPECT_EQ(boxTexts(), QStringList{"TxtMsg_p_050"});
}

} // namespace
