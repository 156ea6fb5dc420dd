// SendCommand against the simulated analyser: tries, time-outs, echoes, the tunnel,
// the busy guard and bad answers.
#include "LinkFixture.h"

#include "core/Waits.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/Transport.h"

#include <QTimer>

using modRozkazy::SendCommand;

// Each test sets up faults or a script on the simulated bus, calls SendCommand, and then reads the
// outcome from linkState() and the recorded frames. SendCommand returns only when the command has
// ended, but events run while it waits, so timers can interfere in the middle of it. Its arguments
// are the device, the command, six data bytes, the flag that suppresses the error box, the tries,
// the expected answer length, the frame length, and the tunnel and raw flags. On the wire the
// command code comes before the device.
class CommandLayer : public LinkFixture {
protected:
    // Compared letter for letter with the box's text, so it must change together with the message
    // in the program.
    const QString wrongEchoText =
        QStringLiteral("Otrzymales zla odpowiedz - nie zgadza sie zwrotny kod rozkazu!");
};

TEST_F(CommandLayer, AnAnswerIsTakenIntoTheBuffers) {
    bus.module(0).setCell(7, {0x11, 0x22, 0x33, 0x44});
    SendCommand(0, 17, 7, 0, 0, 0, 0, 0, true, 3);
    const LinkState& s = linkState();
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_FALSE(s.CommandInProgress);
    // The answer starts with the echoed command code 17 and one more byte; the cell's four bytes
    // follow from index 2, and the rest stays 0.
    EXPECT_EQ(s.Answer, (std::array<std::uint8_t, 8>{17, 0, 0x11, 0x22, 0x33, 0x44, 0, 0}));
    ASSERT_TRUE(s.RawAnswer.has_value());
    EXPECT_EQ(s.RawAnswer->size(), 8);
    EXPECT_EQ(frames().size(), 1);
    // A timer still running after the command would go on ticking with nothing to wait for.
    EXPECT_FALSE(linkIo().commandTimerActive());
}

TEST_F(CommandLayer, TriesAndDefaultsWhenNothingAnswers) {
    bus.faults().silent = true;
    struct Case {
        int tries;
        // Asking for 0 tries gives the default of 2; the other counts are taken as they are.
        int expectedTries;
    } cases[] = {{0, 2}, {1, 1}, {3, 3}};
    for (const Case& c : cases) {
        bus.clearReceived();
        SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, std::uint8_t(c.tries));
        EXPECT_EQ(frames().size(), c.expectedTries) << "tries " << c.tries;
        const LinkState& s = linkState();
        EXPECT_TRUE(s.NoAnswer);
        EXPECT_FALSE(s.RawAnswer.has_value());
        // An unanswered command leaves 255 in all eight bytes and no raw answer, so bytes of an
        // earlier answer cannot be mistaken for this one.
        EXPECT_EQ(s.Answer, (std::array<std::uint8_t, 8>{255, 255, 255, 255, 255, 255, 255, 255}));
    }
}

TEST_F(CommandLayer, EachTryWaitsItsTickLimit) {
    bus.faults().silent = true;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 2);
    EXPECT_EQ(linkState().TickLimit, 2);
    // Ticks are counted afresh for each try: two tries of 2 ticks end with 2, not 4.
    EXPECT_EQ(linkState().CommandTicks, 2) << "the last try ended on its second tick";
    // The same command through the tunnel gets 10 ticks instead of 2.
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 1, 0, 8, true);
    EXPECT_EQ(linkState().TickLimit, 10);
    // An expected answer of 2048 bytes sets the limit to 6 although the tunnel flag is set too.
    SendCommand(0, 13, 17, 0, 1, 128, 0, 0, true, 1, 2048, 8, true);
    EXPECT_EQ(linkState().TickLimit, 6) << "long answers override the tunnel's limit";
}

TEST_F(CommandLayer, MemoryPageOfDefaultLengthIsAcceptedOnTheFirstCompletePage) {
    // Page 1 covers cells 64 to 127, that is 64 cells of 4 bytes. Multiplying by 0x01010101 puts i
    // into all four bytes of a cell, so the check does not depend on byte order.
    for (int i = 0; i < 64; ++i)
        bus.module(0).setCellValue(std::uint16_t(64 + i), 0x01010101u * std::uint32_t(i));
    modRozkazy::ReadMemoryPage(1);
    const LinkState& s = linkState();
    EXPECT_FALSE(s.NoAnswer);
    ASSERT_TRUE(s.RawAnswer.has_value());
    EXPECT_EQ(s.RawAnswer->size(), 256);
    // The last cell of the page starts at byte 4 * 63 = 252 and holds 63, which shows that the
    // page arrived to its end and in order.
    EXPECT_EQ(std::uint8_t(s.RawAnswer->at(4 * 63)), 63);
    EXPECT_EQ(frames().size(), 1) << "a page has no echo, so one request is enough";

    // Length 0 with command 12 also expects 256 bytes.
    bus.clearReceived();
    SendCommand(0, 12, 1, 0, 0, 0, 0, 0, true, 3, 0);
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_EQ(s.RawAnswer->size(), 256);
}

