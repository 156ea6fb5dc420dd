// The network link against the simulated analyser on 127.0.0.1.
#include "LinkFixture.h"

#include "SimTcpServer.h"
#include "core/Waits.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/Transport.h"

#include <QTcpSocket>

#include <algorithm>

using modRozkazy::SendCommand;

// Drives the command layer over a TCP connection to the simulated analyser and checks what counts
// as an answer, how long a command waits and what a lost connection leaves behind. The fixture
// starts the server on the shared bus and connects to it. A test then shapes the analyser through
// the bus, with cells, faults or a scripted reply, sends a command, and reads the outcome from the
// link state and from the frames the bus recorded. The last test does without the fixture, because
// it needs a connection attempt that fails.
class TcpLink : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // Port 0 lets the system pick a free port, so the server has to listen before its port
        // number is copied into the link state.
        ASSERT_TRUE(server.listen(0)) << server.errorString().toStdString();
        LinkState& s = linkState();
        // ConnectTcp takes no arguments: host, port and link type must be in the link state before
        // the call.
        s.TcpHost = QStringLiteral("127.0.0.1");
        s.TcpRemotePort = server.port();
        s.LinkType = 1;
        ASSERT_NE(modMain::ConnectTcp(), 0);
        ASSERT_TRUE(s.TcpMode);
    }

    // Built after the inherited bus and destroyed before it, so the bus it is given outlives it.
    sim::SimTcpServer server{bus};
};

TEST_F(TcpLink, OneTryAndTheSerialPortLeftAlone) {
    bus.module(0).setCell(3, {0x4E, 0x61, 0xBC, 0x00});
    modRozkazy::ReadCell(3);
    const LinkState& s = linkState();
    EXPECT_FALSE(s.NoAnswer);
    // Index 0 of CellBytes stays 255 and the cell's four bytes follow from index 1.
    EXPECT_EQ(s.CellBytes, (std::array<std::uint8_t, 5>{255, 0x4E, 0x61, 0xBC, 0x00}));
    EXPECT_EQ(simLine->openCount(), 0);
    EXPECT_TRUE(simLine->written.isEmpty());
    EXPECT_EQ(frames().size(), 1);
}

// Each command is sent twice: first with the fault off, to prove that the simulator answers it at
// all, then with a wrong echo. A failure in the second round can therefore only come from the echo
// check.
TEST_F(TcpLink, AWrongEchoFailsOnlyCommandsWhoseAnswersCarryOne) {
    struct Case {
        const char* what;
        std::uint8_t address;
        std::uint8_t command;
        int answerLength;
        int frameLength;
        bool tunnel;
        // True where a wrong echo must turn the answer into no answer; the other rows must still
        // count as answered.
        bool echoChecked;
    };
    const Case cases[] = {
        {"cell read", 0, modRozkazy::CmdReadCell, 0, 8, false, true},
        {"identity", 0, modRozkazy::CmdIdentify, 0, 8, false, true},
        {"memory page", 0, modRozkazy::CmdReadMemoryPage, 0, 8, false, false},
        {"display/recorder module", 9, modRozkazy::CmdDkm, 0, 8, false, false},
        {"command-14 probe", 9, modRozkazy::CmdTunnel, 0, 8, false, false},
        {"analogue-output frame", 0, 0, 5, 5, false, false},
        {"tunnelled analogue-output frame", 0, 0, 5, 5, true, false},
    };
    // Both modules are switched on so that their rows have something to answer them in the
    // fault-free round.
    bus.dkm().present = true;
    bus.aoModule().present = true;
    const LinkState& s = linkState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto send = [&c] {
            SendCommand(c.address, c.command, 0, 0, 0, 0, 0, 0, true, 3, c.answerLength, c.frameLength,
                        c.tunnel);
        };
        // The row before left the fault on, so it is taken back before the first send.
        bus.faults().wrongEchoCount = 0;
        send();
        ASSERT_FALSE(s.NoAnswer) << "the analyser answers this command";

        bus.faults().wrongEchoCount = -1;
        // Drops the frame of the fault-free send, so that the count below covers the second send
        // alone.
        bus.clearReceived();
        send();
        EXPECT_EQ(frames().size(), 1) << "one try over TCP";
        EXPECT_EQ(s.NoAnswer, c.echoChecked);
        if (c.echoChecked) {
            // A rejected answer is wiped to 255s and its raw bytes are dropped, so a caller cannot
            // read data from the wrong reply.
            EXPECT_EQ(s.Answer, (std::array<std::uint8_t, 8>{255, 255, 255, 255, 255, 255, 255, 255}));
            EXPECT_FALSE(s.RawAnswer.has_value());
        }
    }
    EXPECT_TRUE(prompts.shown.isEmpty()) << "every command above suppressed the warning";

    // In service mode a caller that does not suppress it is warned.
    coreState().ServiceMode = true;
    // The ninth argument is false here, so the warning is not suppressed. The wrong echo set by
    // the last row is still in force, which is why this command fails.
    SendCommand(0, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, false, 3);
    EXPECT_TRUE(s.NoAnswer);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().title, QStringLiteral("Rozkaz"));
}

