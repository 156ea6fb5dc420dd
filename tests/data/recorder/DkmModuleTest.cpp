// The display/recorder module's operations without the window: identity, screen and its
// picture, recording and storage echoes, the format's progress and the programming word.
#include "data/recorder/DkmFixture.h"

#include "data/recorder/DkmModule.h"
#include "data/recorder/DkmProgramming.h"

namespace {

// Calls the module's operations directly and compares the exact command 13 frames they send and
// what they make of the answers. The simulated module replies by itself until answerOp() puts a
// scripted reply in front, which stays until the next one replaces it. Picture drawing, format
// progress and loader arguments need no module and are tested without the bus.
class DkmModule : public DkmFixture {};

TEST(DkmScreen, EachSetBitIsOneBlackDotFromTheLeftOfItsByte) {
    struct Case {
        int index;
        std::uint8_t value;
        QList<QPoint> dots;
    };
    // A row is 16 bytes and the highest bit is leftmost: y = index / 16, and x = index % 16 * 8
    // plus the bit's place from the left. Index 17 with 0x40 gives y = 1 and x = 8 + 1 = 9.
    const QList<Case> cases{
        {0, 0x80, {{0, 0}}},
        {2047, 0x01, {{127, 127}}},
        {17, 0x40, {{9, 1}}},
        {16 * 5 + 3, 0x81, {{24, 5}, {31, 5}}},
        {15, 0xFF, {{120, 0}, {121, 0}, {122, 0}, {123, 0}, {124, 0}, {125, 0}, {126, 0}, {127, 0}}},
    };
    for (const Case& c : cases) {
        QByteArray screen(dkmop::ScreenBytes, '\0');
        screen[c.index] = char(c.value);
        const QImage image = dkm::DrawScreen(screen);
        ASSERT_EQ(image.size(), QSize(128, 128));
        int dark = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (image.pixel(x, y) != dkm::Background) {
                    ++dark;
                    EXPECT_TRUE(c.dots.contains(QPoint(x, y))) << c.index << " at " << x << "," << y;
                    EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 0));
                }
        // The loop catches dots in wrong places, this count catches missing ones.
        EXPECT_EQ(dark, c.dots.size()) << c.index;
    }
    // One byte short of 2048 with each bit set: had it been drawn, the first dot would be black.
    const QImage blank = dkm::DrawScreen(QByteArray(2047, char(0xFF)));
    EXPECT_EQ(blank.pixel(0, 0), dkm::Background) << "a short screen draws nothing";
    EXPECT_EQ(dkm::Background, qRgb(191, 255, 191));
}

TEST_F(DkmModule, IdentityGivesVersionRecordingAndStorageOrDashesWithoutAnswer) {
    answerOp(9, bytes({13, 9, 0, 2, 1, 7, 1, 0}));
    const auto identity = dkm::Identify();
    ASSERT_TRUE(identity);
    EXPECT_EQ(dkm::VersionText(identity), "Firmware version: 2.1.7");
    EXPECT_TRUE(identity->recording);
    EXPECT_FALSE(identity->readOnly);
    EXPECT_EQ(framesOf(13), QList<QByteArray>{op(9)});

    answerOp(9, QByteArray());
    EXPECT_FALSE(dkm::Identify());
    EXPECT_EQ(dkm::VersionText(std::nullopt), "Firmware version: ---");
}

TEST_F(DkmModule, TheScreenIsOneReadOf2048BytesAndAShortAnswerIsNone) {
    dkm().screen[0] = char(0x80);
    const auto screen = dkm::ReadScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->size(), 2048);
    EXPECT_EQ(std::uint8_t(screen->at(0)), 0x80);
    EXPECT_EQ(framesOf(13), QList<QByteArray>{op(17, 0, 0, 0, 128)});

    answerOp(17, QByteArray(2000, char(0x55)));
    EXPECT_FALSE(dkm::ReadScreen());
}

