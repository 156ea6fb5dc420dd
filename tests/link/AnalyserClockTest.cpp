// The main unit's clock against the PC clock (12:05:00 on 01.06.2024 in these tests).
#include "DetectionFixture.h"

#include "link/AnalyserClock.h"

// Checks how CheckAnalyserClock reads the main unit's time and date, decides whether to prompt,
// and sends command 22 once the prompt is answered with OK. SyncDkmClock is checked for the
// display/recorder module, where the module's answer decides. Clock bytes are packed BCD in the
// order seconds, minutes, hours, day, month, year, so 0x12 stands for 12. Replies and scripts must
// be in place before the call, because the prompt is answered inside it.
class AnalyserClock : public DetectionFixture {};

// The times are subtracted as HHMMSS numbers, not as elapsed time: 120500 - 120430 = 70 raises no
// prompt, while 120500 - 115950 = 4550 does, although only 310 seconds lie between them. Another
// day prompts even when the times agree.
TEST_F(AnalyserClock, OffersToSetTheClockOnlyWhenTheHhmmssNumbersLieMoreThan100Apart) {
    struct Case {
        int ss, nn, hh;
        int dd;
        bool asked;
        const char* title;
    };
    const Case cases[] = {
        {0x00, 0x03, 0x12, 0x01, true, "Analyser clock: 12:03:00 01/06/2024"}, // 200 apart
        {0x30, 0x04, 0x12, 0x01, false, ""},                                   // 70 apart
        {0x50, 0x59, 0x11, 0x01, true, "Analyser clock: 11:59:50 01/06/2024"}, // 4550 apart, 10 s
        {0x00, 0x05, 0x12, 0x02, true, "Analyser clock: 12:05:00 02/06/2024"}, // another day
    };
    for (const Case& c : cases) {
        prompts.shown.clear();
        prompts.replies = {Prompter::Reply::Cancel};
        bus.clearReceived();
        setClock(bus.module(0), c.ss, c.nn, c.hh, c.dd);
        modMain::CheckAnalyserClock();
        ASSERT_EQ(prompts.shown.size(), c.asked ? 1 : 0) << c.title;
        if (c.asked) {
            EXPECT_EQ(prompts.shown[0].title, c.title);
            EXPECT_EQ(prompts.shown[0].text,
                      "The analyser clock differs from the PC clock. Set the analyser clock to the PC time?");
            EXPECT_EQ(prompts.shown[0].buttons, Prompter::Buttons::OkCancel);
        }
        // The two reads, one for the time and one for the date, are sent whether or not a prompt
        // follows.
        EXPECT_EQ(frames(),
                  (QList<QByteArray>{bytes({17, 0, 0, 0, 3, 0, 0, 0}), bytes({17, 0, 4, 0, 3, 0, 0, 0})}))
            << "Cancel sets nothing";
    }
}

TEST_F(AnalyserClock, OkSetsTheAnalyserToThePcClockInPackedBcd) {
    // No reply is queued here, so the test relies on the fixture's prompter answering OK by
    // itself.
    setClock(bus.module(0), 0x00, 0x03, 0x12);
    modMain::CheckAnalyserClock();
    ASSERT_EQ(framesWithCommand(22).size(), 1);
    EXPECT_EQ(framesWithCommand(22)[0], bytes({22, 0, 0x00, 0x05, 0x12, 0x01, 0x06, 0x24}));
    EXPECT_EQ(bus.module(0).cell(0, 3), (sim::Cell{0x00, 0x05, 0x12, 0}));
}

TEST_F(AnalyserClock, AClockThatWasNeverSetIsShownButNotSet) {
    setClock(bus.module(0), 0x05, 0x00, 0x00, 0x01, 0x01, 0x01);
    modMain::CheckAnalyserClock();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].title, "Analyser clock");
    // Nothing is set whatever the reply, so the box asks nothing.
    EXPECT_EQ(
        prompts.shown[0].text,
        "The analyser clock has never been set: it reads 01/01/2001 00:00:05. It is not set from here.");
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Information);
    EXPECT_TRUE(framesWithCommand(22).isEmpty());
}

TEST_F(AnalyserClock, AClockThatDoesNotAnswerIsNotOfferedForSetting) {
    // An empty array means silence and nullopt means the simulator's normal answer, so only the
    // read with 4 in its third byte fails. Half a clock is not enough to raise the prompt.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        if (std::uint8_t(frame.at(0)) == 17 && frame.at(2) == 4)
            return QByteArray();
        return std::nullopt;
    };
    modMain::CheckAnalyserClock();
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(framesWithCommand(22).isEmpty());
}

TEST_F(AnalyserClock, DisplayRecorderClockIsSetOnlyWhenItAnswers) {
    modMain::SyncDkmClock();
    // The three equal frames are three tries of the same question; without an answer the set frame
    // (13, 22) is not sent.
    EXPECT_EQ(frames(),
              (QList<QByteArray>{bytes({13, 17, 0, 0, 2, 1, 0, 0}), bytes({13, 17, 0, 0, 2, 1, 0, 0}),
                                 bytes({13, 17, 0, 0, 2, 1, 0, 0})}));
    bus.clearReceived();
    bus.dkm().present = true;
    modMain::SyncDkmClock();
    EXPECT_EQ(frames().last(), bytes({13, 22, 0x00, 0x05, 0x12, 0x01, 0x06, 0x24}));
    EXPECT_EQ(bus.dkm().clockSets, 1);
}
