// Reading the logger memory page by page from the simulated "Fluvan" CPU.
#include "modules/base/ModuleFixture.h"

#include "SimLogger.h"
#include "data/logger/LoggerMemory.h"

#include <gtest/gtest.h>

namespace {

// Starts each test with a logger whose ring has already wrapped: 40 blocks of 55 values at 10 s,
// with the oldest in block 12.
class LoggerMemory : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        linkState().NoAnswer = false;
        sim::InstallLogger(bus.module(0), 1);
        sim::FillWrappedLogger(bus.module(0), QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC), 10, 40, 12);
        // Preparing the module may leave frames on record; the tests count from zero.
        bus.clearReceived();
    }
};

TEST_F(LoggerMemory, SizeOneIsReadInExactly256PagesAtEvenBlockAddresses) {
    EXPECT_EQ(datalogger::ReadLoggerSize(), 1);
    // Asking for the size sends frames of its own, which must not be counted among the pages.
    bus.clearReceived();
    datalogger::ParsedLogger parsed;
    const auto outcome = datalogger::ReadAndParseLogger(1, nullptr, parsed);
    ASSERT_TRUE(outcome.complete);
    EXPECT_EQ(outcome.image, bus.module(0).logger);
    const QList<QByteArray> sent = frames();
    ASSERT_EQ(sent.size(), 256);
    // A page of 256 bytes covers two blocks of 128, so page k starts at block 2k, sent low byte
    // first. Page 200 is block 400, or 0x0190, and is sent as 0x90, 0x01.
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(sent[k], bytes({12, 0, (2 * k) & 0xFF, (2 * k) >> 8, 0, 0, 0, 0})) << k;
    EXPECT_EQ(parsed.Records.size(), 40 * 55);
}

// Size 0 is refused without being called too large, while 129, the first size above the limit, and
// 255 are. In no case may a frame go out.
TEST_F(LoggerMemory, NoLoggerOrOneTooLargeSendsNothing) {
    for (int size : {0, 129, 255}) {
        const auto outcome = datalogger::ReadLoggerMemory(size, nullptr);
        EXPECT_FALSE(outcome.complete) << size;
        EXPECT_EQ(outcome.tooLarge, size > datalogger::MaxLoggerSize) << size;
    }
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(LoggerMemory, AnUnansweredPageStopsTheReadAndKeepsTheEarlierRecords) {
    datalogger::ParsedLogger parsed;
    ASSERT_TRUE(datalogger::ReadAndParseLogger(1, nullptr, parsed).complete);
    // Remembered before the failed read, which must not clear or partly overwrite the list.
    const qsizetype before = parsed.Records.size();
    // A logger that ends after page 99: page 100 goes unanswered.
    bus.module(0).logger.truncate(100 * 256);
    const auto outcome = datalogger::ReadAndParseLogger(1, nullptr, parsed);
    EXPECT_FALSE(outcome.complete);
    EXPECT_FALSE(outcome.cancelled);
    // The index counts from 0, so 100 pages were answered before the stop.
    EXPECT_EQ(outcome.stoppedAtPage, 100);
    EXPECT_EQ(parsed.Records.size(), before);
}

TEST_F(LoggerMemory, ACancelStopsBeforeThePageAndKeepsTheEarlierRecords) {
    datalogger::ParsedLogger parsed;
    // One empty record stands for an earlier result; it must survive the cancelled read.
    parsed.Records.append(datalogger::LoggerRecord{});
    const auto outcome = datalogger::ReadAndParseLogger(
        1, [](int page) { return page < 10; }, parsed);
    // The callback is asked before each page. It agrees for pages 0 to 9 and refuses page 10, so
    // exactly ten requests were sent.
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.stoppedAtPage, 10);
    EXPECT_EQ(framesOf(12).size(), 10);
    EXPECT_EQ(parsed.Records.size(), 1);
}

} // namespace
