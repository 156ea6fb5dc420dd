// Saving the work-cycle settings and writing the factory defaults: exact frames against the
// simulated analyser.
#include "settings/CycleFixture.h"

namespace {

using modSettings::CycleEdits;
using modSettings::CycleSaveOutcome;
using modSettings::CycleSettings;
using Result = CycleSaveOutcome::Result;

// Frames are built by hand here and compared with what reached the simulated bus. Command 19
// writes a whole cell, 16 writes one byte of a cell and 0 stores.
class CycleSettingsSave : public CycleFixture {
protected:
    static CycleEdits edits() {
        CycleEdits e;
        e.workModeCode = 85;
        e.layoutCode = modSettings::LayoutTimetable;
        e.timetable[3] = {23, 5, 9};
        e.timetableActive[3] = true;
        // The odd 45 seconds are there to show that a save drops them from the warming time.
        e.warmingSeconds = 20 * 60 + 45; // 00:20:45
        e.fullCycleSeconds = 2 * 3600;
        e.purgeSeconds = 600;
        e.measurementSeconds = 3600 + 45 * 60;
        e.auxMeasureSeconds = 150;
        e.inputAction = {1, 3};
        e.zeroingTime = {6, 30, 15};
        e.zeroingDate = QDate(2031, 12, 24);
        e.zeroingPeriod = 12;
        return e;
    }

    CycleSaveOutcome save(const CycleSettings& read, const CycleEdits& e) {
        // The arguments are evaluated before this runs, so in save(readCycle(), e) the frames of
        // the read are cleared too.
        bus.clearReceived();
        return modSettings::WriteCycleSettings(unit, read, e);
    }

