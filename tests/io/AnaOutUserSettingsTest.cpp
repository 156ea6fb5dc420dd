// The user window's settings without the window: read, save, hold time, bar limits, test levels.
#include "io/OutputsFixture.h"

#include "SimMainSettings.h"
#include "io/AnaOutUserSettings.h"
#include "link/DeviceIdentity.h"

namespace {

using namespace aout;

// Covers reading and saving without a window. A read fills both rows of the settings alike; the
// tests then edit row 1, which is the row a save sends.
class UserSettingsDevice : public OutputsFixture {};

TEST_F(UserSettingsDevice, ReadsEveryCellIntoBothRows) {
    sim::SimModule& cpu = fitCpu();
    cpu.setCell(0, {165, 1, 0xFF, 0});
    // The first two bytes are behaviours, the third is the hold time and the fourth the activity.
    // The third behaviour comes from the first byte of cell 13.
    cpu.setCell(4, {2, 3, 45, 9});
    cpu.setCell(13, {7, 85, 0, 0});
    // Words are stored low byte first with an offset of 32768. 206 + 127 * 256 = 32718 gives -50,
    // and 250 + 128 * 256 = 33018 gives 250.
    cpu.setCell(91, {206, 127, 250, 128});
    UserSettings st;
    ASSERT_TRUE(ReadUserSettings(st));
    QList<int> cells;
    for (const QByteArray& f : framesOf(17))
        cells << std::uint8_t(f.at(2));
    // The order matters as well as the set: eight x ranges from 81 to 95, two source cells, two
    // range code cells, then the common cells 4 and 13.
    EXPECT_EQ(cells, (QList<int>{0, 81, 83, 85, 87, 89, 91, 93, 95, 96, 97, 98, 99, 4, 13}));
    EXPECT_EQ(deviceStatus().HardwareVariant, 1);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(st.XMin[row][5], -50);
        EXPECT_EQ(st.XMax[row][5], 250);
        EXPECT_EQ(st.Source[row][1], 1);
        EXPECT_FALSE(st.RangeIsZero[row][1]);
        EXPECT_TRUE(st.RangeIsZero[row][0]);
        EXPECT_EQ(st.Behaviour[row], (std::array<std::uint8_t, 3>{2, 3, 7}));
        EXPECT_EQ(st.OutputsActivity[row], 0); // 9 reads as always active
    }
    EXPECT_EQ(outputLinesState().VentilationHoldTime, (std::array<std::uint8_t, 2>{45, 45}));
}

TEST_F(UserSettingsDevice, ReadStopsAtTheFirstUnansweredCell) {
    fitCpu();
    bus.script = sim::leaveUnanswered(17, 97);
    UserSettings st;
    EXPECT_FALSE(ReadUserSettings(st));
    // Cell 98 follows 97 in the reading order, so its absence shows that the read ended there.
    EXPECT_TRUE(cellFrames(17, 98).isEmpty());
}

