// The lines the command layer writes into the frame log.
#include "LinkFixture.h"

#include "link/CommandLayer.h"
#include "link/Commands.h"

using modRozkazy::SendCommand;

// Compares the text of the frame log, newest line on top, after commands were sent over the
// simulated line. The fixture switches the log on once the base fixture has switched it off, so
// the order in SetUp matters. Most expected texts are therefore read from the bottom up, the
// request below its answer.
class FrameLogLines : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        frameLog().setOn(true);
    }
};

TEST_F(FrameLogLines, AnAnsweredExchangeNewestFirst) {
    bus.module(0).setCell(5, {1, 2, 3, 0xAB});
    modRozkazy::ReadCell(5);
    // 11 is hexadecimal for command 17, followed by the address and the cell number. The answer
    // carries the four cell bytes from its third byte on.
    EXPECT_EQ(frameLog().text(), QStringLiteral("*RX(8) 11 00 01 02 03 AB 00 00 \r\n"
                                                "*TX(8) 11 00 05 00 00 00 00 00 \r\n"));
}

TEST_F(FrameLogLines, RetriesAMarkerThatAlternatesAndABlankLineAfterAPause) {
    modRozkazy::SendControlCode(); // answered: marker "*"
    bus.faults().silent = true;
    for (int i = 0; i < 3; ++i)
        frameLog().tick(); // a pause of 300 ms since the last answer
    // From the bottom up, the marker is a star for the answered exchange, a space for the first
    // try and a star again for the second. An answer line repeats the marker of its request.
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 2);
    // Until an answer comes, every request stands apart after a blank line.
    EXPECT_EQ(frameLog().text(), QStringLiteral("NO RESPONSE, retransmitting (2)...\r\n"
                                                "*TX(8) 09 00 00 00 00 00 00 00 \r\n"
                                                "\r\n"
                                                "NO RESPONSE, retransmitting (1)...\r\n"
                                                " TX(8) 09 00 00 00 00 00 00 00 \r\n"
                                                "\r\n"
                                                "*RX(8) 00 00 00 00 00 00 00 00 \r\n"
                                                "*TX(8) 00 00 00 00 00 00 00 00 \r\n"));
}

TEST_F(FrameLogLines, FiveByteFramesAreStillWrittenAsTX8) {
    bus.faults().silent = true;
    // SendCommand takes the address before the command, but the frame begins with the command,
    // hence 00 01.
    SendCommand(1, 0, 0, 0, 0, 0, 0, 0, true, 1, 5, 5, false);
    EXPECT_EQ(frameLog().text(), QStringLiteral("NO RESPONSE, retransmitting (1)...\r\n"
                                                "*TX(8) 00 01 00 00 00 \r\n"));
}

TEST_F(FrameLogLines, AnswersLongerThanEightBytesShowNoBytes) {
    modRozkazy::ReadMemoryPage(0);
    EXPECT_EQ(frameLog().text(), QStringLiteral("*RX(8) \r\n*TX(8) 0C 00 00 00 00 00 00 00 \r\n"));
}

TEST_F(FrameLogLines, NothingIsWrittenWhileTheLogIsOff) {
    frameLog().setOn(false);
    modRozkazy::SendControlCode();
    EXPECT_TRUE(frameLog().text().isEmpty());
}

TEST_F(FrameLogLines, TheLogKeepsItsNewestThousandLines) {
    for (int i = 0; i < 1200; ++i)
        frameLog().logRetry(i);
    modRozkazy::SendControlCode();
    EXPECT_EQ(frameLog().text().count(u'\n'), 1000);
    EXPECT_TRUE(frameLog().text().startsWith(QStringLiteral("*RX(8)")));
}

TEST_F(FrameLogLines, TcpArrivalsAndAnswers) {
    frameLog().logTcpArrival(QByteArray::fromHex("0b0000"));
    frameLog().logTcpAnswer(8, QByteArray::fromHex("1100010203040000"));
    // An arrival is logged as its first byte in hexadecimal without a leading zero, then the
    // length: 0b0000 gives B and 3.
    EXPECT_EQ(frameLog().text(), QStringLiteral("\r\nTCP/IP:  RX(8)  11 00 01 02 03 04 00 00\r\n"
                                                "TCP arrived: B; 3\r\n"));
    EXPECT_EQ(frameLog().ticksSinceAnswer(), 0);
}
