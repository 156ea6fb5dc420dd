// Late answers on the serial line: an answer that comes after its try's time-out is never
// taken for a later try's or a later command's, in-process and through a pseudo-terminal.
#include "LinkFixture.h"

#include "SimPty.h"
#include "core/Waits.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/DeviceIdentity.h"

#include <QElapsedTimer>
#include <QMutexLocker>

#include <algorithm>

namespace {

constexpr std::uint8_t Cell256[4] = {5, 0x11, 0x12, 0x13};
constexpr std::uint8_t Cell79[4] = {9, 0x21, 0x22, 0x23};

// The wire time of request and answer (16 bytes) in ms at a baud rate.
qint32 baudForExchangeMs(int ms) {
    return qint32(16 * 10 * 1000 / ms);
}

// What the analyser's cells hold, and the times its requests arrived.
struct Scenario {
    explicit Scenario(sim::SimBus& bus) : bus(bus) {
        bus.module(0).setCell(256, {Cell256[0], Cell256[1], Cell256[2], Cell256[3]});
        bus.module(0).setCell(79, {Cell79[0], Cell79[1], Cell79[2], Cell79[3]});
        clock.start();
        bus.script = [this](const QByteArray&) -> std::optional<QByteArray> {
            heard.append(clock.elapsed());
            if (!lateByAnswer.isEmpty())
                this->bus.faults().lateMs = lateByAnswer.takeFirst();
            return silent ? std::optional(QByteArray()) : std::nullopt;
        };
    }
    QList<qint64> heardTimes() {
        QMutexLocker lock(&bus.mutex());
        return heard;
    }
    sim::SimBus& bus;
    QElapsedTimer clock;
    QList<qint64> heard;     // under the bus's lock
    bool silent = false;     // no answer at all
    QList<int> lateByAnswer; // how late the next answers come, one by one (ms)
};

// The whole-cell writes sent to cell 79, as frames.
QList<QByteArray> writesTo79(const QList<QByteArray>& frames) {
    QList<QByteArray> out;
    for (const QByteArray& f : frames)
        if (f.size() == 8 && std::uint8_t(f.at(0)) == 19 && std::uint8_t(f.at(2)) == 79)
            out.append(f);
    return out;
}

QByteArray expectedWriteTo79() {
    // The gas type of cell 256, the rest of cell 79 as read.
    return QByteArray::fromHex("13004f00") + QByteArray(1, char(Cell256[0])) +
           QByteArray::fromRawData(reinterpret_cast<const char*>(Cell79 + 1), 3);
}

} // namespace

class LateAnswers : public LinkFixture {
protected:
    int timeoutMs() const { return 2 * linkState().CommandTickMs; }
};

// The status-bar copy of the gas type (read cell 256, read cell 79, write cell 79) with the
// first answer 1.2 x the time-out late and every answer taking half a time-out on the wire:
// the retry of the first read must not take the late answer, and the second read must not
// take the answer of the retry.
TEST_F(LateAnswers, OneAnswerLateByMoreThanItsTryIsNotTakenForTheRetryNorTheNextRead) {
    linkState().CommandTickMs = 50;
    const int t = timeoutMs();
    Scenario scenario(bus);
    bus.faults().paceBaud = baudForExchangeMs(t / 2);
    bus.faults().lateMs = t * 12 / 10 - t / 2; // with the wire time: 1.2 x the time-out
    bus.faults().lateCount = 1;

    modFactory::CopyChannelGasType();
    EXPECT_FALSE(linkState().NoAnswer);
    const QList<QByteArray> sent = frames();
    ASSERT_EQ(sent.size(), 4) << "cell 256 twice, cell 79, the write";
    EXPECT_EQ(sent[0], sent[1]);
    const QList<qint64> heard = scenario.heardTimes();
    ASSERT_EQ(heard.size(), 4);
    // The retry went out only after the late answer (at 1.2 x) and a quiet time-out after it.
    EXPECT_GE(heard[1] - heard[0], t * 22 / 10 - 5);
    // Answered on a retry after a time-out, the read of cell 256 owed the next read a quiet
    // time-out after its answer, in which the retry's own answer might still have come.
    EXPECT_GE(heard[2] - heard[1], t / 2 + t - 5);
    const QList<QByteArray> writes = writesTo79(sent);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes.first().toHex(' '), expectedWriteTo79().toHex(' '));
    EXPECT_EQ(bus.module(0).cell(79), (sim::Cell{Cell256[0], Cell79[1], Cell79[2], Cell79[3]}));
}