TEST_F(DkmModule, RecordingAndStorageChangeOnlyOnTheirEcho) {
    EXPECT_TRUE(dkm::SetRecording(true));
    EXPECT_TRUE(dkm().recording);
    EXPECT_TRUE(dkm::SetRecording(false));
    EXPECT_TRUE(dkm::SetReadOnly(true));
    EXPECT_TRUE(dkm().readOnly);
    EXPECT_EQ(framesOf(13), (QList<QByteArray>{op(24, 204), op(24, 51), op(25, 85)}));
    // The operation matches but the word does not, and that already counts as no change; silence,
    // tried next, does as well.
    answerOp(25, op(25, 0));
    EXPECT_FALSE(dkm::SetReadOnly(false));
    answerOp(24, QByteArray());
    EXPECT_FALSE(dkm::SetRecording(true));
}

TEST(DkmFormat, ProgressFollowsTheAnswersAndAStalledCountFails) {
    using Step = dkm::FormatProgress::Step;
    struct Case {
        const char* name;
        QList<dkm::FormatAnswer> answers;
        QList<Step> steps;
        int maximum;
        int value;
    };
    // The first count sets the maximum, and the value is the maximum minus the current count: 500
    // - 400 = 100. A repeated count fails, as do the unknown state 5 and state 255, which means no
    // answer and leaves the value alone. State 4 finishes, and a format may begin with state 0, 1
    // or 2.
    const QList<Case> cases{
        {"stall", {{1, 500}, {2, 400}, {2, 400}}, {Step::Going, Step::Going, Step::Failed}, 500, 100},
        {"done", {{1, 500}, {3, 250}, {4, 0}}, {Step::Going, Step::Going, Step::Finished}, 500, 500},
        {"started as 0", {{0, 40}, {2, 10}}, {Step::Going, Step::Going}, 40, 30},
        {"no answer", {{1, 500}, {255, 65535}}, {Step::Going, Step::Failed}, 500, 0},
        {"unknown state", {{5, 0}}, {Step::Failed}, 0, 0},
        {"running first", {{2, 300}, {2, 200}}, {Step::Going, Step::Going}, 300, 100},
    };
    for (const Case& c : cases) {
        // The progress remembers the maximum and the last count, so each case needs its own.
        dkm::FormatProgress progress;
        QList<Step> steps;
        for (const auto& a : c.answers)
            steps << progress.feed(a);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(progress.maximum(), c.maximum) << c.name;
        EXPECT_EQ(progress.value(), c.value) << c.name;
    }
}

TEST_F(DkmModule, FormatStepReadsStateAndCountOrNothingWithoutAnswer) {
    dkm().formatAnswers = {{1, 500}};
    const auto a = dkm::FormatStep();
    EXPECT_EQ(a.state, 1);
    EXPECT_EQ(a.count, 500);
    EXPECT_EQ(framesOf(13), QList<QByteArray>{op(23)});
    bus.faults().silent = true;
    // Silence comes back as state 255, which FormatProgress takes as a failure.
    EXPECT_EQ(dkm::FormatStep().state, 255);
}

TEST_F(DkmModule, ProgrammingModeNeedsTheWordAndTheModulesCode) {
    EXPECT_TRUE(dkm::EnterProgramming());
    EXPECT_EQ(framesOf(13), QList<QByteArray>{op(32, 'D', 'K', 'M', 'P')});
    EXPECT_TRUE(dkm().programming);
    // An answer comes, but not the one for operation 32, so programming counts as not entered.
    answerOp(32, op(0));
    EXPECT_FALSE(dkm::EnterProgramming());
}

TEST(DkmLoader, ArgumentsAreOneItemAWordAndTheFirmwarePathWhole) {
    // Each option and its value are separate items, and the blanks in the path need no quotes.
    EXPECT_EQ(dkm::LoaderArguments("/dev/ttyS3", "/home/me/new firmware/dkm 2.hex"),
              (QStringList{"-c", "--pn", "/dev/ttyS3", "--br", "115200", "-i", "STM32_High-density_512K",
                           "-e", "--all", "-d", "--fn", "/home/me/new firmware/dkm 2.hex", "--v", "--o", "-r",
                           "--a", "0x8000000"}));
}

} // namespace
