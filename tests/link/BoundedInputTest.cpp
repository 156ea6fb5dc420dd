// Bounded input on the serial line: bytes that come while no command waits are dropped, a
// command holds a little more than its answer, and a stream of noise never grows a buffer.
#include "LinkFixture.h"

#include "SimPty.h"
#include "core/Waits.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/Transport.h"

#include <QMutexLocker>
#include <QTimer>

#include <algorithm>

class BoundedInput : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        ASSERT_TRUE(modMain::OpenSerialPort());
    }
};

TEST_F(BoundedInput, BytesBetweenCommandsAreDroppedAsTheyCome) {
    simLine->inject(QByteArray(40, '\x55'));
    modMain::WaitMs(20);
    EXPECT_EQ(simLine->bytesAvailable(), 0);
    EXPECT_EQ(simLine->bytesArrived(), 40);
}

TEST_F(BoundedInput, AStreamBetweenCommandsAndDuringThemNeverGrowsTheLinesBuffer) {
    // A megabyte a second, far faster than any serial line.
    bus.faults().streamBaud = 10'000'000;
    modMain::WaitMs(200);
    EXPECT_GT(simLine->bytesArrived(), 50'000);
    EXPECT_LE(simLine->peakBuffered(), SerialLine::IdleInputLimit);
    EXPECT_EQ(simLine->inputLimit(), SerialLine::IdleInputLimit);

    // A command holds one byte more than its answer, so that more bytes still end it (the
    // analyser is silent, so that only noise comes).
    bus.faults().silent = true;
    struct Case {
        const char* name;
        std::function<void()> send;
        qint64 bound;
    } cases[] = {
        {"cell read", [] { modRozkazy::ReadCell(1); }, 8 + 1},
        {"memory page", [] { modRozkazy::ReadMemoryPage(0); }, 256 + 1},
        {"tunnel", [] { modRozkazy::SendCommand(1, 5, 0, 0, 0, 0, 0, 0, true, 3, 5, 5, true); }, 5 + 3 + 1},
    };
    for (const Case& c : cases) {
        bus.clearReceived();
        simLine->resetPeak();
        c.send();
        EXPECT_TRUE(linkState().NoAnswer) << c.name;
        EXPECT_TRUE(linkState().TooManyBytes) << c.name;
        EXPECT_EQ(frames().size(), 1) << c.name << ": too many bytes ends the command";
        EXPECT_EQ(simLine->peakBuffered(), c.bound) << c.name;
        EXPECT_EQ(simLine->inputLimit(), SerialLine::IdleInputLimit) << c.name;
    }

    // When the noise stops, the line answers again.
    bus.faults().streamBaud = 0;
    bus.faults().silent = false;
    modMain::WaitMs(10);
    modRozkazy::ReadCell(1);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_FALSE(linkState().TooManyBytes);
}

// The program's own serial port on a pseudo-terminal: a stream of noise between commands and
// during them never holds more than the idle limit in the port's buffer.
TEST(BoundedInputOnAPseudoTerminal, TheSerialPortsBufferStaysBoundedUnderAStream) {
    sim::SimBus bus;
    bus.module(0).type = 230;
    sim::SimPty pty(bus);
    QString error;
    ASSERT_TRUE(pty.start(&error)) << error.toStdString();

    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    LinkState& s = linkState();
    s.ComPort = pty.path();
    s.CommandTickMs = 20;
    modRozkazy::ReadCell(1);
    ASSERT_FALSE(s.NoAnswer) << s.PortError.toStdString();

    SerialLine& line = linkIo().line();
    qint64 most = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { most = std::max(most, line.bytesAvailable()); });
    sampler.start(1);
    {
        QMutexLocker lock(&bus.mutex());
        bus.faults().streamBaud = 1'000'000; // 100 kB a second
        bus.faults().silent = true;          // only noise comes
    }
    modMain::WaitMs(300);
    EXPECT_GT(line.msSinceLastArrival(), -1);
    EXPECT_LT(line.msSinceLastArrival(), 50) << "the stream runs";
    for (int i = 0; i < 5; ++i) {
        modRozkazy::ReadCell(1);
        EXPECT_TRUE(s.NoAnswer);
        EXPECT_TRUE(s.TooManyBytes);
        modMain::WaitMs(30);
    }
    EXPECT_LE(most, SerialLine::IdleInputLimit);

    {
        QMutexLocker lock(&bus.mutex());
        bus.faults().streamBaud = 0;
        bus.faults().silent = false;
    }
    modMain::WaitMs(50);
    modRozkazy::ReadCell(1);
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_FALSE(s.TooManyBytes);
    linkIo().line().close();
    resetLinkState();
}