TEST_F(TcpLink, ALongerAnswerCountsUpToItsBoundAndNoFurther) {
    struct Case {
        const char* what;
        bool tunnel;
        QByteArray answer;
        bool answered;
    };
    const int bound = 8 + modRozkazy::TcpAnswerSlack;
    const QByteArray tunnelPrefix = bytes({14, 9, 0});
    // A cell read's answer starts with its command byte 17, so that byte and bound - 1 zeros make
    // exactly the bound. The tunnelled prefix has three bytes, so 5 + slack zeros reach the same
    // length and 6 + slack go one past it.
    const Case cases[] = {
        {"up to the bound", false, QByteArray(1, char(17)) + QByteArray(bound - 1, 0), true},
        {"one byte past it", false, QByteArray(1, char(17)) + QByteArray(bound, 0), false},
        {"tunnelled, up to the bound", true, tunnelPrefix + QByteArray(5 + modRozkazy::TcpAnswerSlack, 0),
         true},
        {"tunnelled, one byte past it", true, tunnelPrefix + QByteArray(6 + modRozkazy::TcpAnswerSlack, 0),
         false},
    };
    const LinkState& s = linkState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script takes the place of the simulator's own reply, which gives the test full
        // control of the answer's length.
        bus.script = [&c](const QByteArray&) { return std::optional<QByteArray>(c.answer); };
        if (c.tunnel)
            SendCommand(0, 0, 0, 0, 0, 0, 0, 0, true, 3, 5, modRozkazy::AoModuleFrameLength, true);
        else
            SendCommand(0, modRozkazy::CmdReadCell, 3, 0, 0, 0, 0, 0, true, 3);
        EXPECT_EQ(s.NoAnswer, !c.answered);
        EXPECT_FALSE(s.TooManyBytes) << "a long answer over TCP is no serial surplus";
        // This holds for the rejected rows too: the byte past the bound is not kept.
        EXPECT_LE(s.TcpData.size(), bound);
        if (c.answered) {
            // An accepted long answer is kept whole in RawAnswer, not cut to eight bytes.
            EXPECT_EQ(s.RawAnswer.value_or(QByteArray()), c.answer);
        }
    }
}

TEST_F(TcpLink, AnAnswerSplitOverSeveralArrivalsIsGathered) {
    // The eight-byte answer comes as 17, 0, 1 and, 30 ms later, 2, 3, 4, 0, 0. A command that took
    // the first arrival for the whole answer would fail here.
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
    // The lock has to be released when the wait runs out as well, not only after an answer.
    EXPECT_FALSE(linkState().TcpSendLock);
}

TEST_F(TcpLink, ALongerAnswerIsAcceptedAShortOneIsNot) {
    bus.faults().extraByte = true;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().Answer[1], 230);
    // Nine bytes are one more than a plain answer but within the bound, so the surplus byte is
    // kept. On a serial line the same surplus fails the command.
    EXPECT_EQ(linkState().RawAnswer->size(), 9);

    // Back to the default faults first, so that the extra byte does not mix with the cut to six
    // bytes, two short of a full answer.
    bus.faults() = sim::SimFaults{};
    bus.faults().truncateTo = 6;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_TRUE(linkState().NoAnswer);
}

TEST_F(TcpLink, ALateAnswerIsNotTakenForTheNextCommand) {
    bus.faults().lateMs = 700; // past the 5 x 100 ms wait
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 1);
    EXPECT_TRUE(linkState().NoAnswer);
    // The command gave up after about 500 ms, so an answer due at 700 ms falls about 200 ms into
    // this pause, when no command is waiting.
    modMain::WaitMs(400); // the late answer arrives meanwhile
    bus.faults() = sim::SimFaults{};
    bus.module(0).setCell(0, {165, 0, 0, 0});
    modRozkazy::ReadCell(0);
    EXPECT_FALSE(linkState().NoAnswer);
    // The late identity answer would begin with 9; 17 shows that these bytes belong to the cell
    // read.
    EXPECT_EQ(linkState().Answer[0], 17);
    EXPECT_EQ(linkState().CellBytes[1], 165);
}

