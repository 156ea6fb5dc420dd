// Network discovery: the reply format, and the whole procedure against the simulated
// analyser on 127.0.0.1.
#include "common/QtPrinters.h"

#include "SimDiscovery.h"
#include "core/Waits.h"
#include "link/LinkState.h"
#include "link/NetworkDiscovery.h"

#include <QSet>

#include <gtest/gtest.h>

// Tests the parser of discovery replies on fixed datagrams, then whole discoveries over UDP on the
// loopback address. The fixture starts a simulated responder and points the discovery at it; a
// test chooses the replies, runs the countdown to its end through the event loop, and looks at the
// list, the selection and the shared link state. A discovery ends by its countdown and not by the
// first reply, so results are checked once it has stopped running.
inline void PrintTo(const DiscoveredAnalyser& a, std::ostream* out) {
    *out << a.listText().toStdString();
}

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

TEST(DiscoveryReply, ParsedOrIgnored) {
    struct Case {
        QByteArray datagram;
        std::optional<DiscoveredAnalyser> expected;
    };
    // A reply is 0x55, 0xAA, a serial number of four bytes, lowest first, and the four address
    // bytes in reading order. 4E 61 BC 00 is thus 0x00BC614E = 12345678, and four times FF is
    // 4294967295, so the number is unsigned. The refused ones have a wrong second byte, a swapped
    // header, nine bytes or none.
    const Case cases[] = {
        {bytes({0x55, 0xAA, 0x4E, 0x61, 0xBC, 0x00, 192, 168, 1, 20}),
         DiscoveredAnalyser{"192.168.1.20", " 12345678"}},
        {bytes({0x55, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 10, 0, 0, 255}),
         DiscoveredAnalyser{"10.0.0.255", " 4294967295"}},
        {bytes({0x55, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0}), DiscoveredAnalyser{"0.0.0.0", " 0"}},
        // Bytes after the tenth are no reason to refuse.
        {bytes({0x55, 0xAA, 1, 0, 0, 0, 127, 0, 0, 1, 99}), DiscoveredAnalyser{"127.0.0.1", " 1"}},
        {bytes({0x55, 0x00, 0x4E, 0x61, 0xBC, 0x00, 192, 168, 1, 20}), std::nullopt},
        {bytes({0xAA, 0x55, 0x4E, 0x61, 0xBC, 0x00, 192, 168, 1, 20}), std::nullopt},
        {bytes({0x55, 0xAA, 0x4E, 0x61, 0xBC, 0x00, 192, 168, 1}), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDiscoveryReply(c.datagram), c.expected) << c.datagram.toHex(' ').toStdString();

    EXPECT_EQ((DiscoveredAnalyser{"192.168.1.20", " 12345678"}).listText(), " 12345678 - 192.168.1.20");
}

// A discovery aimed at the simulated analyser on 127.0.0.1, with short ticks.
class Discovery : public ::testing::Test {
protected:
    void SetUp() override {
        resetLinkState();
        // Port 0 lets the system choose a free one, so the responder must be listening before its
        // port is copied into the settings.
        ASSERT_TRUE(responder.listen(0)) << responder.errorString().toStdString();
        discovery.settings.targetAddress = QStringLiteral("127.0.0.1");
        discovery.settings.targetPort = responder.port();
        discovery.settings.bindAddress = QHostAddress(QHostAddress::LocalHost);
        discovery.settings.localPort = 0;
        discovery.settings.tickMs = 20;
    }
    void TearDown() override { resetLinkState(); }

    // Runs one discovery to its end.
    void run() {
        // A failed ASSERT leaves this helper but not the test that called it, whose own checks
        // still run.
        ASSERT_TRUE(discovery.start()) << discovery.error().toStdString();
        ASSERT_TRUE(modMain::WaitUntil([this] { return !discovery.isRunning(); }, std::chrono::seconds(30)));
    }

    sim::SimDiscovery responder;
    NetworkDiscovery discovery;
};

TEST_F(Discovery, RepliesAreListedInOrderAndTheKnownHostIsSelected) {
    responder.replies = {sim::SimDiscovery::reply(12345678, QHostAddress("192.168.1.20")),
                         sim::SimDiscovery::shortReply(), sim::SimDiscovery::foreignPacket(),
                         sim::SimDiscovery::reply(7, QHostAddress("127.0.0.1"))};
    LinkState& s = linkState();
    s.TcpHost = QStringLiteral("127.0.0.1");
    // The lock and the arrival flag start as the opposite of what is expected below, so the checks
    // prove that the discovery changed them.
    s.TcpSendLock = true;
    s.TcpDataArrived = false;
    s.NoAnswer = false;
    QList<int> shown;
    // The lambda refers to a local list that the discovery outlives, so the countdown has to end
    // within this test, as run() makes sure.
    QObject::connect(&discovery, &NetworkDiscovery::countdownChanged,
                     [&shown](int left) { shown.append(left); });

    run();

    EXPECT_EQ(responder.received, QList<QByteArray>{"0123456789"});
    EXPECT_EQ(discovery.listItems(), (QStringList{" 12345678 - 192.168.1.20", " 7 - 127.0.0.1"}));
    // The index counts listed analysers and not datagrams: the known host came fourth, but the
    // short and the foreign packet were left out.
    EXPECT_EQ(discovery.selectedIndex(), 1);
    EXPECT_TRUE(discovery.replied());
    EXPECT_EQ(shown, (QList<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(discovery.progress(), 5);
    // The TCP link is unlocked for the connection that follows; its answer buffer is left alone.
    EXPECT_FALSE(s.TcpSendLock);
    EXPECT_TRUE(s.TcpDataArrived);
    EXPECT_TRUE(s.TcpData.isEmpty());
    EXPECT_FALSE(s.NoAnswer);
    // Answered or not, the socket goes with the end of the countdown.
    EXPECT_FALSE(discovery.socketOpen());
}

TEST_F(Discovery, WithoutTheKnownHostTheFirstLineIsSelected) {
    responder.replies = {sim::SimDiscovery::reply(1, QHostAddress("10.0.0.1")),
                         sim::SimDiscovery::reply(2, QHostAddress("10.0.0.2"))};
    linkState().TcpHost = QStringLiteral("10.0.0.22");
    run();
    EXPECT_EQ(discovery.listItems().size(), 2);
    EXPECT_EQ(discovery.selectedIndex(), 0);
}

TEST_F(Discovery, OnlyForeignDatagramsCountAsARepliedButEmptyDiscovery) {
    responder.replies = {sim::SimDiscovery::foreignPacket(), sim::SimDiscovery::shortReply()};
    linkState().NoAnswer = false;
    run();
    EXPECT_TRUE(discovery.replied());
    EXPECT_TRUE(discovery.listItems().isEmpty());
    EXPECT_EQ(discovery.selectedIndex(), -1);
    EXPECT_FALSE(linkState().NoAnswer);
    // The last datagram is kept even when it was refused as a reply.
    EXPECT_EQ(discovery.lastDatagram(), sim::SimDiscovery::shortReply());
}

TEST_F(Discovery, NoReplySetsNoAnswerAndClosesTheSocket) {
    responder.replies.clear();
    linkState().NoAnswer = false;
    run();
    EXPECT_FALSE(discovery.replied());
    EXPECT_TRUE(discovery.listItems().isEmpty());
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_FALSE(discovery.socketOpen());
}

// Hundreds of analysers, each answering twice among junk: the list keeps each once and no more
// than its bound.
TEST_F(Discovery, AFloodOfRepliesListsEachAnalyserOnceUpToTheBound) {
    const int analysers = NetworkDiscovery::MaxAnalysers + 100;
    responder.replies.clear();
    for (int i = 0; i < analysers; ++i) {
        const QByteArray reply =
            sim::SimDiscovery::reply(quint32(1000 + i), QHostAddress(quint32(0x0A000000 + i)));
        responder.replies << reply << sim::SimDiscovery::shortReply() << reply;
    }
    // Paced, so that the loopback buffer drops none; long ticks, so that all arrive in time.
    responder.burst = 32;
    discovery.settings.tickMs = 200;
    run();

    // The responder must have finished before the countdown did; otherwise the list might have
    // stayed short for lack of replies and not because of the bound.
    EXPECT_FALSE(responder.sending());
    const QStringList& items = discovery.listItems();
    EXPECT_EQ(items.size(), NetworkDiscovery::MaxAnalysers);
    EXPECT_EQ(discovery.analysers().size(), NetworkDiscovery::MaxAnalysers);
    EXPECT_EQ(QSet<QString>(items.cbegin(), items.cend()).size(), items.size()) << "no analyser twice";
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first(), " 1000 - 10.0.0.0");
    EXPECT_FALSE(discovery.socketOpen());
}

TEST_F(Discovery, DatagramsAfterTheEndAreNotCollected) {
    ASSERT_TRUE(discovery.start());
    // Read while the discovery runs, because the socket is gone afterwards and the late datagrams
    // need its port.
    const quint16 port = discovery.localPort();
    ASSERT_TRUE(modMain::WaitUntil([this] { return !discovery.isRunning(); }, std::chrono::seconds(30)));
    ASSERT_EQ(discovery.analysers().size(), 1);
    EXPECT_FALSE(discovery.socketOpen());

    QUdpSocket late;
    for (quint32 serial = 1; serial <= 10; ++serial)
        late.writeDatagram(sim::SimDiscovery::reply(serial, QHostAddress(QHostAddress::LocalHost)),
                           QHostAddress(QHostAddress::LocalHost), port);
    // Here the wait is meant to run out. It gives late datagrams 200 ms in which a socket still
    // open could have collected them.
    EXPECT_FALSE(modMain::WaitUntil([this] { return discovery.analysers().size() > 1; },
                                    std::chrono::milliseconds(200)));
    EXPECT_EQ(discovery.listItems(), QStringList{" 12345678 - 127.0.0.1"});
}

TEST_F(Discovery, ASecondDiscoveryStartsAfresh) {
    run();
    ASSERT_EQ(discovery.listItems().size(), 1);
    // Without a fresh start the list would hold the default reply of the first run as well as this
    // one.
    responder.replies = {sim::SimDiscovery::reply(99, QHostAddress("10.1.2.3"))};
    run();
    EXPECT_EQ(discovery.listItems(), QStringList{" 99 - 10.1.2.3"});
    EXPECT_EQ(discovery.analysers().size(), 1);
}

TEST_F(Discovery, ALocalPortInUseIsReportedAndNothingRuns) {
    QUdpSocket holder;
    // The holder takes the same loopback address that the discovery binds to, so its port is in
    // use when the discovery asks for it. The start then fails before a request is sent, and the
    // error names the port.
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    discovery.settings.localPort = holder.localPort();
    EXPECT_FALSE(discovery.start());
    EXPECT_FALSE(discovery.isRunning());
    EXPECT_TRUE(discovery.error().contains(QString::number(holder.localPort())));
    EXPECT_TRUE(responder.received.isEmpty());
}

} // namespace