// Every answer 350 ms late with 200 ms tries (here scaled to the shortened ticks): no read
// gets another cell's bytes, and nothing is written into cell 79 that was not read for it.
TEST_F(LateAnswers, BackToBackReadsWithEveryAnswerLateGetTheirOwnCellOrNone) {
    const int t = timeoutMs();
    Scenario scenario(bus);
    bus.faults().lateMs = t * 350 / 200;
    struct Read {
        int cell;
        std::array<std::uint8_t, 5> bytes;
    } reads[] = {{256, {255, 5, 0x11, 0x12, 0x13}}, {79, {255, 9, 0x21, 0x22, 0x23}}};
    const std::array<std::uint8_t, 5> none{255, 255, 255, 255, 255};
    for (int round = 0; round < 3; ++round) {
        for (const Read& r : reads) {
            modRozkazy::ReadCell(r.cell);
            const auto& got = linkState().CellBytes;
            EXPECT_TRUE(got == r.bytes || (linkState().NoAnswer && got == none))
                << "round " << round << " cell " << r.cell << ": " << int(got[1]) << " " << int(got[2]);
        }
    }
    bus.clearReceived();
    modFactory::CopyChannelGasType();
    for (const QByteArray& w : writesTo79(frames()))
        EXPECT_EQ(w.toHex(' '), expectedWriteTo79().toHex(' '));
    const sim::Cell cell79 = bus.module(0).cell(79);
    EXPECT_TRUE(cell79 == (sim::Cell{Cell79[0], Cell79[1], Cell79[2], Cell79[3]}) ||
                cell79 == (sim::Cell{Cell256[0], Cell79[1], Cell79[2], Cell79[3]}));
}

// The first answer comes after the retry went out and is taken for it; the retry's own answer,
// late, comes after that and must not be taken for the read of cell 79 that follows.
TEST_F(LateAnswers, TheOwnAnswerOfARetryAnsweredEarlyIsNotTakenForTheNextCommand) {
    linkState().CommandTickMs = 50;
    const int t = timeoutMs();
    Scenario scenario(bus);
    // Beyond the first try's time-out and quiet gap; within the retry's time-out and quiet gap;
    // within the read of cell 79's time-out.
    scenario.lateByAnswer = {t * 25 / 10, t * 175 / 100, t / 2};

    modRozkazy::ReadCell(256);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().CellBytes, (std::array<std::uint8_t, 5>{255, 5, 0x11, 0x12, 0x13}));
    modRozkazy::ReadCell(79);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().CellBytes, (std::array<std::uint8_t, 5>{255, 9, 0x21, 0x22, 0x23}));
}

// Each retry waits for a quiet line; the last try's quiet is owed to the next command.
TEST_F(LateAnswers, EveryTryThatTimedOutLetsTheLineFallQuietBeforeTheNextRequest) {
    const int t = timeoutMs();
    Scenario scenario(bus);
    scenario.silent = true;
    modRozkazy::SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    QList<qint64> heard = scenario.heardTimes();
    ASSERT_EQ(heard.size(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GE(heard[i] - heard[i - 1], 2 * t - 2) << "a try and a quiet gap";
    }
    EXPECT_EQ(linkState().QuietOwedMs, t);

    // The next command settles what is owed before its request...
    scenario.silent = false;
    QElapsedTimer clock;
    clock.start();
    modRozkazy::SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_GE(clock.elapsed(), t - 5);
    EXPECT_EQ(linkState().QuietOwedMs, 0);
    // ...and one answered on its first try owes nothing.
    modRozkazy::SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().QuietOwedMs, 0);
}

