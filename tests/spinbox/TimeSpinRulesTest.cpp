/*
 * Checks, by tables of cases, how seconds become an "hh:mm:ss" text and back, how a typed time is
 * committed or refused, and how steps meet their limits. Each table is walked with EXPECT macros,
 * so one failing case is reported with its input while the rest still run. An empty optional means
 * a refusal and differs from a result of 0 seconds. Totals may lie outside 0..359999, since
 * FormatTime clamps them when they are shown.
 */
#include "spinbox/TimeSpinRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TimeSpinRules;

namespace {

// Gives a refusal its own word, so it cannot compare equal to any number and a failed check prints
// readable text.
std::string Show(const std::optional<qint32>& v) {
    return v ? std::to_string(*v) : std::string("refused");
}

} // namespace

TEST(FormatTime, KeepsEveryTimeWithin00To99Hours) {
    // The clamp applies to the whole total, not to the hours alone: 400000 seconds would be
    // 111:06:40 and shows as 99:59:59, not 99:06:40.
    const struct {
        qint32 seconds;
        const char* text;
    } cases[] = {
        {-5, "00:00:00"},
        {0, "00:00:00"},
        {59, "00:00:59"},
        {60, "00:01:00"},
        {3599, "00:59:59"},
        {3600, "01:00:00"},
        {3723, "01:02:03"},
        {359999, "99:59:59"},
        {400000, "99:59:59"},
        {std::numeric_limits<qint32>::max(), "99:59:59"},
        {std::numeric_limits<qint32>::min(), "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(ParseSeconds, CountsUntypedPartsAsZeroAndTestsNoRange) {
    // A part with one underscore counts 0 as a whole: in "12:3_:45" the minutes are 0, not 3,
    // which leaves 43200 + 45 = 43245. Parts above 59 are still added up, so "99:99:99" gives
    // 356400 + 5940 + 99 = 362439.
    const struct {
        const char* text;
        qint32 seconds;
    } cases[] = {
        {"01:02:03", 3723},
        {"12:3_:45", 43245},
        {"__:__:__", 0},
        {"1_:2_:__", 0},
        {"00:75:00", 4500},
        {"99:99:99", 362439},
        {"12", 43200}, // parts that are missing count 0
        {"", 0},
        {"9999999999:00:00", 0}, // far too long to be a part of the box
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSeconds(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

TEST(TimeParts, ReadOnePartOrZero) {
    // A half-typed part reads as 0, so "12:34:5_" has 0 seconds rather than 5.
    const struct {
        const char* text;
        TimePart part;
        qint16 value;
    } cases[] = {
        {"1_:__:__", TimePart::Hours, 0},    {"00:07:00", TimePart::Minutes, 7},
        {"12:34:56", TimePart::Seconds, 56}, {"12:34:5_", TimePart::Seconds, 0},
        {"99:99:99", TimePart::Minutes, 99}, {"12:34:56", TimePart::Hours, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTimePart(QString::fromLatin1(c.text), c.part), c.value) << c.text;
}

TEST(TimeParts, ReplacingOnePartCarriesTheTotal) {
    // The new value takes the place of one part and the total is formed again: "01:02:03" with
    // seconds 30 is 3720 + 30 = 3750. If one of the other two parts is not fully typed the result
    // is 0, so hours 5 in "00:3_:00" do not give 18000.
    const struct {
        const char* text;
        TimePart part;
        qint16 value;
        qint32 seconds;
    } cases[] = {
        {"00:00:00", TimePart::Hours, 150, 540000}, // shows as 99:59:59
        {"00:00:00", TimePart::Minutes, 75, 4500},  // 01:15:00
        {"00:00:00", TimePart::Seconds, -1, -1},    // 00:00:00
        {"00:3_:00", TimePart::Hours, 5, 0},        // another part is not typed
        {"01:02:03", TimePart::Seconds, 30, 3750},
        {"__:__:__", TimePart::Minutes, 1, 0},
        {"00:00:00", TimePart::Hours, 32767, 117961200}, // the largest total still fits
        {"00:00:00", TimePart::Hours, -32768, -117964800},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetTimePart(QString::fromLatin1(c.text), c.part, c.value), c.seconds) << c.text;
}

TEST(CommitTypedTime, AcceptsOnlyCompleteTimesInRange) {
    // Stricter than ParseSeconds, which reads "00:75:00" as 4500: here minutes or seconds of 60
    // are refused, as is an underscore anywhere. "00:00:00" is a valid time and must give 0, not a
    // refusal.
    const struct {
        const char* text;
        std::optional<qint32> seconds;
    } cases[] = {
        {"99:59:59", 359999}, {"00:00:00", 0},  {"12:34:56", 45296}, {"12:60:00", {}},
        {"00:00:60", {}},     {"1_:__:__", {}}, {"12:34:5_", {}},    {"__:__:__", {}},
        {"100:00:00", {}},    {"-1:00:00", {}}, {"00:59", {}}, // a missing part is not typed
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommitTypedTime(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

struct StepCase {
    const char* text;
    // Max for StepUp and Min for StepDown; 0 means there is no limit, and then the increment is
    // ignored too.
    float limit;
    float increment;
    std::optional<qint32> seconds; // nothing: the step is refused
};

TEST(StepUp, AddsTheIncrementUpToMaxOrOneSecondWithoutMax) {
    // The limit is tested on the unrounded sum, and halves then round to the even neighbour. Near
    // 100 neighbouring floats lie about 0.0000076 apart, so adding 0.000001 leaves exactly 100.
    const StepCase cases[] = {
        {"00:01:00", 100, 30, 90},     {"00:01:30", 100, 30, {}}, // 120 > 100: refused
        {"00:01:10", 100, 30, 100},                               // reaching Max is allowed
        {"00:00:10", 100, 0.5f, 10},                              // 10.5 goes to the even 10
        {"00:00:11", 100, 0.5f, 12},                              // 11.5 goes to the even 12
        {"00:00:10", 0, 30, 11},       // without Max one second whatever the increment
        {"99:59:59", 0, 1, 360000},    // shows 99:59:59 again
        {"1_:2_:__", 0, 1, 1},         // untyped parts count 0
        {"00:01:40", 100, 1e-6f, 100}, // 100.000001 is not above 100 in single precision
        {"00:00:10", 100, -30, -20},   // a negative increment steps back; shown as 00:00:00
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(Show(StepUp(QString::fromLatin1(c.text), c.limit, c.increment)), Show(c.seconds))
            << c.text << " max " << c.limit << " increment " << c.increment;
}

TEST(StepDown, SubtractsTheIncrementDownToMinOrOneSecondWithoutMin) {
    // The mirror image of the StepUp cases: a result equal to Min passes, one below it is refused,
    // and without Min the total may go below zero, as 0 - 1 = -1 does.
    const StepCase cases[] = {
        {"00:00:12", 10, 5, {}},                                // 7 < 10: refused
        {"00:00:20", 10, 5, 15},       {"00:00:15", 10, 5, 10}, // reaching Min is allowed
        {"00:00:11", 10, 0.5f, 10},                             // 10.5 goes to the even 10
        {"00:00:13", 10, 0.5f, 12},                             // 12.5 goes to the even 12
        {"00:00:00", 0, 1, -1},                                 // shows 00:00:00 again
        {"00:01:00", 0, 30, 59},       // without Min one second whatever the increment
        {"00:01:40", 100, 1e-6f, 100}, // 99.999999 is not below 100 in single precision
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(Show(StepDown(QString::fromLatin1(c.text), c.limit, c.increment)), Show(c.seconds))
            << c.text << " min " << c.limit << " increment " << c.increment;
}

TEST(Steps, IncrementsThatAreNoNumberOrEndlessStaySafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float huge = std::numeric_limits<float>::max();
    // Comparisons with NaN are false, so a plain "above Max" test would let it through to an
    // integer conversion that C++ leaves undefined; a refusal is expected instead.
    EXPECT_EQ(Show(StepUp(QStringLiteral("00:00:10"), 100, nan)), "refused");
    EXPECT_EQ(Show(StepDown(QStringLiteral("00:00:10"), 5, nan)), "refused");
    // An infinite sum is not above an infinite Max, so the step is allowed and the result must
    // stop at the largest qint32.
    EXPECT_EQ(Show(StepUp(QStringLiteral("00:00:10"), inf, inf)), Show(std::numeric_limits<qint32>::max()));
    EXPECT_EQ(Show(StepUp(QStringLiteral("00:00:10"), huge, huge)), Show(std::numeric_limits<qint32>::max()));
    EXPECT_EQ(Show(StepDown(QStringLiteral("00:00:10"), -inf, inf)),
              Show(std::numeric_limits<qint32>::min()));
    // 99999999 hours are about 3.6e11 seconds, far beyond qint32; the total stays at the largest
    // value, and the added second must not wrap it round.
    EXPECT_EQ(Show(StepUp(QStringLiteral("99999999:00:00"), 0, 1)), Show(std::numeric_limits<qint32>::max()));
}

TEST(FitsTimeMask, TakesTwoDigitsOrUnderscoresBetweenFixedColons) {
    // The mask looks at shape, not range: "99:99:99" fits although its minutes and seconds exceed
    // 59.
    for (const char* text : {"12:34:56", "1_:__:__", "__:__:__", "99:99:99"})
        EXPECT_TRUE(FitsTimeMask(QString::fromLatin1(text))) << text;
    for (const char* text : {"0", "", "12:34:5", "12:34:567", "12-34-56", "ab:cd:ef", " 1:00:00", "12:34::6"})
        EXPECT_FALSE(FitsTimeMask(QString::fromLatin1(text))) << text;
}

TEST(ValueLetTexts, NonNumbersBecomeZeroAndTheLimitsApply) {
    const struct {
        const char* value;
        float min;
        float max;
        // The texts in the order they are expected: the value first, then Max if the value lies
        // above it, as in "500", "100". An empty list means that nothing is to change.
        QStringList texts;
    } cases[] = {
        {"abc", 0, 0, {"0"}},
        {"5", 10, 0, {}},   // below Min: nothing changes
        {"abc", 10, 0, {}}, // 0 is below Min too
        {"500", 0, 100, {"500", "100"}},
        {"50", 0, 100, {"50"}},
        {"100.5", 0, 100.25f, {"100.5", "100.25"}},
        {"1e400", 0, 0, {"0"}}, // too large for any number
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueLetTexts(QString::fromLatin1(c.value), c.min, c.max), c.texts) << c.value;
}