TEST_F(CommandLayer, OneByteTooManyEndsAfterTheFirstTry) {
    // The analyser sends 9 bytes where 8 are expected. Unlike silence, this ends the command at
    // once, so one frame goes out although three tries were allowed.
    bus.faults().extraByte = true;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_TRUE(linkState().TooManyBytes);
    EXPECT_EQ(frames().size(), 1);

    // The flag stays until an answer of the right length arrives.
    bus.faults().extraByte = false;
    bus.faults().silent = true;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 1);
    EXPECT_TRUE(linkState().TooManyBytes);
    bus.faults().silent = false;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 1);
    EXPECT_FALSE(linkState().TooManyBytes);
    EXPECT_FALSE(linkState().NoAnswer);
}

TEST_F(CommandLayer, WrongEchoOnEveryTryEndsUnansweredWithNoBytesOfIt) {
    struct Case {
        bool serviceMode;
        bool suppress;
        int boxes;
    } cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        coreState().ServiceMode = c.serviceMode;
        prompts.shown.clear();
        bus.clearReceived();
        // A count of -1 keeps every answer wrong, while a positive count spoils only that many.
        bus.faults().wrongEchoCount = -1;
        SendCommand(0, 9, 0, 0, 0, 0, 0, 0, c.suppress, 3);
        EXPECT_EQ(frames().size(), 3);
        EXPECT_TRUE(linkState().NoAnswer) << "a wrong answer is no answer";
        EXPECT_EQ(linkState().Answer, (std::array<std::uint8_t, 8>{255, 255, 255, 255, 255, 255, 255, 255}));
        EXPECT_FALSE(linkState().RawAnswer.has_value());
        ASSERT_EQ(prompts.shown.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(prompts.shown.first().title, QStringLiteral("Rozkaz"));
            EXPECT_EQ(prompts.shown.first().text, wrongEchoText);
        }
    }
}

TEST_F(CommandLayer, AWrongEchoIsRetriedAndARightOneAccepted) {
    // Service mode is on and the box is not suppressed, so a box would show if the first wrong
    // echo were reported. It is not, because the second try succeeds.
    coreState().ServiceMode = true;
    bus.faults().wrongEchoCount = 1;
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, false, 3);
    EXPECT_EQ(frames().size(), 2);
    EXPECT_EQ(linkState().Answer[0], 9);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(CommandLayer, Command13AcceptsAnyFirstByte) {
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        if (frame.at(0) == 13)
            return QByteArray::fromHex("5501020304050607");
        return std::nullopt;
    };
    // With these settings a checked echo would raise the box, so the empty prompt list confirms
    // that the first byte 0x55 was not compared with 13.
    coreState().ServiceMode = true;
    SendCommand(0, 13, 9, 0, 0, 0, 0, 0, false, 2);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().Answer[0], 0x55);
    EXPECT_EQ(frames().size(), 1);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(CommandLayer, TunnelWrapsTheFrameAndShiftsTheAnswer) {
    // The display/recorder module answers three prefix bytes, then the inner answer.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        if (frame.at(0) == 14)
            return QByteArray::fromHex("0e0900") + QByteArray::fromHex("0200010203");
        return std::nullopt;
    };
    // Both lengths describe the inner frame of 5 bytes. The tunnel adds 3 prefix bytes each way,
    // so 8 bytes are sent and 8 come back.
    SendCommand(1, 2, 3, 0xE8, 0x03, 0, 0, 0, true, 3, 5, 5, true);
    const LinkState& s = linkState();
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(frames().first(), QByteArray::fromHex("0e09000201"
                                                    "03e803"));
    EXPECT_FALSE(s.NoAnswer);
    // Answer starts at the inner answer, with the prefix removed and the three unused places at
    // 255. RawAnswer keeps all 8 bytes, prefix included.
    EXPECT_EQ(s.Answer, (std::array<std::uint8_t, 8>{2, 0, 1, 2, 3, 255, 255, 255}));
    EXPECT_EQ(s.RawAnswer->size(), 8);
}

