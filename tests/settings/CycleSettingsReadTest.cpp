// Reading the work-cycle settings and the work-mode lists against the simulated analyser.
#include "settings/CycleFixture.h"

#include "link/OutputLinesState.h"

namespace {

using modSettings::CycleSettings;
using modSettings::WorkModeList;
using modSettings::WorkModePosition;

class CycleSettingsRead : public CycleFixture {};

TEST_F(CycleSettingsRead, ReadsEveryCellInTheAnalysersOrder) {
    SimModule& m = fitCycleUnit(230);
    // Cell 104 is 102 + 2, so it lands in Timetable[2]. Its bytes are BCD seconds, minutes and
    // hours, 23:15:30, and then 85, the mark a save writes for a ticked entry.
    m.setCell(104, {0x30, 0x15, 0x23, 85});
    m.setCell(128, {0x05, 0, 0, 0});
    m.setCell(12, {3, 1, 0, 0});
    const CycleSettings c = readCycle();
    ASSERT_TRUE(lastRead);
    EXPECT_TRUE(c.ReadComplete);
    QList<int> expected{16, 17, 18, 19};
    for (int e = 102; e <= 125; ++e)
        expected << e;
    expected << 126 << 128 << 12 << 0 << 4 << 150 << 151;
    // The list ends with these 35 reads: 4 times, 24 timetable entries and 7 further cells.
    // Comparing from the end leaves out whatever was read before them.
    EXPECT_EQ(readCells().mid(readCells().size() - expected.size()), expected);
    // Times are held as BCD seconds, minutes, hours, so this is 00:15:00 and the measurement time
    // below is 01:45:00.
    EXPECT_EQ(c.Warming, (modSettings::BcdTimeBytes{0, 0x15, 0}));
    EXPECT_EQ(c.FullCycle, (modSettings::BcdTimeBytes{0, 0, 2}));
    EXPECT_EQ(c.Measurement, (modSettings::BcdTimeBytes{0, 0x45, 1}));
    EXPECT_EQ(c.AuxMeasure, (modSettings::BcdTimeBytes{0x30, 0x02, 0}));
    EXPECT_EQ(c.Timetable[2], (std::array<std::uint8_t, 4>{0x30, 0x15, 0x23, 85}));
    EXPECT_EQ(c.AuxModeBits, 5);
    // Both members of a pair take the same byte of cell 12: byte 0 gives {3, 3} and byte 1 gives
    // {1, 1}.
    EXPECT_EQ(c.InputAction[0], (modSettings::InputActionPair{3, 3}));
    EXPECT_EQ(c.InputAction[1], (modSettings::InputActionPair{1, 1}));
    EXPECT_EQ(c.WorkMode, 165);
    EXPECT_EQ(c.ZeroingPeriod, 7);
    EXPECT_EQ(c.VentilationHoldTime, (std::array<std::uint8_t, 2>{30, 30}));
    EXPECT_EQ(c.AoVentilationMode, (std::array<std::uint8_t, 2>{1, 1}));
    // The read also leaves the hold times in the shared output lines state, so it changes more
    // than the structure it fills.
    EXPECT_EQ(outputLinesState().VentilationHoldTime, (std::array<std::uint8_t, 2>{30, 30}));
    EXPECT_EQ(c.ZeroingTime, (modSettings::BcdTimeBytes{0, 0x30, 0x06}));
    // The date is BCD day, month and two-digit year: 15 March 27.
    EXPECT_EQ(c.ZeroingDate, (std::array<std::uint8_t, 3>{0x15, 0x03, 0x27}));
}

TEST_F(CycleSettingsRead, SingleSensorCpusKeepTheZeroingScheduleInCells71And72) {
    fitCycleUnit(152, {10, 0, 0});
    readCycle();
    ASSERT_TRUE(lastRead);
    const QList<int> cells = readCells();
    // These two take the place of 150 and 151 at the end of the order.
    EXPECT_EQ(cells.mid(cells.size() - 2), (QList<int>{71, 72}));
}

TEST_F(CycleSettingsRead, AnOldStyleCycleReadsNoZeroingSchedule) {
    fitCycleUnit(230, {10, 3, 5});
    readCycle();
    ASSERT_TRUE(lastRead);
    EXPECT_FALSE(readCells().contains(150));
    // Without a schedule the order ends at cell 4, which comes just before 150.
    EXPECT_EQ(readCells().last(), 4);
}

// Every read is checked, cells 12 and 0 too: their 255s would otherwise go back at the save.
TEST_F(CycleSettingsRead, StopsAtTheFirstUnansweredRead) {
    // The timetable is sampled at its first, a middle and its last cell; the other cells of the
    // read order are tried one by one.
    for (int silent : {16, 17, 18, 19, 102, 113, 125, 126, 128, 12, 0, 4, 150, 151}) {
        SCOPED_TRACE(silent);
        SimModule& m = fitCycleUnit(230);
        m.silentCells = {std::uint16_t(silent)};
        const CycleSettings c = readCycle();
        EXPECT_FALSE(lastRead);
        EXPECT_FALSE(c.ReadComplete);
        EXPECT_EQ(readCells().last(), silent) << "no read after the unanswered one";
        m.silentCells.clear();
    }
}

TEST_F(CycleSettingsRead, AZeroingPeriodOutside1To30ReadsAs1) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {30, 30}, {31, 1}, {255, 1}};
    for (const auto& [byte, period] : cases) {
        SCOPED_TRACE(byte);
        SimModule& m = fitCycleUnit(230);
        sim::Cell config = m.cell(0);
        // Byte 2 of cell 0 holds the period. The other bytes are kept as they were, since byte 0
        // of the same cell is the work mode.
        config[2] = std::uint8_t(byte);
        m.setCell(0, config);
        EXPECT_EQ(readCycle().ZeroingPeriod, period);
    }
}