TEST_F(TcpLink, APeerThatEndsTheConnectionFailsEveryLaterCommandAtOnce) {
    LinkState& s = linkState();
    bus.module(0).setCell(3, {1, 2, 3, 4});
    for (sim::PeerEnd end : {sim::PeerEnd::Close, sim::PeerEnd::Reset}) {
        SCOPED_TRACE(end == sim::PeerEnd::Close ? "close" : "reset");
        // Each round needs a fresh connection, because the round before ended with a dead one.
        ASSERT_NE(modMain::ConnectTcp(), 0);
        bus.clearReceived();
        modRozkazy::ReadCell(3);
        ASSERT_FALSE(s.NoAnswer);

        // The peer answered once and is gone.
        server.endConnections(end);
        // The commands below may start only when this side has noticed the end; before that they
        // could still send into the old connection.
        ASSERT_TRUE(
            modMain::WaitUntil([] { return linkIo().tcp().state() == QAbstractSocket::UnconnectedState; },
                               std::chrono::seconds(30)));
        modRozkazy::WriteCell(3, 9, 9, 9, 9);
        EXPECT_TRUE(s.NoAnswer) << "a write that went nowhere is not reported as done";
        EXPECT_EQ(s.Answer, (std::array<std::uint8_t, 8>{255, 255, 255, 255, 255, 255, 255, 255}));
        EXPECT_EQ(s.CommandTicks, 0) << "it fails at once";
        modRozkazy::ReadCell(3);
        EXPECT_TRUE(s.NoAnswer);
        EXPECT_EQ(s.CellBytes, (std::array<std::uint8_t, 5>{255, 255, 255, 255, 255}));
        // The one frame is the read answered before the end; the later write and read never
        // reached the analyser.
        EXPECT_EQ(frames().size(), 1);
        EXPECT_TRUE(s.TcpData.isEmpty());
        EXPECT_TRUE(s.TcpLinkLost);
        EXPECT_TRUE(s.TcpMode) << "the commands must not fall back to the serial port";
        EXPECT_TRUE(simLine->written.isEmpty());
        EXPECT_EQ(simLine->openCount(), 0);
    }

    // Connecting again brings the link back.
    ASSERT_NE(modMain::ConnectTcp(), 0);
    EXPECT_FALSE(s.TcpLinkLost);
    modRozkazy::ReadCell(3);
    EXPECT_FALSE(s.NoAnswer);
    // The cell still holds 1, 2, 3, 4, so the write of nines had no effect.
    EXPECT_EQ(s.CellBytes, (std::array<std::uint8_t, 5>{255, 1, 2, 3, 4}));
}

TEST_F(TcpLink, AConnectionEndingWhileACommandWaitsEndsItUnanswered) {
    LinkState& s = linkState();
    for (sim::PeerEnd end : {sim::PeerEnd::Close, sim::PeerEnd::Reset}) {
        SCOPED_TRACE(end == sim::PeerEnd::Close ? "close" : "reset");
        ASSERT_NE(modMain::ConnectTcp(), 0);
        bus.clearReceived();
        // With no answers allowed, the peer takes the frame and ends the connection instead of
        // replying.
        server.endAfterAnswers(0, end);
        SendCommand(0, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 3);
        EXPECT_TRUE(s.NoAnswer);
        EXPECT_LT(s.CommandTicks, 5) << "the wait ends with the connection, not at its tick limit";
        EXPECT_EQ(frames().size(), 1);
        EXPECT_TRUE(s.TcpLinkLost);
        EXPECT_TRUE(s.TcpData.isEmpty());
        EXPECT_FALSE(s.TcpSendLock);
    }
}

TEST_F(TcpLink, AStreamingPeerNeverGrowsTheAnswerBuffer) {
    const LinkState& s = linkState();
    qsizetype peak = 0;
    int arrivals = 0;
    // The context object of the connection below. It is declared after the counters the lambda
    // captures, so it is destroyed, and the lambda disconnected, before they go.
    QObject observer;
    // Connected after the link's own handler: sees TcpData as each arrival left it.
    QObject::connect(&linkIo().tcp(), &QTcpSocket::readyRead, &observer, [&] {
        peak = std::max(peak, s.TcpData.size());
        ++arrivals;
    });
    bus.module(0).setCell(3, {1, 2, 3, 4});
    server.streamEndlessly(true);

    // With no command waiting every byte is dropped.
    ASSERT_TRUE(modMain::WaitUntil([this] { return server.streamedBytes() >= 16 * 1024 * 1024; },
                                   std::chrono::seconds(30)));
    EXPECT_EQ(peak, 0);

    // A command gathers no more than its bound, and what it gathered is no answer.
    modRozkazy::ReadCell(3);
    EXPECT_TRUE(s.NoAnswer);
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, 8 + modRozkazy::TcpAnswerSlack);
    EXPECT_FALSE(s.TcpLinkLost);

    // Once the stream stops, the next answer is the analyser's own.
    server.streamEndlessly(false);
    ASSERT_TRUE(modMain::WaitUntil([this] { return server.pendingBytes() == 0; }, std::chrono::seconds(30)));
    // The server having nothing pending does not mean that everything has been received here. The
    // loop goes on until a whole tick passes without an arrival, and starting at -1 forces at
    // least one such wait.
    for (int seen = -1; seen != arrivals;) {
        seen = arrivals;
        modMain::WaitMs(s.TcpTickMs);
    }
    modRozkazy::ReadCell(3);
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_EQ(s.CellBytes, (std::array<std::uint8_t, 5>{255, 1, 2, 3, 4}));
}

TEST(TcpConnect, AnUnreachableHostLeavesTcpModeClear) {
    // Without the fixture the test has to reset the shared link state itself, before and after.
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
