// The logger's blocks as records: stamps, values, status bits, and which block is the oldest.
#include "data/logger/LoggerRecords.h"
#include "SimLogger.h"

#include <gtest/gtest.h>

namespace {

using datalogger::LoggerRecord;

// Builds stamps in UTC, so that no expected time depends on the zone of the machine.
QDateTime utc(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A logger of size 1 with nothing in it, blocks written by each test.
class LoggerImage : public ::testing::Test {
protected:
    void SetUp() override { sim::InstallLogger(cpu, 1); }

    // Writes one block whose values start at `stamp` and follow each other every `interval`
    // seconds. Blocks that a test does not write stay empty.
    void block(int b, const QDateTime& stamp, QList<int> values, int interval = 10) {
        sim::SimLoggerBlock d;
        d.stamp = stamp;
        d.interval = interval;
        d.words = sim::LoggedWords(values);
        sim::SetLoggerBlock(cpu, b, d);
    }

    // Parses the logger's bytes directly; no bus and no page requests are involved.
    datalogger::ParsedLogger parse() const { return datalogger::ParseLoggerImage(cpu.logger); }

    sim::SimModule cpu;
};

// Each case takes a valid block and spoils one field. A block that fails any of these checks must
// be dropped whole, not shortened or given a corrected date.
TEST_F(LoggerImage, BlocksWithoutValidValuesAddNothing) {
    struct Case {
        const char* name;
        int offset;
        QByteArray bytes;
    };
    // The stamp holds two decimal digits per byte, so 0x24 is hour 24 and 0x5A has a digit that
    // does not exist. A count must lie in 1..55, so 0 and 56 are the nearest wrong ones. 30
    // February needs two bytes, day and month.
    const QList<Case> cases{
        {"empty mark over data", 0, QByteArray(1, char(0xFF))},
        {"count 0", 6, QByteArray(1, char(0))},
        {"count 56", 6, QByteArray(1, char(56))},
        {"minutes digit above 9", 1, QByteArray(1, char(0x5A))},
        {"30 February", 3, QByteArray("\x30\x02", 2)},
        {"hour 24", 2, QByteArray(1, char(0x24))},
        {"month 13", 4, QByteArray(1, char(0x13))},
    };
    for (const Case& c : cases) {
        // The block is written afresh for each case, so that no earlier damage remains and makes a
        // later case pass.
        block(0, utc(2014, 12, 31, 23, 59, 50), {100, 200});
        sim::PokeLoggerBlock(cpu, 0, c.offset, c.bytes);
        EXPECT_TRUE(parse().Records.isEmpty()) << c.name;
    }
}

TEST_F(LoggerImage, ValuesFollowTheStampAtTheIntervalAcrossAYearAndAClockChange) {
    block(0, utc(2014, 12, 31, 23, 59, 50), {1, 2, 3}, 5);
    // The night the clocks go forward in much of Europe: no hour is skipped or shifted.
    block(1, utc(2026, 3, 29, 1, 59, 50), {4, 5, 6}, 10);
    const QList<LoggerRecord> r = parse().Records;
    // Both blocks contribute: three values at 5 s and three at 10 s.
    ASSERT_EQ(r.size(), 6);
    const QStringList expected{"2014-12-31T23:59:50", "2014-12-31T23:59:55", "2015-01-01T00:00:00",
                               "2026-03-29T01:59:50", "2026-03-29T02:00:00", "2026-03-29T02:00:10"};
    for (int i = 0; i < 6; ++i) {
        // The first 19 characters are date and time; the cut removes the mark for UTC at the end.
        EXPECT_EQ(r[i].Time.toString(Qt::ISODate).left(19), expected[i]) << i;
        EXPECT_EQ(r[i].Value, i + 1);
    }
    // Each record carries the interval of its own block, not that of the first block.
    EXPECT_EQ(r[0].Avr, 5);
    EXPECT_EQ(r[3].Avr, 10);
}

// A word from 32768 up holds a value as word minus 32768, so 32773 is 5 and 65535 is 32767. A
// smaller word, be it 0 or 32767, is no value and reads as -1, yet it keeps its record.
TEST_F(LoggerImage, ValueWordsAndTheirStatusBits) {
    sim::SimLoggerBlock d;
    d.stamp = utc(2020, 1, 1, 0, 0, 0);
    d.type = 7;
    d.unit = 3;
    d.decimals = 2;
    // Fills all 55 places, the most a block can hold, so that the last status bit is reached too.
    d.words = QList<int>(55, 32768 + 5);
    d.words[0] = 0;
    d.words[1] = 32768;
    d.words[2] = 32767;
    d.words[3] = 65535;
    d.status = QList<int>(55, 0);
    d.status[9] = 1;
    d.status[54] = 1;
    sim::SetLoggerBlock(cpu, 0, d);
    // The status bits start at byte 121, eight values to a byte: value n has bit n % 8 of byte 121
    // + n / 8. For 54 that is byte 127, the last of the block.
    const QByteArray raw = cpu.logger.mid(0, 128);
    EXPECT_EQ(std::uint8_t(raw[122]), 1 << 1); // value 9: bit 1 of byte 122
    EXPECT_EQ(std::uint8_t(raw[127]), 1 << 6); // value 54: bit 6 of byte 127

    const QList<LoggerRecord> r = parse().Records;
    ASSERT_EQ(r.size(), 55);
    EXPECT_EQ(r[0].Value, -1);
    EXPECT_EQ(r[1].Value, 0);
    EXPECT_EQ(r[2].Value, -1);
    EXPECT_EQ(r[3].Value, 32767);
    EXPECT_EQ(r[4].Value, 5);
    for (int i = 0; i < 55; ++i)
        EXPECT_EQ(r[i].Status, i == 9 || i == 54 ? 1 : 0) << i;
    EXPECT_EQ(r[20].Type, 7);
    EXPECT_EQ(r[20].Unit, 3);
    EXPECT_EQ(r[20].Dp, 2);
    // Parsing assigns no session; the number stays 0 at this stage.
    EXPECT_EQ(r[20].SessionNo, 0);
}

// The index counts records, not blocks. Blocks 0 and 1 give records 0 to 2 and the empty block 2
// gives none, so block 3 begins at index 3. Block 4 has the same stamp and must not take its
// place.
TEST_F(LoggerImage, TheOldestBlockMarksWhereTheDataBegin) {
    block(0, utc(2020, 5, 1, 10, 0, 0), {1}); // a single value, then a block after it
    block(1, utc(2020, 5, 1, 11, 0, 0), {2, 3});
    block(3, utc(2020, 4, 1, 9, 0, 0), {4, 5});
    block(4, utc(2020, 4, 1, 9, 0, 0), {6}); // as old: the first one stays the oldest
    const datalogger::ParsedLogger p = parse();
    ASSERT_EQ(p.Records.size(), 6);
    EXPECT_EQ(p.Records[0].Value, 1);
    EXPECT_EQ(p.Records[1].Value, 2);
    EXPECT_EQ(p.OldestRecordIndex, 3);
}

// The search may not start from the current time, or stamps later than today would never count as
// older. Block 2 gives records 0 and 1, so the older block 5 starts at index 2.
TEST_F(LoggerImage, StampsAheadOfThePcClockCanBeTheOldest) {
    block(2, utc(2090, 1, 1, 0, 0, 0), {1, 2});
    block(5, utc(2089, 1, 1, 0, 0, 0), {3});
    EXPECT_EQ(parse().OldestRecordIndex, 2);
}

TEST_F(LoggerImage, AWrappedRingKeepsItsNewestValuesAfterTheOldest) {
    // 40 blocks of 55 values, 10 s apart, with the oldest in block 12; blocks 0 to 11 hold the
    // newest.
    sim::FillWrappedLogger(cpu, utc(2026, 3, 2, 8, 0, 0), 10, 40, 12);
    const datalogger::ParsedLogger p = parse();
    ASSERT_EQ(p.Records.size(), 40 * 55);
    EXPECT_EQ(p.OldestRecordIndex, 12 * 55);
    // Ring order begins at the oldest record, 660, runs to 2199 and goes on with 0 to 659.
    const QList<LoggerRecord> ring = datalogger::RecordsInRingOrder(p);
    ASSERT_EQ(ring.size(), p.Records.size());
    EXPECT_EQ(ring.first().Time, utc(2026, 3, 2, 8, 0, 0));
    // Equal steps all the way also cover the seam, where the last record of block 39 is followed
    // by the first of block 0.
    for (int i = 1; i < ring.size(); ++i)
        ASSERT_EQ(ring[i - 1].Time.secsTo(ring[i].Time), 10) << i;
    EXPECT_EQ(ring.last().Time, p.Records[12 * 55 - 1].Time);
}

} // namespace