struct ListCase {
    int type;
    std::array<int, 3> firmware;
    // Stands for bit 7 of byte 1 in cell 64, which lets work mode 0 into the newer lists.
    bool noCycleBit;
    std::vector<int> codes;
};

// The bit does not decide alone: type 230 with firmware 10.3.5 has it set and still gets three
// modes, while type 27 with 8.5.0 offers mode 0 without it.
TEST_F(CycleSettingsRead, WorkModesOfferedByTypeAndFirmware) {
    const ListCase cases[] = {
        {27, {8, 5, 0}, false, {0, 1}},
        {27, {9, 0, 0}, false, {165, 85, 90, 176, 177}},
        {27, {9, 0, 0}, true, {165, 85, 90, 0, 176, 177}},
        {230, {10, 3, 5}, true, {165, 85, 90}},
        {230, {13, 0, 0}, true, {165, 85, 90, 0, 176, 177}},
        {144, {1, 0, 0}, false, {165, 85, 90, 176, 177}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " " << c.firmware[0] << "." << c.firmware[1] << " bit " << c.noCycleBit);
        SimModule& m = fitCycleUnit(c.type, c.firmware);
        sim::Cell lines = m.cell(64);
        lines[1] = c.noCycleBit ? 0x80 : 0;
        m.setCell(64, lines);
        // fitCycleUnit took the unit before cell 64 was changed, so it has to be taken again for
        // the list to follow the bit.
        unit = modSettings::CycleUnitOfDevice();
        std::vector<int> codes;
        for (const modSettings::WorkModeEntry& e : WorkModeList(unit))
            codes.push_back(e.deviceCode);
        EXPECT_EQ(codes, c.codes);
        // The second entry has this caption in every case, although its code is 1 in the shortest
        // list and 85 in the others.
        EXPECT_EQ(WorkModeList(unit).at(1).captionKey, QStringLiteral("TxtTT_034"));
    }
}

TEST_F(CycleSettingsRead, AWorkModeNotOfferedSelectsTheContinuousCycle) {
    fitCycleUnit(230, {10, 3, 5});
    // Code 176 is missing from this unit's list {165, 85, 90}, so the position falls back to 0,
    // which is 165. Code 90 is found at 2.
    EXPECT_EQ(WorkModePosition(WorkModeList(unit), 176), 0);
    EXPECT_EQ(WorkModePosition(WorkModeList(unit), 90), 2);
}

TEST_F(CycleSettingsRead, NoCycleModeIsNotOfferedWhenCell64GoesUnanswered) {
    SimModule& m = fitCycleUnit(230);
    m.silentCells = {64};
    EXPECT_FALSE(modSettings::IsNoCycleModeOffered());
    m.silentCells.clear();
    // The same cell now answers with the bit set, so the earlier failure was not remembered.
    EXPECT_TRUE(modSettings::IsNoCycleModeOffered());
}

} // namespace
