// The relay threshold editor without its window: sliders, typed percents, lists, levels, values.
#include "io/OutputsFixture.h"

#include "io/RelayEditor.h"

namespace {

using namespace relays;

// Every row places ON and OFF first and then moves one of them. Slider positions run against the
// thresholds: position = 1000 - threshold, so 20.0 % (200) sits at 800.
TEST(RelaySliders, OnNeverBelowOff) {
    struct Row {
        const char* what;
        int onStart, offStart; // thresholds in 0.1 %
        bool moveOn;
        int to;      // threshold the moved slider goes to
        int on, off; // thresholds afterwards
    };
    const Row rows[] = {
        {"ON below OFF pulls OFF down", 500, 300, true, 200, 200, 200},
        {"OFF above ON pushes ON up", 350, 100, false, 400, 400, 400},
        {"ON above OFF leaves OFF", 300, 100, true, 900, 900, 100},
        {"OFF below ON leaves ON", 600, 300, false, 0, 600, 0},
        {"equal is allowed", 400, 100, false, 400, 400, 400},
    };
    for (const Row& r : rows) {
        ThresholdSliders s;
        // In every row OFF starts below ON, so the moveOff that follows leaves ON where this line
        // puts it.
        s.moveOn(SliderOfThreshold(r.onStart));
        s.moveOff(SliderOfThreshold(r.offStart));
        if (r.moveOn)
            s.moveOn(SliderOfThreshold(r.to));
        else
            s.moveOff(SliderOfThreshold(r.to));
        EXPECT_EQ(s.onThreshold(), r.on) << r.what;
        EXPECT_EQ(s.offThreshold(), r.off) << r.what;
    }
}

// The slider moved last wins. OFF arriving at 30.0 % lifts ON from 10.0 % to 30.0 %, so loading ON
// and then OFF cannot leave a pair with OFF above ON.
TEST(RelaySliders, LoadingAPairWithOffAboveOnRaisesOn) {
    ThresholdSliders s;
    s.moveOn(SliderOfThreshold(100));
    s.moveOff(SliderOfThreshold(300));
    EXPECT_EQ(s.onThreshold(), 300);
    EXPECT_EQ(s.offThreshold(), 300);
}

TEST(RelaySliders, TypedPercentFallsBackToTheSavedText) {
    struct Row {
        const char* typed;
        const char* saved;
        int threshold;
    };
    // Typed text counts when it is a number from 0 to 100, so "1e2" gives 1000. "150", "-1" and
    // "12,5" (comma) fall back to the saved text, and "abc" with nothing saved gives 0.
    const Row rows[] = {
        {"42", "", 420},   {"12.5", "", 125}, {"0", "7", 0},     {"100", "", 1000}, {"150", "12.5", 125},
        {"-1", "30", 300}, {"abc", "", 0},    {"", "55.5", 555}, {"12,5", "3", 30}, {"1e2", "", 1000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ThresholdOfTypedPercent(QString::fromLatin1(r.typed), QString::fromLatin1(r.saved)),
                  r.threshold)
            << r.typed;
    // A threshold above 1000 lands on position 1000, which is the place of 0.0 %.
    EXPECT_EQ(SliderOfThreshold(1001), 1000);
    EXPECT_EQ(SliderOfThreshold(250), 750);
    EXPECT_EQ(ThresholdCaption(125), QStringLiteral("12.5%"));
}

// Lacking and refused are separate questions: type 30 lacks no entry yet refuses eight, and type
// 28 refuses entry 12 without lacking it.
TEST(RelaySources, EntriesByType) {
    struct Row {
        int type;
        QList<int> lacking, refused;
    };
    const Row rows[] = {
        {27, {2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7}},
        {28, {1, 3, 4, 5, 6, 7, 9}, {1, 3, 4, 5, 6, 7, 9, 12}},
        {29, {1, 3, 4, 5, 6, 7, 9}, {1, 3, 4, 5, 6, 7, 9, 12}},
        {30, {}, {1, 3, 4, 5, 6, 7, 9, 12}},
        {230, {}, {}},
    };
    // Entries absent from a row's lists are checked too: they must be neither lacking nor refused.
    for (const Row& r : rows)
        for (int e = 0; e < ListEntries; ++e) {
            EXPECT_EQ(EntryLacking(std::uint8_t(r.type), e), r.lacking.contains(e)) << r.type << ' ' << e;
            EXPECT_EQ(EntryRefused(std::uint8_t(r.type), e), r.refused.contains(e)) << r.type << ' ' << e;
        }
    // Loading takes the list entry, except where the type refuses it: then the code as read.
    EXPECT_EQ(SourceAtLoading(230, 255), 12);
    // Codes past the list become its last entry, 12.
    EXPECT_EQ(SourceAtLoading(230, 13), 12);
    EXPECT_EQ(SourceAtLoading(27, 13), 12);
    // Type 28 refuses entry 12, so 255 cannot be turned into it and stays 255.
    EXPECT_EQ(SourceAtLoading(28, 255), 255);
    EXPECT_EQ(SourceAtLoading(30, 3), 3);
    EXPECT_EQ(SourceAtLoading(30, 2), 2);
}

class RelayTexts : public OutputsFixture {};

TEST_F(RelayTexts, ListAndLabelsNameTheFollowedBlocks) {
    linkState().ModuleType = 230;
    std::array<std::uint8_t, 8> sources{};
    sources.fill(255);
    // A single block gets a source. That is what puts " - O2" behind I1 in the list below, while
    // the blocks left at 255 get no suffix.
    sources[1] = 0;
    const QStringList list = SourceListTexts(28, sources);
    ASSERT_EQ(list.size(), ListEntries);
    EXPECT_EQ(list[1], QStringLiteral("---"));
    EXPECT_EQ(list[9], QStringLiteral("---"));
    EXPECT_EQ(list[0], "Analogue output U1");
    EXPECT_EQ(SourceListTexts(230, sources),
              QStringList({"Analogue output U1", "Analogue output I1 - O2", "Analogue output U2",
                           "Analogue output I2", "Analogue output U3", "Analogue output I3",
                           "Analogue output U4", "Analogue output I4", "Input IN1", "Input IN2",
                           "Alarm of the analyser", "Zeroing of the analyser", "Not used"}));

    const QStringList labels = SourceLabelTexts(230, sources);
    ASSERT_EQ(labels.size(), 13);
    // Entry 12 and codes beyond the 13 labels share one text, so a code as read needs no range
    // check before it is looked up.
    for (std::uint8_t source : {255, 12, 20})
        EXPECT_EQ(SourceLabel(labels, source), "None") << int(source);
    const QStringList labels27 = SourceLabelTexts(27, sources);
    ASSERT_EQ(labels27.size(), 15);
    EXPECT_EQ(SourceLabel(labels27, 13), "Detector fault");
}

TEST(RelayLevels, LevelOfTheFollowedOutput) {
    struct Row {
        int source;
        bool rangeZero;
        int type;
        double percent, level;
    };
    // Worked rows: 25 % of 4..20 is 4 + 0.25 * 16 = 8, and 25 % of 0..10 is 2.5. Type 28 gives a
    // tenth of both, 0.8 and 0.25.
    const Row rows[] = {
        {1, false, 230, 25, 8}, {0, true, 230, 25, 2.5}, {1, false, 28, 25, 0.8}, {0, true, 28, 25, 0.25},
        {3, true, 230, 50, 10}, {2, false, 230, 100, 5}, {7, false, 230, 0, 4},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(ThresholdLevel(r.source, r.rangeZero, std::uint8_t(r.type), r.percent), r.level)
            << r.source << ' ' << r.type;
}

// The last argument is a slider position, not a threshold: 495 means 50.5 %, hence 505 tenths.
TEST(RelayLevels, ValueInTheBlocksUnits) {
    const FollowedRange tenths{0, 1000, 10};
    // ON at 50.0 % of 0..1000 tenths: 500 tenths.
    EXPECT_EQ(ThresholdValueText(tenths, 0, 3, 1, 500), QStringLiteral("50"));
    // Rounded to the block's tenths, with no zeros the number does not need.
    EXPECT_EQ(ThresholdValueText(tenths, 0, 3, 1, 495), QStringLiteral("50.5"));
    // Position 800 is 20.0 %, and -500 + 0.2 * 1000 = -300 tenths.
    EXPECT_EQ(ThresholdValueText(FollowedRange{-500, 500, 10}, 0, 3, 1, 800), QStringLiteral("-30"));
    // Position 333 is 66.7 %, so 667 units, shown with two decimals because the fourth argument is
    // 2.
    EXPECT_EQ(ThresholdValueText(FollowedRange{0, 1000, 10}, 0, 3, 2, 333), QStringLiteral("6.67"));
    // A range without width gives this fixed text, with a comma.
    EXPECT_EQ(ThresholdValueText(FollowedRange{40, 40, 0}, 0, 3, 1, 500), QStringLiteral("0,0"));
    // No block to follow: the plain share of the step.
    EXPECT_EQ(ThresholdValueText(tenths, 0, 255, 1, 500), QStringLiteral("5.0"));
    EXPECT_EQ(ThresholdValueText(std::nullopt, 8, 255, 0, 0), QStringLiteral("1.0"));
}

} // namespace