TEST_F(CommandLayer, AnalogueOutputModuleFramesAreFiveBytes) {
    // The three 9s lie beyond the fifth byte and must not reach the line. A single try keeps the
    // count at one frame whether or not anything answers.
    SendCommand(1, 2, 3, 0xE8, 0x03, 9, 9, 9, true, 1, 5, 5, false);
    ASSERT_EQ(simLine->written.size(), 1);
    EXPECT_EQ(simLine->written.first(), QByteArray::fromHex("0201"
                                                            "03e803"));
}

TEST_F(CommandLayer, ACommandStartedWhileAnotherWaitsIsTurnedAway) {
    bus.faults().lateMs = 30;
    bus.module(0).setCell(1, {9, 8, 7, 6});
    bool nestedNoAnswer = false;
    int framesWhenNested = -1;
    // Fires at 10 ms, while the first command still waits for its answer due after 30 ms.
    QTimer::singleShot(10, [&] {
        framesWhenNested = int(frames().size());
        SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
        // Must be copied here, because the first command overwrites NoAnswer when its own answer
        // comes.
        nestedNoAnswer = linkState().NoAnswer;
    });
    SendCommand(0, 17, 1, 0, 0, 0, 0, 0, true, 3);
    EXPECT_TRUE(nestedNoAnswer);
    EXPECT_EQ(framesWhenNested, 1);
    EXPECT_EQ(frames().size(), 1) << "the turned-away command sent nothing";
    EXPECT_FALSE(linkState().NoAnswer) << "the first command got its answer";
    EXPECT_EQ(linkState().Answer[2], 9);
}

TEST_F(CommandLayer, BadAnswersEndWithNoAnswer) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"short", [this] { bus.faults().truncateTo = 5; }},
        {"late", [this] { bus.faults().lateMs = 200; }},
        {"garbage",
         [this] { bus.script = [](const QByteArray&) { return std::optional(QByteArray(3, '\xff')); }; }},
    };
    for (const Case& c : cases) {
        // Faults and script are cleared on each pass, or the truncation of one case would carry
        // over into the next.
        bus.faults() = sim::SimFaults{};
        bus.script = nullptr;
        c.arrange();
        SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 2);
        EXPECT_TRUE(linkState().NoAnswer) << c.name;
        // A command left marked as in progress would make the busy guard turn away all later ones.
        EXPECT_FALSE(linkState().CommandInProgress) << c.name;
    }
    // A late answer of an earlier command is dropped, not taken for the next one.
    bus.faults() = sim::SimFaults{};
    bus.script = nullptr;
    // 250 ms outlasts the 200 ms delay, so leftover answers arrive while no command waits. They
    // would carry code 9, whereas the read below must see its own 17.
    modMain::WaitMs(250);
    SendCommand(0, 17, 0, 0, 0, 0, 0, 0, true, 1);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().Answer[0], 17);
}

TEST_F(CommandLayer, NoiseBeforeTheAnswerIsDroppedWithTheReceiveBuffer) {
    simLine->inject(QByteArray("\x01\x02", 2));
    // Gives the two bytes time to arrive before the command starts. If they were kept, 2 + 8 = 10
    // bytes would be counted against an expected 8 and the command would fail as too long.
    modMain::WaitMs(5);
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 1);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().Answer[1], 230);
}

TEST_F(CommandLayer, APortThatCannotBeOpenedSaysWhichAndWhy) {
    simLine->failOpen(QStringLiteral("permission denied"));
    SendCommand(0, 9);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_TRUE(linkState().PortError.contains(QStringLiteral("/dev/sim0")));
    EXPECT_TRUE(frames().isEmpty());
    // The failed opening must release the busy mark too, since no answer or time-out will come to
    // do it.
    EXPECT_FALSE(linkState().CommandInProgress);
}

TEST_F(CommandLayer, PermissionErrorsNameTheDialoutGroup) {
    // The text is built without opening a port, so the permission case can be checked on a machine
    // with no adapter.
    const QString text =
        QtSerialLine::describeOpenError(QStringLiteral("ttyUSB0"), QSerialPort::PermissionError, QString());
    EXPECT_TRUE(text.contains(QStringLiteral("ttyUSB0")));
    EXPECT_TRUE(text.contains(QStringLiteral("dialout")));
}

