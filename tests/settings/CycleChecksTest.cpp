// The rules the work-cycle window applies to typed values, and its time texts.
#include "settings/CycleChecks.h"

#include "common/EnglishTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace modSettings;

TEST(CycleLimits, OutsideServiceModeTimesAreHeldToTheirRanges) {
    struct Case {
        CycleTimeBox box;
        qint32 typed, outside;
    };
    // Purge times are raised to the next of 300, 600 and 900 seconds, so 301 becomes 600. Above
    // 900 the value falls back to 300 instead of staying at the top, as 960 shows. The other boxes
    // are held to a lower or upper bound: a full cycle of 600 becomes 900, and warming of 14401
    // becomes 14400.
    const Case cases[] = {
        {CycleTimeBox::Purge, 0, 300},         {CycleTimeBox::Purge, 300, 300},
        {CycleTimeBox::Purge, 301, 600},       {CycleTimeBox::Purge, 450, 600},
        {CycleTimeBox::Purge, 600, 600},       {CycleTimeBox::Purge, 601, 900},
        {CycleTimeBox::Purge, 900, 900},       {CycleTimeBox::Purge, 960, 300},
        {CycleTimeBox::FullCycle, 600, 900},   {CycleTimeBox::FullCycle, 900, 900},
        {CycleTimeBox::FullCycle, 7200, 7200}, {CycleTimeBox::Warming, 30, 60},
        {CycleTimeBox::Warming, 14401, 14400}, {CycleTimeBox::Warming, 1200, 1200},
        {CycleTimeBox::Measurement, -1, 0},    {CycleTimeBox::Measurement, 0, 0},
        {CycleTimeBox::AuxMeasure, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.box) << " " << c.typed);
        EXPECT_EQ(LimitCycleTime(c.box, c.typed, false), c.outside);
        // In service mode the typed value passes unchanged, even -1.
        EXPECT_EQ(LimitCycleTime(c.box, c.typed, true), c.typed);
    }
}

TEST(CycleLimits, PurgeCheckCountsNoPurgeHours) {
    // The arguments are minutes, seconds and a limit in seconds. 15:00 is exactly 900 and passes,
    // since equality is enough; 14:59 is 899 and fails.
    EXPECT_TRUE(PurgeNotShorterThanCycle(15, 0, 900));
    EXPECT_FALSE(PurgeNotShorterThanCycle(14, 59, 900));
    EXPECT_TRUE(PurgeNotShorterThanCycle(20, 0, 900));
}

// Builds a timetable entry in its stored order: seconds, minutes, hours, then the flag, 85 for
// active and 255 for inactive. The times are BCD, so hour 23 becomes 2 * 16 + 3 = 0x23. The
// conversion holds for values from 0 to 99.
std::array<std::uint8_t, 4> entryAt(int h, int m, int s, bool active = true) {
    const auto bcd = [](int v) { return std::uint8_t((v / 10) * 16 + v % 10); };
    return {bcd(s), bcd(m), bcd(h), std::uint8_t(active ? 85 : 255)};
}