// Bytes that go on coming keep the line from falling quiet, but only for a bounded time: the
// command then ends unanswered without sending more.
TEST_F(LateAnswers, ALineThatNeverFallsQuietEndsTheCommandUnansweredInBoundedTime) {
    const int t = timeoutMs();
    bus.faults().silent = true;
    // Slower than an answer's length per try: every try times out, none has too many bytes.
    bus.faults().streamBaud = 8 * 10 * 1000 / (4 * t);
    QElapsedTimer clock;
    clock.start();
    modRozkazy::SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_FALSE(linkState().TooManyBytes);
    EXPECT_EQ(frames().size(), 1) << "no retry on a line that never fell quiet";
    EXPECT_GE(clock.elapsed(), t + modRozkazy::QuietBoundGaps * t - 5);

    // A later command cannot send either while the noise goes on...
    modRozkazy::SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_EQ(linkState().Answer, (std::array<std::uint8_t, 8>{255, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(frames().size(), 1);

    // ...and is answered once it stops.
    bus.faults().streamBaud = 0;
    bus.faults().silent = false;
    modRozkazy::SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().Answer[0], 9);
}

// The quiet gap is one try's time-out of the path: 2 ticks, 10 through the tunnel, 6 for
// answers over 1024 bytes.
TEST_F(LateAnswers, TheQuietGapIsOneTryOfItsPath) {
    bus.faults().silent = true;
    const int tick = linkState().CommandTickMs;
    struct Case {
        const char* name;
        std::function<void()> send;
        int ticks;
    } cases[] = {
        {"serial", [] { modRozkazy::SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 1); }, 2},
        {"tunnel", [] { modRozkazy::SendCommand(1, 5, 0, 0, 0, 0, 0, 0, true, 1, 5, 5, true); }, 10},
        {"long answers", [] { modRozkazy::SendCommand(17, 13, 0, 0, 1, 128, 0, 0, true, 1, 2048); }, 6},
    };
    for (const Case& c : cases) {
        c.send();
        EXPECT_EQ(linkState().QuietOwedMs, c.ticks * tick) << c.name;
    }
}

// Through a real pseudo-terminal and the program's serial port: the status-bar copy of the
// gas type with the first answer late by 1.2 x the time-out.
TEST(LateAnswersOnAPseudoTerminal, TheCopyOfTheGasTypeWritesTheBytesReadForCell79) {
    sim::SimBus bus;
    bus.module(0).type = 230;
    Scenario scenario(bus);
    sim::SimPty pty(bus);
    QString error;
    ASSERT_TRUE(pty.start(&error)) << error.toStdString();

    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    LinkState& s = linkState();
    s.ComPort = pty.path();
    // The simulator's thread hears a request and answers it only when the machine lets it run,
    // tens of milliseconds late on a loaded one: the time-outs leave room for that.
    s.CommandTickMs = 100;
    const int t = 2 * s.CommandTickMs;
    modRozkazy::SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 2);
    ASSERT_FALSE(s.NoAnswer) << s.PortError.toStdString();
    {
        QMutexLocker lock(&bus.mutex());
        bus.faults().paceBaud = baudForExchangeMs(t / 2);
        bus.faults().lateMs = t * 12 / 10 - t / 2;
        bus.faults().lateCount = 1;
    }
    bus.clearReceived();

    modFactory::CopyChannelGasType();
    const QList<QByteArray> writes = writesTo79(bus.received());
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes.first().toHex(' '), expectedWriteTo79().toHex(' '));

    // Every answer 1.5 x the time-out late, half-way between its try's time-out and the end of
    // the quiet gap after it: reads of different cells get their own bytes (cell 79 as the copy
    // left it) or none.
    std::array<std::uint8_t, 5> own79{255};
    {
        QMutexLocker lock(&bus.mutex());
        std::copy_n(bus.module(0).cell(79).begin(), 4, own79.begin() + 1);
        bus.faults().lateMs = t * 3 / 2;
        bus.faults().lateCount = -1;
        bus.faults().paceBaud = 0;
    }
    const std::array<std::uint8_t, 5> none{255, 255, 255, 255, 255};
    for (int round = 0; round < 2; ++round) {
        modRozkazy::ReadCell(256);
        EXPECT_TRUE(s.CellBytes == (std::array<std::uint8_t, 5>{255, 5, 0x11, 0x12, 0x13}) ||
                    s.CellBytes == none);
        modRozkazy::ReadCell(79);
        EXPECT_TRUE(s.CellBytes == own79 || s.CellBytes == none);
    }
    linkIo().line().close();
    resetLinkState();
}
