// The memory read tool's reads and command 4 against the simulated "Fluvan" CPU.
#include "modules/base/ModuleFixture.h"

#include "SimLogger.h"
#include "data/memory/MemoryReadTool.h"

#include <gtest/gtest.h>

namespace {

// Every test starts with a link that answers and with one known cell in the simulated CPU, so byte
// positions in the results can be traced back to cell 10.
class MemoryReadTool : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        linkState().NoAnswer = false;
        // The closing 1 matches the second argument of the typed read in the first test, which
        // also goes out as byte 4 of its frames.
        bus.module(0).setCell(10, {0x0A, 0x01, 0x02, 0x03}, 1);
        // The record is emptied last, because the first test counts every frame on the bus and
        // expects its own 22 alone.
        bus.clearReceived();
    }
};

// Each frame asks for an address 6 higher than the one before, so 22 frames give 22 * 6 = 132
// bytes. From start 10 the last frame asks for 10 + 6 * 21 = 136.
TEST_F(MemoryReadTool, TypedReadSends22FramesAndTakesSixBytesOfEach) {
    const romtool::ReadBytes data = romtool::ReadTypedMemory(10, 1);
    const QList<QByteArray> sent = frames();
    ASSERT_EQ(sent.size(), 22);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(sent[i], bytes({17, 0, 10 + 6 * i, 0, 1, 0, 0, 0})) << i;
    ASSERT_EQ(data.size(), 132);
    EXPECT_EQ(romtool::ByteCellText(data[0]), "0A");
    EXPECT_EQ(romtool::ByteCellText(data[3]), "03");
    // This byte lies just past the four set ones. It was answered, so it shows as 00 and not as
    // dashes.
    EXPECT_EQ(romtool::ByteCellText(data[4]), "00");
}

TEST_F(MemoryReadTool, UnansweredBytesAndValuesShowAsDashes) {
    // With no answers the result keeps its full length of 132. The gaps are marked byte by byte,
    // which keeps an unanswered byte apart from a real zero.
    bus.faults().silent = true;
    const romtool::ReadBytes data = romtool::ReadTypedMemory(0, 0);
    ASSERT_EQ(data.size(), 132);
    EXPECT_EQ(romtool::ByteCellText(data[0]), "--");
    EXPECT_EQ(romtool::ByteCellText(data[131]), "--");
    const romtool::CpaAnswer a = romtool::SendCpa(5);
    EXPECT_EQ(romtool::CpaText(a.value), "---");
    EXPECT_FALSE(a.bytes[3]);
}