TEST_F(UserSettingsDevice, SaveWritesRowOneInOrderAndStores) {
    sim::SimModule& cpu = fitCpu();
    UserSettings st;
    ASSERT_TRUE(ReadUserSettings(st));
    st.XMin[1][0] = -50;
    st.XMax[1][0] = 250;
    st.Source[1][4] = 3;
    st.RangeIsZero[1][7] = false;
    st.OutputsActivity[1] = 2;
    bus.clearReceived();
    CommonChoice choice{3, 1, true, std::uint8_t(12)};
    EXPECT_EQ(SaveUserSettings(st, choice), UserSaveResult::Saved);
    const QList<QByteArray> w = writes();
    // Eight x ranges, two source cells and two range code cells, then five frames: two behaviours
    // together, the third behaviour, hold time, activity and the store.
    ASSERT_EQ(w.size(), 8 + 2 + 2 + 5);
    EXPECT_EQ(w[0], bytes({19, 0, 81, 0, 206, 127, 250, 128}));
    // An untouched output sends back what was read: 0 becomes 32768, bytes 0 and 128, and 1000
    // becomes 33768, bytes 232 and 131.
    EXPECT_EQ(w[1], bytes({19, 0, 83, 0, 0, 128, 232, 131}));
    EXPECT_EQ(w[8], bytes({19, 0, 96, 0, 0, 1, 255, 255}));
    // Output 4 is the first byte of the second source cell. 255 marks an output without a source.
    EXPECT_EQ(w[9], bytes({19, 0, 97, 0, 3, 255, 255, 255}));
    EXPECT_EQ(w[10], bytes({19, 0, 98, 0, 0, 1, 0, 0}));
    // A range flag of false is written as code 1, here for output 7 in the last byte.
    EXPECT_EQ(w[11], bytes({19, 0, 99, 0, 0, 0, 0, 1}));
    EXPECT_EQ(w[12], bytes({18, 0, 4, 0, 0, 3, 1, 0}));
    EXPECT_EQ(w[13], bytes({16, 0, 13, 0, 0, 1, 0, 0}));
    EXPECT_EQ(w[14], bytes({16, 0, 4, 0, 2, 12, 0, 0}));
    EXPECT_EQ(w[15], bytes({16, 0, 4, 0, 3, 2, 0, 0}));
    // The frame of eight zeros is the store, and the simulator counts it.
    EXPECT_EQ(w[16], bytes({0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(cpu.storeCount, 1);
    EXPECT_FALSE(coreState().Busy);
    // Without a hold time its byte is left alone.
    bus.clearReceived();
    choice.holdTime.reset();
    EXPECT_EQ(SaveUserSettings(st, choice), UserSaveResult::Saved);
    // Of the two single-byte writes to cell 4 only the activity remains.
    EXPECT_EQ(cellFrames(16, 4).size(), 1);
}

TEST_F(UserSettingsDevice, UnansweredHoldTimeOrActivityWriteSendsNoStore) {
    sim::SimModule& cpu = fitCpu();
    UserSettings st;
    ASSERT_TRUE(ReadUserSettings(st));
    // Byte 2 of cell 4 is the hold time and byte 3 the activity, in the order the save writes
    // them.
    for (int index : {2, 3}) {
        SCOPED_TRACE(index);
        bus.script = [index](const QByteArray& f) -> std::optional<QByteArray> {
            // An empty array means no reply, while nullopt leaves the frame to the simulator.
            if (f.size() == 8 && std::uint8_t(f.at(0)) == 16 && f.at(2) == 4 && f.at(4) == index)
                return QByteArray();
            return std::nullopt;
        };
        bus.clearReceived();
        EXPECT_EQ(SaveUserSettings(st, CommonChoice{1, 0, false, std::uint8_t(5)}),
                  UserSaveResult::Unanswered);
        EXPECT_TRUE(framesOf(0).isEmpty());
        int activityWrites = 0;
        for (const QByteArray& f : cellFrames(16, 4))
            activityWrites += f.at(4) == 3;
        // A silent hold time ends the save before the activity is sent; a silent activity has been
        // sent at least once. Only zero or not zero is compared, so repeated attempts do not
        // matter.
        EXPECT_EQ(activityWrites == 0, index == 2);
        EXPECT_EQ(cpu.storeCount, 0);
        EXPECT_FALSE(coreState().Busy);
    }
}

TEST_F(UserSettingsDevice, TestLevelsAndReleases) {
    fitCpu();
    LockTestLevel(0);
    LockTestLevel(3);
    ReleaseOutputs(2);
    // Levels go low byte first: 136 + 19 * 256 = 5000 and 16 + 39 * 256 = 10000. Releasing up to
    // output 2 includes output 2, hence three release frames.
    EXPECT_EQ(framesOf(10),
              (QList<QByteArray>{bytes({10, 0, 0, 128, 136, 19, 0, 0}), bytes({10, 0, 3, 128, 16, 39, 0, 0}),
                                 bytes({10, 0, 0, 0, 0, 0, 0, 0}), bytes({10, 0, 1, 0, 0, 0, 0, 0}),
                                 bytes({10, 0, 2, 0, 0, 0, 0, 0})}));
}

TEST(UserSettingsTexts, HoldTimeAfterRounding) {
    struct Row {
        const char* text;
        bool number;
        std::optional<int> seconds;
    };
    // Halves round to even before the range check: 254.5 becomes 254 and is accepted, while 255.5
    // becomes 256 and is a number without a usable time. A comma counts as the decimal sign, so
    // "1,5" gives 2.
    const Row rows[] = {
        {"12", true, 12},  {"0", true, 0},   {"255", true, 255}, {"254.5", true, 254}, {"255.5", true, {}},
        {"300", true, {}}, {"-3", true, {}}, {"---", false, {}}, {"", false, {}},      {"1,5", true, 2},
    };
    for (const Row& r : rows) {
        const HoldTimeText hold = ReadHoldTimeText(QString::fromLatin1(r.text));
        EXPECT_EQ(hold.isNumber, r.number) << r.text;
        EXPECT_EQ(hold.seconds ? std::optional<int>(*hold.seconds) : std::nullopt, r.seconds) << r.text;
    }
}

// The English texts in the dictionary for the test's own use, none left behind.
class TabCaptions : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        LoadEnglishTexts();
    }
    void TearDown() override { resetAppState(); }
};

// A tab caption is what the user reads on the tab; a range text's key is the function's result.
TEST_F(TabCaptions, TabCaptionsAndRangeTexts) {
    EXPECT_EQ(TestTabCaption(0, 230), "U1=5V");
    EXPECT_EQ(TestTabCaption(2, 28), "U2=0.5V");
    EXPECT_EQ(TestTabCaption(5, 230), "I3=10mA");
    EXPECT_STREQ(RangeTextKey(0, true, 230), "frmAOU_021");
    EXPECT_STREQ(RangeTextKey(0, false, 230), "frmAOU_020");
    EXPECT_STREQ(RangeTextKey(2, true, 29), "frmAOU_024");
    EXPECT_STREQ(RangeTextKey(1, true, 28), "frmAOU_018");
    EXPECT_STREQ(RangeTextKey(1, false, 230), "frmAOU_019");
}

class UserBars : public OutputsFixture {};

TEST_F(UserBars, LimitsFromTheBlockRangeWithinSixteenBits) {
    BlockInfo& b = blockState().BlockTable[3];
    b.Divider = 10;
    b.RangeMin = -50;
    b.RangeMax = 2000;
    // The block range is divided by the divider, -50 / 10 and 2000 / 10. With divider 1 the range
    // of a million either way is cut to what a signed 16-bit value holds.
    EXPECT_EQ(XBarLimits(3).min, -5);
    EXPECT_EQ(XBarLimits(3).max, 200);
    b.Divider = 1;
    b.RangeMin = -1e6f;
    b.RangeMax = 1e6f;
    EXPECT_EQ(XBarLimits(3).min, -32768);
    EXPECT_EQ(XBarLimits(3).max, 32767);
    EXPECT_EQ(PullIntoLimits(40000, XBarLimits(3)), 32767);

    b.Decimals = 1;
    const BarLimits limits{-100, 100};
    struct Row {
        const char* text;
        std::optional<int> value;
    };
    // With one decimal the text is multiplied by 10 and rounded half to even: 0.25 gives 2 and
    // 0.75 gives 8. The limit itself is accepted, -10 as -100, but 10.1 would be 101 and yields no
    // value instead of being pulled in.
    const Row rows[] = {{"0.25", 2}, {"0.75", 8}, {"-10", -100}, {"10.1", {}}, {"abc", {}}, {"", {}}};
    for (const Row& r : rows)
        EXPECT_EQ(TypedXValue(QString::fromLatin1(r.text), 3, limits), r.value) << r.text;
}

} // namespace
