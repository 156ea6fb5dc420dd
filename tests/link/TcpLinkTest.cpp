// The network link against the simulated analyser on 127.0.0.1.
#include "LinkFixture.h"

#include "SimTcpServer.h"
#include "core/Waits.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/Transport.h"

using modRozkazy::SendCommand;

class TcpLink : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        ASSERT_TRUE(server.listen(0)) << server.errorString().toStdString();
        LinkState& s = linkState();
        s.TcpHost = QStringLiteral("127.0.0.1");
        s.TcpRemotePort = server.port();
        s.LinkType = 1;
        ASSERT_NE(modMain::ConnectTcp(), 0);
        ASSERT_TRUE(s.TcpMode);
    }

    sim::SimTcpServer server{bus};
};

TEST_F(TcpLink, OneTryNoEchoCheckAndTheSerialPortLeftAlone) {
    bus.module(0).setCell(3, {0x4E, 0x61, 0xBC, 0x00});
    modRozkazy::ReadCell(3);
    const LinkState& s = linkState();
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_EQ(s.CellBytes, (std::array<std::uint8_t, 5>{255, 0x4E, 0x61, 0xBC, 0x00}));
    EXPECT_EQ(simLine->openCount(), 0);
    EXPECT_TRUE(simLine->written.isEmpty());

    // A wrong echo is not checked over TCP.
    bus.faults().wrongEchoCount = -1;
    coreState().ServiceMode = true;
    bus.clearReceived();
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, false, 3);
    EXPECT_EQ(frames().size(), 1);
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(TcpLink, AnAnswerSplitOverSeveralArrivalsIsGathered) {
    bus.faults().splitAfterBytes = 3;
    bus.faults().splitGapMs = 30;
    bus.module(0).setCell(10, {1, 2, 3, 4});
    modRozkazy::ReadCell(10);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().Answer, (std::array<std::uint8_t, 8>{17, 0, 1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(linkState().RawAnswer->size(), 8);

    // A 256-byte page in two parts.
    modRozkazy::ReadMemoryPage(0);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().RawAnswer->size(), 256);
}

TEST_F(TcpLink, NoAnswerCostsFiveTicksAndOneTry) {
    bus.faults().silent = true;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_EQ(frames().size(), 1);
    EXPECT_EQ(linkState().CommandTicks, 5) << "the wait ends on the fifth tick";
    EXPECT_FALSE(linkState().TcpSendLock);
}

TEST_F(TcpLink, ALongerAnswerIsAcceptedAShortOneIsNot) {
    bus.faults().extraByte = true;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().Answer[1], 230);
    EXPECT_EQ(linkState().RawAnswer->size(), 9);

    bus.faults() = sim::SimFaults{};
    bus.faults().truncateTo = 6;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_TRUE(linkState().NoAnswer);
}

TEST_F(TcpLink, ALateAnswerIsNotTakenForTheNextCommand) {
    bus.faults().lateMs = 700; // past the 5 x 100 ms wait
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 1);
    EXPECT_TRUE(linkState().NoAnswer);
    modMain::WaitMs(400); // the late answer arrives meanwhile
    bus.faults() = sim::SimFaults{};
    bus.module(0).setCell(0, {165, 0, 0, 0});
    modRozkazy::ReadCell(0);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().Answer[0], 17);
    EXPECT_EQ(linkState().CellBytes[1], 165);
}

TEST(TcpConnect, AnUnreachableHostLeavesTcpModeClear) {
    resetLinkState();
    LinkState& s = linkState();
    s.TcpHost = QStringLiteral("127.0.0.1");
    s.TcpRemotePort = 1; // nothing listens there
    s.TcpConnectMs = 500;
    EXPECT_EQ(modMain::ConnectTcp(), 0);
    EXPECT_FALSE(s.TcpMode);
    EXPECT_TRUE(s.NoAnswer);
    EXPECT_EQ(linkIo().tcp().state(), QAbstractSocket::UnconnectedState);
    resetLinkState();
}