// The logger is read in pages of two 128-byte blocks that start at even addresses. Block 5
// therefore comes with page 4, and the plan has to skip block 4 when bytes are shown.
TEST_F(MemoryReadTool, LoggerReadOfThreeBlocksFromFiveShowsBlockFiveFirst) {
    sim::InstallLogger(bus.module(0), 1);
    sim::PokeLoggerBlock(bus.module(0), 5, 0, QByteArray("\x0A\x11", 2));
    // Offset 127 is the last byte of block 8, which is also the last byte the 64 rows can show.
    sim::PokeLoggerBlock(bus.module(0), 8, 127, QByteArray("\x42", 1));
    const romtool::LoggerReadPlan plan = *romtool::PlanLoggerRead(5, 3, 1);
    const romtool::LoggerDump dump = romtool::ReadLoggerPages(plan);
    ASSERT_TRUE(dump.complete());
    EXPECT_EQ(framesOf(12),
              (QList<QByteArray>{bytes({12, 0, 4, 0, 0, 0, 0, 0}), bytes({12, 0, 6, 0, 0, 0, 0, 0}),
                                 bytes({12, 0, 8, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(romtool::ShownLoggerByte(plan, dump, 0, 0), 0x0A);
    EXPECT_EQ(romtool::ShownLoggerByte(plan, dump, 0, 1), 0x11);
    // Row 63, column 7 is byte 63 * 8 + 7 = 511 after the start of block 5. That is 3 * 128 + 127,
    // so the last byte of block 8.
    EXPECT_EQ(romtool::ShownLoggerByte(plan, dump, 63, 7), 0x42);

    // A logger that ends after block 7: the page at 8 goes unanswered and says so.
    bus.module(0).logger.truncate(8 * 128);
    EXPECT_EQ(romtool::ReadLoggerPages(plan).stoppedAtAddress, 8);
}

// The value goes out low byte first: 112 + 17 * 256 + 1 * 65536 = 70000.
TEST_F(MemoryReadTool, SendCpaSendsTheValueInThreeBytes) {
    const romtool::CpaAnswer a = romtool::SendCpa(70000);
    ASSERT_EQ(framesOf(4).size(), 1);
    EXPECT_EQ(framesOf(4)[0], bytes({4, 0, 112, 17, 1, 0, 0, 0}));
    EXPECT_EQ(romtool::CpaText(a.value), "70000");
    EXPECT_EQ(a.bytes[0], 112);
    EXPECT_EQ(a.bytes[2], 1);
    // An answered zero, unlike the missing byte that the silent CPU leaves in the same place.
    EXPECT_EQ(a.bytes[3], 0);
}

// The limits follow from the frames. A typed read from 65409 puts its last frame at 65409 + 126 =
// 65535, the highest 16-bit address, and 16777215 is the largest value that fits in three bytes.
TEST(MemoryReadToolBoxes, TypedNumbersInTheirRangesOnly) {
    struct Case {
        const char* text;
        int lowest, highest;
        int value; // -1: refused
    };
    // No range here reaches below 0, so -1 can stand for a refusal without hiding an accepted
    // number.
    for (const Case& c :
         {Case{"0", 0, romtool::MaxTypedStart, 0}, Case{"65409", 0, romtool::MaxTypedStart, 65409},
          Case{"65410", 0, romtool::MaxTypedStart, -1}, Case{"-1", 0, 1023, -1},
          Case{"16777215", 0, romtool::MaxCpaValue, 16777215}, Case{"16777216", 0, romtool::MaxCpaValue, -1},
          Case{"1.5", 0, 10, -1}, Case{"", 0, 10, -1}, Case{"9999999999", 0, romtool::MaxCpaValue, -1}})
        EXPECT_EQ(romtool::NumberFromText(QString::fromLatin1(c.text), c.lowest, c.highest).value_or(-1),
                  c.value)
            << c.text;
    // Text that gives no usable row length falls back to 4 instead of being refused.
    for (const auto& [text, n] : {std::pair{"4", 4}, {"5", 5}, {"16", 16}, {"0", 4}, {"20", 4}, {"x", 4}})
        EXPECT_EQ(romtool::BytesPerRow(QString::fromLatin1(text)), n) << text;
}

TEST(MemoryReadToolBoxes, LoggerReadsStayInsideTheLogger) {
    struct Case {
        const char* name;
        int first, count, size;
        QList<int> pages; // empty: nothing left to read
        int count_, rows;
    };
    // A size of 1 stands for 512 blocks and 2 for 1024. Rows come 16 to a block: 3 blocks from 5
    // still fill 64 rows, blocks 5 to 8, while 3 from 1021 stop at 48 because block 1023 is the
    // last.
    const QList<Case> cases{
        {"3 blocks from 5", 5, 3, 1, {4, 6, 8}, 3, 64},
        {"10 from 1020 of 1024", 1020, 10, 2, {1020, 1022}, 4, 64},
        {"odd first next to the end", 1021, 3, 2, {1020, 1022}, 3, 48},
        {"first at the end", 512, 4, 1, {}, 0, 0},
        {"negative first", -2, 4, 1, {}, 0, 0},
        {"no logger", 0, 4, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<romtool::LoggerReadPlan> plan = romtool::PlanLoggerRead(c.first, c.count, c.size);
        // These cases have no plan at all, so the loop moves on before anything is dereferenced.
        if (c.pages.isEmpty()) {
            EXPECT_FALSE(plan) << c.name;
            continue;
        }
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(plan->pageAddresses, c.pages) << c.name;
        EXPECT_EQ(plan->count, c.count_) << c.name;
        EXPECT_EQ(plan->rows, c.rows) << c.name;
    }
    const romtool::LoggerReadPlan p = *romtool::PlanLoggerRead(5, 3, 1);
    EXPECT_EQ(romtool::BlockOfRow(p, 0), 5);
    // One block is 16 rows of 8 bytes, so row 16 is the first of the next block.
    EXPECT_EQ(romtool::BlockOfRow(p, 16), 6);
    EXPECT_EQ(romtool::BlockOfRow(p, 63), 8);
}

} // namespace