TEST(CycleTimetable, OverlapsAcrossMidnightAndOnEqualStarts) {
    struct Case {
        const char* name;
        std::array<std::uint8_t, 4> a, b;
        bool overlaps;
    };
    // Each start occupies two hours. 23:00 runs until 01:00 the next day and so meets 00:30, while
    // 22:00 ends at midnight and leaves 00:00:01 free. An end that touches the next start counts
    // as an overlap.
    const Case cases[] = {
        {"23:00 and 23:30", entryAt(23, 0, 0), entryAt(23, 30, 0), true},
        {"23:00 and 00:30 past midnight", entryAt(23, 0, 0), entryAt(0, 30, 0), true},
        {"08:00 and 10:00:01", entryAt(8, 0, 0), entryAt(10, 0, 1), false},
        {"08:00 and 10:00:00 touching", entryAt(8, 0, 0), entryAt(10, 0, 0), true},
        {"equal starts", entryAt(12, 0, 0), entryAt(12, 0, 0), true},
        {"inactive one", entryAt(23, 0, 0), entryAt(23, 30, 0, false), false},
        {"22:00 and 00:00:01", entryAt(22, 0, 0), entryAt(0, 0, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CycleSettings s;
        s.Purge = {0, 0x15, 0};       // 15 min
        s.Measurement = {0, 0x45, 1}; // 1 h 45 min: a two-hour cycle
        // The other entries share one start time, so they must be inactive, or they would overlap
        // each other and hide the result of the pair under test.
        for (auto& e : s.Timetable)
            e = entryAt(0, 0, 0, false);
        // The two entries are not neighbours, so comparing only adjacent ones would miss the
        // overlap.
        s.Timetable[4] = c.a;
        s.Timetable[9] = c.b;
        EXPECT_EQ(TimetableOverlaps(s), c.overlaps);
    }
}

TEST(CycleZeroing, PeriodAndDateTexts) {
    const std::pair<const char*, std::optional<int>> periods[] = {{"1", 1},
                                                                  {"30", 30},
                                                                  {"0", std::nullopt},
                                                                  {"31", std::nullopt},
                                                                  {"-2", std::nullopt},
                                                                  {"x", std::nullopt},
                                                                  {"", std::nullopt}};
    // An absent period is turned into -1 on both sides, which is outside the accepted 1 to 30 and
    // so cannot be confused with a real one.
    for (const auto& [text, period] : periods)
        EXPECT_EQ(ZeroingPeriodFromText(QString::fromLatin1(text)).value_or(-1), period.value_or(-1)) << text;
    // A real date outside 2000 to 2099 is told apart from text that is no date at all, such as 30
    // February or an unfilled mask.
    const std::pair<const char*, ZeroingDateCheck> dates[] = {
        {"15/03/2027", ZeroingDateCheck::Valid},      {"31/12/2099", ZeroingDateCheck::Valid},
        {"01/01/2000", ZeroingDateCheck::Valid},      {"01/01/2100", ZeroingDateCheck::OutOfRange},
        {"31/12/1999", ZeroingDateCheck::OutOfRange}, {"30/02/2027", ZeroingDateCheck::NoDate},
        {"__/__/____", ZeroingDateCheck::NoDate},     {"", ZeroingDateCheck::NoDate},
    };
    for (const auto& [text, check] : dates)
        EXPECT_EQ(CheckZeroingDate(QString::fromLatin1(text)), check) << text;
}

// The bytes are day, month and a two-digit year counted from 2000. BCD digits alone are not
// enough: 30/02 has valid digits but no such day, and all zeros has no day or month.
TEST(CycleZeroing, DatesReadAsNoDateWhenTheBcdIsImpossible) {
    EXPECT_TRUE(DateFromBcd({0x15, 0x03, 0x27}) == QDate(2027, 3, 15));
    EXPECT_FALSE(DateFromBcd({0x30, 0x02, 0x27}));
    EXPECT_FALSE(DateFromBcd({0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(DateFromBcd({0x00, 0x00, 0x00}));
}

TEST(CycleTexts, TimesAndInputActions) {
    LoadEnglishTexts();
    EXPECT_EQ(FormatHms(1, 2, 3), QStringLiteral("01:02:03"));
    // Hours are capped at 99, but minutes and seconds beyond 59 become 00 and are not carried
    // over.
    EXPECT_EQ(FormatHms(120, 75, 60), QStringLiteral("99:00:00"));
    EXPECT_EQ(SecondsToHms(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(SecondsToHms(0), QStringLiteral("00:00:00"));
    // This conversion has no cap: 360000 / 3600 gives 100 hours.
    EXPECT_EQ(SecondsToHms(360000), QStringLiteral("100:00:00"));
    // Negative input is not refused. Integer division rounds towards zero, so -65 gives 0 hours,
    // -1 minute and -5 seconds.
    EXPECT_EQ(SecondsToHms(-65), QStringLiteral("00:-1:-5"));
    // One impossible byte discards the whole time: 0x60 is 60 seconds, and 0x5A has a low digit of
    // 10.
    const std::pair<BcdTimeBytes, std::array<int, 3>> bcd[] = {{{0x45, 0x30, 0x12}, {12, 30, 45}},
                                                               {{0x60, 0, 0}, {0, 0, 0}},
                                                               {{0, 0x5A, 0}, {0, 0, 0}},
                                                               {{0xFF, 0xFF, 0xFF}, {0, 0, 0}}};
    for (const auto& [bytes, hms] : bcd) {
        const HmsTime t = HmsFromBcd(bytes);
        EXPECT_EQ((std::array<int, 3>{t.hours, t.minutes, t.seconds}), hms);
    }
    // Code 2 lies between the known codes but has no action, so it gets the placeholder checked
    // below.
    for (std::uint8_t code : {0, 1, 3})
        EXPECT_FALSE(InputActionText(code).isEmpty()) << int(code);
    EXPECT_NE(InputActionText(1), InputActionText(3));
    EXPECT_EQ(InputActionText(2), QStringLiteral("???"));
}

} // namespace
