// Where the 25-hour cycle picture puts its axis, bars and warming bar.
#include "settings/CyclePicture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace modSettings;

TEST(CyclePicture, ScaleAndHourAxis) {
    // The width is shared by 25 hours, 10000 / 25 = 400, and the rate is 400 / 3600 kept to four
    // decimals. The expected positions in the other tests use that same 0.1111, so a finer rate
    // would break them.
    const PictureScale s = ScaleOfPicture(10000);
    EXPECT_EQ(s.hourWidth, 400);
    EXPECT_DOUBLE_EQ(s.twipsPerSecond, 0.1111);
    const QList<HourMark> hours = HourAxis(s);
    ASSERT_EQ(hours.size(), 25);
    // Hour 12 begins at 12 * 400 = 4800; its label sits 70 to the left of that and its tick 15 to
    // the right.
    EXPECT_EQ(hours[12].labelX, 4730);
    EXPECT_EQ(hours[12].tickX, 4815);
    EXPECT_EQ(hours[24].hour, 0);
    EXPECT_EQ(ScaleOfPicture(0).hourWidth, 0);
    EXPECT_EQ(ScaleOfPicture(-15).twipsPerSecond, 0);
}

TEST(CyclePicture, TimetableDrawsTickedEntriesAtTheirStart) {
    PictureInput in;
    in.widthTwips = 10000;
    in.timetable = true;
    in.times = {7200, 900, 900, 6300, 120};
    in.entries[5] = {6 * 3600, true};
    in.entries[6] = {9 * 3600, false};
    const PictureModel m = BuildCyclePicture(in);
    ASSERT_EQ(m.cycles.size(), 1);
    // Cycle numbers count from 1, so index 5 is cycle 6; the unticked index 6 draws nothing.
    EXPECT_EQ(m.cycles[0].number, 6);
    EXPECT_DOUBLE_EQ(m.cycles[0].x, 21600 * 0.1111);
    EXPECT_DOUBLE_EQ(m.cycles[0].purgeWidth, 900 * 0.1111);
    // Widths run from the cycle start, not from the end of the bar before: 900 + 6300 = 7200 here
    // and 900 + 120 = 1020 for the auxiliary bar.
    EXPECT_DOUBLE_EQ(m.cycles[0].measurementWidth, 7200 * 0.1111);
    EXPECT_DOUBLE_EQ(m.cycles[0].auxiliaryWidth, 1020 * 0.1111);
    EXPECT_FALSE(m.warming);
}

TEST(CyclePicture, ContinuousCycleStartsNineCyclesBeforeTheNextZeroing) {
    PictureInput in;
    in.widthTwips = 10000;
    in.times = {7200, 900, 900, 6300, 120};
    in.nextZeroingAnchor = 20 * 3600; // first cycle at 02:00
    const PictureModel m = BuildCyclePicture(in);
    ASSERT_FALSE(m.cycles.isEmpty());
    // Nine cycles of 2 h before 20:00 is 02:00. This first x is rounded, 799.92 to 800, while the
    // step to the next cycle stays 799.92.
    EXPECT_DOUBLE_EQ(m.cycles[0].x, std::nearbyint(2 * 3600 * 0.1111));
    EXPECT_DOUBLE_EQ(m.cycles[1].x - m.cycles[0].x, 7200 * 0.1111);
    EXPECT_LE(m.cycles.last().x + 30, 10000);
    EXPECT_GT(m.cycles.last().x + 7200 * 0.1111 + 30, 10000) << "up to the right edge";
    EXPECT_EQ(m.cycles.size(), 12);
}

TEST(CyclePicture, AtMost501CyclesAndTheWarmingBarOnlyWhileWarming) {
    PictureInput in;
    in.widthTwips = 10000;
    // A cycle of 1 s moves on by 0.1111 twips, so the cap ends the row long before the right edge
    // does.
    in.times = {1, 900, 0, 0, 0};
    in.phase = 0;
    in.phaseElapsed = 60;
    in.clockSeconds = 3600;
    in.warmingAsRead = 900;
    PictureModel m = BuildCyclePicture(in);
    EXPECT_EQ(m.cycles.size(), MaxPictureCycles);
    ASSERT_TRUE(m.warming);
    EXPECT_DOUBLE_EQ(m.warming->x, 3600 * 0.1111);
    // The bar starts at the clock time and covers what is left of the warming, 900 - 60 = 840 s.
    EXPECT_DOUBLE_EQ(m.warming->width, 840 * 0.1111);
    in.phase = 2;
    EXPECT_FALSE(BuildCyclePicture(in).warming);
    in.phase = 0;
    in.phaseElapsed = 0;
    EXPECT_FALSE(BuildCyclePicture(in).warming);
}

} // namespace