TEST_F(CommandLayer, AnAdapterPulledOutDuringAWaitEndsTheCommand) {
    // The answer is due long after the unplugging at 10 ms, so the loss of the port is what ends
    // the wait.
    bus.faults().lateMs = 1000;
    QTimer::singleShot(10, [this] { simLine->unplug(); });
    SendCommand(0, 9, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_EQ(frames().size(), 1) << "no further tries on a line that is gone";
    EXPECT_FALSE(linkState().TooManyBytes);
    EXPECT_FALSE(linkState().PortError.isEmpty());
    // Later commands fail at once on the missing port, without freezing.
    SendCommand(0, 9);
    EXPECT_TRUE(linkState().NoAnswer);
}

TEST_F(CommandLayer, WithNoPortChosenTheFirstCommandAsksForTheSettings) {
    linkState().ComPort.clear();
    int settingsShown = 0;
    // The callback only counts and chooses no port, so the command still has nowhere to go and
    // ends unanswered without a frame.
    linkIo().showConnectionSettings = [&] { ++settingsShown; };
    SendCommand(0, 9);
    EXPECT_EQ(settingsShown, 1);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_TRUE(frames().isEmpty());
}

// Answers that carry no echo are taken whatever their first byte; answers that carry one are
// wrong with another code, and after the last try nothing of them is left.
TEST_F(CommandLayer, OnlyAnswersWithAnEchoAreCheckedForIt) {
    // The first byte of each answer differs from the command's code, so only the echo rule
    // separates the accepted rows from the refused ones. The raw frame and the cell read send the
    // same command and get the same bytes; the raw flag alone changes the outcome.
    struct Case {
        const char* name;
        std::function<void()> send;
        QByteArray answer; // what the line answers to every frame
        bool answered;
    } cases[] = {
        {"memory page", [] { SendCommand(0, 12, 0, 0, 0, 0, 0, 0, true, 3); }, QByteArray(256, '\x55'), true},
        {"display/recorder", [] { SendCommand(9, 13, 0, 0, 0, 0, 0, 0, false, 2); },
         QByteArray::fromHex("5509000301000000"), true},
        {"plain command-14 probe", [] { SendCommand(9, 14, 0, 0, 0, 0, 0, 0, false, 3); },
         QByteArray::fromHex("f0090000000000ff"), true},
        {"analogue-output probe", [] { SendCommand(0, 0, 0, 0, 0, 0, 0, 0, true, 3, 5, 5, false); },
         QByteArray::fromHex("0100000000"), true},
        {"analogue-output read, tunnelled", [] { SendCommand(1, 5, 0, 0, 0, 0, 0, 0, true, 3, 5, 5, true); },
         QByteArray::fromHex("0e0900") + QByteArray::fromHex("0201020304"), true},
        {"raw frame", [] { SendCommand(0, 17, 1, 0, 0, 0, 0, 0, true, 3, 0, 8, false, true); },
         QByteArray::fromHex("c2c2c2c2c2c2c2c2"), true},
        {"cell read", [] { SendCommand(0, 17, 1, 0, 0, 0, 0, 0, true, 3); },
         QByteArray::fromHex("c2c2c2c2c2c2c2c2"), false},
        {"identify", [] { SendCommand(0, 9, 0, 0, 0, 0, 0, 0, false, 2); },
         QByteArray::fromHex("c2c2c2c2c2c2c2c2"), false},
    };
    for (const Case& c : cases) {
        // The script keeps its own copy of the bytes, so it does not depend on the table, which is
        // gone before the fixture's bus.
        const QByteArray answer = c.answer;
        bus.script = [answer](const QByteArray&) { return std::optional(answer); };
        bus.clearReceived();
        c.send();
        EXPECT_EQ(linkState().NoAnswer, !c.answered) << c.name;
        if (c.answered) {
            // An accepted answer ends the command on the first frame, even where two or three
            // tries were allowed.
            EXPECT_EQ(frames().size(), 1) << c.name;
            ASSERT_TRUE(linkState().RawAnswer.has_value()) << c.name;
            // The whole answer is kept as it came, including the three prefix bytes in the
            // tunnelled case.
            EXPECT_EQ(*linkState().RawAnswer, answer) << c.name;
        } else {
            EXPECT_EQ(linkState().Answer,
                      (std::array<std::uint8_t, 8>{255, 255, 255, 255, 255, 255, 255, 255}))
                << c.name;
            EXPECT_FALSE(linkState().RawAnswer.has_value()) << c.name;
        }
    }
}

// Noise of exactly an answer's length is no analyser: the read leaves 255s in CellBytes, so
// nothing of it can be written back.
TEST_F(CommandLayer, NoiseOfAnAnswersLengthIsNoAnswer) {
    // Eight bytes is the right length for a cell read, so only the first byte, 0xC2 instead of 17,
    // gives the noise away.
    bus.script = [](const QByteArray&) { return std::optional(QByteArray(8, '\xC2')); };
    modRozkazy::ReadCell(79);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_EQ(linkState().CellBytes, (std::array<std::uint8_t, 5>{255, 255, 255, 255, 255}));
    // ReadCell makes three tries, and each wrong echo uses up one of them.
    EXPECT_EQ(frames().size(), 3);
}