    // The cell number goes out low byte first, followed by the four data bytes.
    static QByteArray cellFrame(int cell, std::array<int, 4> d) {
        return bytes({19, 0, cell & 0xFF, cell >> 8, d[0], d[1], d[2], d[3]});
    }
    // Here the data part is the index of the byte within the cell, then its new value.
    static QByteArray byteFrame(int cell, int index, int value) {
        return bytes({16, 0, cell & 0xFF, cell >> 8, index, value, 0, 0});
    }
    QList<QByteArray> sent() const { return of(frames(), {0, 16, 19}); }
};

TEST_F(CycleSettingsSave, WritesInTheAnalysersOrderThenStores) {
    SimModule& m = fitCycleUnit(230);
    const CycleSettings c = readCycle();
    ASSERT_TRUE(save(c, edits()).saved());
    QList<QByteArray> expected{byteFrame(0, 0, 85)};
    // Entry 3 goes to cell 102 + 3 = 105 as BCD 23:05:09 with 85 for ticked. The other 23 entries
    // are unticked and go out as zeros with 255, so the whole timetable is written whatever was
    // edited.
    for (int e = 0; e < 24; ++e)
        expected << (e == 3 ? cellFrame(105, {0x09, 0x05, 0x23, 85}) : cellFrame(102 + e, {0, 0, 0, 255}));
    // The remaining values follow as BCD with the lowest unit first: the auxiliary time of 150 s
    // is 00:02:30, sent as 0x30, 0x02, 0, and the date 24 December 2031 is sent as 0x24, 0x12,
    // 0x31.
    expected << cellFrame(16, {0, 0x20, 0, 0}) // warming in whole minutes
             << cellFrame(17, {0, 0, 0x02, 0}) << cellFrame(18, {0, 0x10, 0, 0})
             << cellFrame(19, {0, 0x45, 0x01, 0}) << cellFrame(126, {0x30, 0x02, 0, 0}) << byteFrame(12, 0, 1)
             << byteFrame(12, 1, 3) << cellFrame(150, {0x15, 0x30, 0x06, 0})
             << cellFrame(151, {0x24, 0x12, 0x31, 0}) << byteFrame(0, 2, 12)
             << bytes({0, 0, 0, 0, 0, 0, 0, 0});
    const QList<QByteArray> s = sent();
    ASSERT_EQ(s.size(), expected.size());
    // The store frame at the end is left out of the exact comparison; its command byte is checked
    // below.
    for (int i = 0; i < s.size() - 1; ++i)
        EXPECT_EQ(s[i], expected[i]) << i;
    EXPECT_EQ(std::uint8_t(s.last().at(0)), 0);
    EXPECT_EQ(m.storeCount, 1);

    // Reading back shows that the analyser now holds 00:20:00, not the 00:20:45 that was entered.
    const CycleSettings back = readCycle();
    EXPECT_EQ(back.Warming, (modSettings::BcdTimeBytes{0, 0x20, 0}));
}

TEST_F(CycleSettingsSave, SingleSensorAndMiniUnitsWriteNoAuxMeasureTime) {
    for (int type : {144, 152, 27, 30}) {
        SCOPED_TRACE(type);
        fitCycleUnit(type, {14, 0, 0});
        ASSERT_TRUE(save(readCycle(), edits()).saved());
        QList<int> written;
        for (const QByteArray& f : sent())
            if (f.at(0) != 0)
                written << cellOf(f);
        EXPECT_FALSE(written.contains(126));
        // Types 27 and 30 also skip cell 126 but keep their zeroing schedule in cells 150 and 151;
        // 144 and 152 use 71 and 72.
        const bool single = type == 144 || type == 152;
        EXPECT_EQ(written.contains(71), single);
        EXPECT_EQ(written.contains(150), !single);
    }
}

TEST_F(CycleSettingsSave, AnOldStyleCycleWritesNoZeroingSchedule) {
    fitCycleUnit(230, {10, 3, 5});
    CycleEdits e = edits();
    e.zeroingDate = QDate(); // hidden controls: nothing to check
    ASSERT_TRUE(save(readCycle(), e).saved());
    const QList<QByteArray> s = sent();
    // The store frame is last, so the frame before it is the last write. It is the second input's
    // action, which means that no zeroing time, date or period followed, and the invalid date did
    // not stop the save.
    EXPECT_EQ(s.at(s.size() - 2), byteFrame(12, 1, 3));
}

TEST_F(CycleSettingsSave, StopsAtTheFirstUnansweredWriteWithoutStoring) {
    SimModule& m = fitCycleUnit(230);
    const CycleSettings c = readCycle();
    m.silentCells = {17};
    const CycleSaveOutcome outcome = save(c, edits());
    EXPECT_EQ(outcome.result, Result::WriteUnanswered);
    EXPECT_EQ(outcome.cell, 17);
    QList<int> cells;
    for (const QByteArray& f : sent())
        cells << (f.at(0) == 0 ? -1 : cellOf(f));
    // An unanswered frame may be sent more than once, so the test looks at the last cell, not at
    // the number of frames. A store would show up here as -1.
    EXPECT_EQ(cells.last(), 17);
    EXPECT_EQ(m.storeCount, 0);
}

TEST_F(CycleSettingsSave, WritesNothingAfterAnIncompleteRead) {
    SimModule& m = fitCycleUnit(230);
    m.silentCells = {12};
    const CycleSettings c = readCycle();
    // The cell answers again before the save, so what stops the save is the ReadComplete flag of
    // the earlier read.
    m.silentCells.clear();
    EXPECT_EQ(save(c, edits()).result, Result::ReadIncomplete);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(CycleSettingsSave, RefusesAZeroingDateTheAnalyserCannotHold) {
    fitCycleUnit(230);
    const CycleSettings c = readCycle();
    // The year is sent as two digits, so the dates on either side of 2000 to 2099 are refused, as
    // is an invalid QDate.
    for (const QDate& d : {QDate(2100, 1, 1), QDate(1999, 12, 31), QDate()}) {
        SCOPED_TRACE(d.toString().toStdString());
        CycleEdits e = edits();
        e.zeroingDate = d;
        EXPECT_EQ(save(c, e).result, Result::DateOutOfRange);
        EXPECT_TRUE(sent().isEmpty());
    }
    CycleEdits e = edits();
    e.zeroingDate = QDate(2099, 12, 31);
    EXPECT_TRUE(save(c, e).saved());
}

TEST_F(CycleSettingsSave, RefusesAValueTheAnalyserCannotKeepAndNamesIt) {
    using Value = CycleSaveOutcome::Value;
    fitCycleUnit(230);
    const CycleSettings c = readCycle();
    // Hours are sent as two BCD digits, so 99 is the highest that fits.
    constexpr qint32 beyond = 100 * 3600; // 100:00:00
    const struct {
        const char* what;
        void (*change)(CycleEdits&);
        Value unfit;
        int element;
    } cases[] = {
        {"warming", [](CycleEdits& e) { e.warmingSeconds = beyond; }, Value::Warming, -1},
        {"full cycle", [](CycleEdits& e) { e.fullCycleSeconds = -1; }, Value::FullCycle, -1},
        {"purge", [](CycleEdits& e) { e.purgeSeconds = beyond; }, Value::Purge, -1},
        {"measurement", [](CycleEdits& e) { e.measurementSeconds = beyond; }, Value::Measurement, -1},
        {"auxiliary", [](CycleEdits& e) { e.auxMeasureSeconds = beyond; }, Value::AuxMeasure, -1},
        {"entry 6",
         [](CycleEdits& e) {
             // Minute 60 is out of range. The outcome reports the index 5, while people count this
             // as entry 6.
             e.timetable[5] = {0, 60, 1};
         },
         Value::TimetableEntry, 5},
        {"zeroing time",
         [](CycleEdits& e) {
             e.zeroingTime = {24, 0, 0};
         },
         Value::ZeroingTime, -1},
        {"period 0", [](CycleEdits& e) { e.zeroingPeriod = 0; }, Value::ZeroingPeriod, -1},
        {"period 31", [](CycleEdits& e) { e.zeroingPeriod = 31; }, Value::ZeroingPeriod, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CycleEdits e = edits();
        k.change(e);
        const CycleSaveOutcome outcome = save(c, e);
        EXPECT_EQ(outcome.result, Result::ValueDoesNotFit);
        EXPECT_EQ(outcome.unfit, k.unfit);
        EXPECT_EQ(outcome.element, k.element);
        // Values are checked before the first write, so a refused save leaves the analyser's cells
        // as they were.
        EXPECT_TRUE(sent().isEmpty());
    }
}

TEST_F(CycleSettingsSave, TheInputsModeWithoutARestartingInputIsFlagged) {
    CycleEdits e = edits();
    e.layoutCode = modSettings::LayoutInputs;
    e.inputAction = {0, 3};
    EXPECT_TRUE(modSettings::InputsNeverRestart(e));
    // One input with action 1 is enough to lift the flag; in the timetable layout the actions do
    // not matter.
    e.inputAction = {0, 1};
    EXPECT_FALSE(modSettings::InputsNeverRestart(e));
    e.layoutCode = modSettings::LayoutTimetable;
    e.inputAction = {0, 0};
    EXPECT_FALSE(modSettings::InputsNeverRestart(e));
}

class CycleDefaults : public CycleSettingsSave {
protected:
    // The defaults go out in another order than a save: the timetable comes before the work mode,
    // and cell 126 before 19. The times add up, 15 min purge and 1 h 45 min measurement filling
    // the 2 h cycle.
    QList<QByteArray> expectedDefaults(int workMode) const {
        QList<QByteArray> out;
        for (int e = 0; e < 24; ++e)
            out << cellFrame(102 + e, {0, 0, 0, 255});
        out << byteFrame(0, 0, workMode) << cellFrame(16, {0, 0x15, 0, 0}) << cellFrame(17, {0, 0, 0x02, 0})
            << cellFrame(18, {0, 0x15, 0, 0}) << cellFrame(126, {0, 0x02, 0, 0})
            << cellFrame(19, {0, 0x45, 0x01, 0}) << byteFrame(12, 0, 1) << byteFrame(12, 1, 0);
        return out;
    }
};

TEST_F(CycleDefaults, WritesTheFactoryCycleWithoutStoreOrZeroing) {
    // Firmware 8.5.0 has no mode 165 in its list, so its default is 0.
    const std::pair<std::array<int, 3>, int> cases[] = {{{8, 5, 0}, 0}, {{9, 0, 0}, 165}};
    for (const auto& [firmware, workMode] : cases) {
        SCOPED_TRACE(firmware[0]);
        SimModule& m = fitCycleUnit(27, firmware);
        EXPECT_TRUE(modSettings::WriteCycleDefaults(unit));
        EXPECT_EQ(sent(), expectedDefaults(workMode));
        EXPECT_EQ(m.storeCount, 0);
    }
}

TEST_F(CycleDefaults, SendsEveryWriteAndReportsAnUnansweredOne) {
    SimModule& m = fitCycleUnit(230);
    m.silentCells = {18};
    EXPECT_FALSE(modSettings::WriteCycleDefaults(unit));
    // Dropping equal neighbours is sound because consecutive writes differ in cell or byte index.
    // Unlike a save, the defaults carry on after the silent cell 18 and report the failure at the
    // end.
    QList<QByteArray> once; // the link layer's tries repeat the unanswered frame
    for (const QByteArray& f : sent())
        if (once.isEmpty() || once.last() != f)
            once << f;
    EXPECT_EQ(once, expectedDefaults(165));
}

} // namespace
