#include "core/Encodings.h"
#include "core/ModuleKinds.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace modMain;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string show(const QVariant& v) {
    return v.typeName() ? std::string(v.typeName()) + " " + v.toString().toStdString() : "invalid";
}

// Restores the default tens rule (units) after every test that sets one.
class TensRule : public ::testing::Test {
protected:
    void TearDown() override { TensRuleProvider() = nullptr; }
};

TEST(GetBytes, SplitARoundedValueIntoCellBytesAndWriteTheRoundingBack) {
    struct Case {
        double x;
        double rounded;
        quint8 b0, b1, b2, b3;
    } cases[] = {
        {2.5, 2, 2, 0, 0, 0}, // halves go to the even neighbour
        {3.5, 4, 4, 0, 0, 0},
        {-0.5, 0, 0, 0, 0, 0}, // rounds to zero, which is in range
        {0x12345, 0x12345, 0x45, 0x23, 0x01, 0},
        {16777216, 16777216, 0, 0, 0, 1},
        {0x12345678, 0x12345678, 0x78, 0x56, 0x34, 0x12},
        {-1 + 32768.0, 32767, 0xFF, 0x7F, 0, 0},        // an Offset16 of -1
        {-1 + 8388608.0, 8388607, 0xFF, 0xFF, 0x7F, 0}, // an Offset24 of -1
        {2147483647, 2147483647, 0xFF, 0xFF, 0xFF, 0x7F},
    };
    for (const Case& c : cases) {
        double x0 = c.x, x1 = c.x, x2 = c.x, x3 = c.x;
        EXPECT_EQ(GetByte0(x0), c.b0) << c.x;
        EXPECT_EQ(GetByte1(x1), c.b1) << c.x;
        EXPECT_EQ(GetByte2(x2), c.b2) << c.x;
        EXPECT_EQ(GetByte3(x3), c.b3) << c.x;
        for (double x : {x0, x1, x2, x3})
            EXPECT_EQ(x, c.rounded) << c.x;
    }
}

TEST(GetBytes, FailOutsideThePositive32BitRangeWithoutUndefinedConversions) {
    for (double bad :
         {-1.0, -0.6, 2147483647.5, 2147483648.0, 4294967296.0, 1e300, -1e300, kInf, -kInf, kNaN}) {
        double x0 = bad, x1 = bad, x2 = bad, x3 = bad;
        EXPECT_FALSE(GetByte0(x0)) << bad;
        EXPECT_FALSE(GetByte1(x1)) << bad;
        EXPECT_FALSE(GetByte2(x2)) << bad;
        EXPECT_FALSE(GetByte3(x3)) << bad;
    }
    double x = 2147483647.5; // the rounding is written back even when the value is refused
    EXPECT_FALSE(GetByte0(x));
    EXPECT_EQ(x, 2147483648.0);
}

TEST(Bits, GetBitAndGetBitField) {
    EXPECT_EQ(GetBit(0x80, 7), 1);
    EXPECT_EQ(GetBit(0x80, 6), 0);
    EXPECT_EQ(GetBit(0x01, 0), 1);
    EXPECT_EQ(GetBit(0xFF, 8), 0);
    EXPECT_EQ(GetBit(0xFF, -1), 0);

    struct Case {
        qint64 value;
        int shift, width;
        std::optional<quint8> expected;
    } cases[] = {
        {0b10110100, 2, 3, 0b101},
        {0b10110100, 7, 1, 1},
        {0b10110100, 0, 8, 0b10110100},
        {0x1234, 8, 8, 0x12},
        {0x1234, 4, 8, 0x23},          // a narrow field of a wide value
        {0x1234, 4, 12, std::nullopt}, // 0x123 is not a byte: an error, not truncated
        {0x1234, 8, 16, 0x12},         // a wide field whose value is a byte
        {0x34, 0, 200, 0x34},          // widths of the integer's width or more
        {0x1234, 0, 64, std::nullopt},
        {-1, 0, 9, std::nullopt}, // 0x1FF
        {-1, 0, 64, std::nullopt},
        {0x1234, 40, 8, 0}, // shifted past every bit
        {0x1234, 64, 8, 0}, // shift counts of the integer's width or more are safe
        {0x1234, 200, 8, 0},
        {-1, 0, 8, 0xFF},   // negative values in two's complement
        {-256, 8, 8, 0xFF}, // ... shifted arithmetically
        {-1, 100, 4, 0x0F},
        {0xFF, 0, 0, 0},  // no bits
        {0xFF, -1, 8, 0}, // no such shift
        {std::numeric_limits<qint64>::min(), 63, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBitField(c.value, c.shift, c.width), c.expected)
            << c.value << " shift " << c.shift << " width " << c.width;
}

TEST(Bits, TestCharBitReadsTheByteAtAOneBasedPosition) {
    const QByteArray answer("\x09\x46\xC0", 3);
    EXPECT_TRUE(TestCharBit(answer, 1, 0));
    EXPECT_TRUE(TestCharBit(answer, 2, 1));
    EXPECT_TRUE(TestCharBit(answer, 2, 6));
    EXPECT_FALSE(TestCharBit(answer, 2, 0));
    EXPECT_TRUE(TestCharBit(answer, 3, 7)); // bytes above 127 are not sign-extended
    EXPECT_FALSE(TestCharBit(answer, 3, 0));
    // Outside the text or the byte: no bit, no crash.
    EXPECT_FALSE(TestCharBit(answer, 0, 0));
    EXPECT_FALSE(TestCharBit(answer, 4, 0));
    EXPECT_FALSE(TestCharBit(QByteArray(), 1, 0));
    EXPECT_FALSE(TestCharBit(answer, 3, 8));
    EXPECT_FALSE(TestCharBit(answer, 3, -1));
}

TEST(Bits, BitsToByteWeighsEachBitAndRefusesSumsThatAreNoByte) {
    EXPECT_EQ(BitsToByte(0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(BitsToByte(1, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(BitsToByte(0, 0, 0, 0, 0, 0, 0, 1), 128);
    EXPECT_EQ(BitsToByte(1, 0, 1, 0, 0, 1, 0, 1), 0b10100101);
    EXPECT_EQ(BitsToByte(1, 1, 1, 1, 1, 1, 1, 1), 255);
    EXPECT_EQ(BitsToByte(3, 0, 0, 0, 0, 0, 0, 0), 3); // the sum is what counts
    EXPECT_FALSE(BitsToByte(1, 1, 1, 1, 1, 1, 1, 2)); // 383
    EXPECT_FALSE(BitsToByte(-1, 0, 0, 0, 0, 0, 0, 0));
    const int big = std::numeric_limits<int>::max();
    EXPECT_FALSE(BitsToByte(big, big, big, big, big, big, big, big)); // no overflow on the way
}

TEST(Bits, ByteToBitStringAndToHex2) {
    EXPECT_EQ(ByteToBitString(0), "00000000");
    EXPECT_EQ(ByteToBitString(5), "00000101");
    EXPECT_EQ(ByteToBitString(0x80), "10000000");
    EXPECT_EQ(ByteToBitString(255), "11111111");

    EXPECT_EQ(ToHex2(0), "00");
    EXPECT_EQ(ToHex2(9), "09");
    EXPECT_EQ(ToHex2(12), "0C");
    EXPECT_EQ(ToHex2(200), "C8");
    EXPECT_EQ(ToHex2(255), "FF");
    EXPECT_EQ(ToHex2(0x1AB), "1AB"); // wider values keep all their digits
}

TEST(Bcd, ToBcdPacksNumericValuesOfZeroToNinetyNine) {
    struct Case {
        QVariant value;
        std::optional<quint8> expected;
    } cases[] = {
        {45, 0x45},
        {0, 0x00},
        {99, 0x99},
        {QStringLiteral("45"), 0x45},
        {QStringLiteral(" 7 "), 0x07},
        {QStringLiteral("1e1"), 0x10},
        {44.5, 0x44}, // rounded half to even
        {45.5, 0x46},
        {QString(), std::nullopt}, // shown as "-"
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("4 5"), std::nullopt},
        {QVariant(), std::nullopt},
        {true, std::nullopt},
        {kNaN, std::nullopt},
        {kInf, std::nullopt},
        {100, std::nullopt}, // no two-digit BCD form
        {-1, std::nullopt},
        {1e300, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToBcd(c.value), c.expected) << show(c.value);
}

TEST(Bcd, FormatBcdShowsTwoDigitsAlsoForInvalidBytes) {
    EXPECT_EQ(FormatBcd(0x45), "45");
    EXPECT_EQ(FormatBcd(0x09), "09");
    EXPECT_EQ(FormatBcd(0x00), "00");
    EXPECT_EQ(FormatBcd(0x99), "99");
    EXPECT_EQ(FormatBcd(0xFF), "165"); // no valid BCD, still the formula
}

TEST(Bcd, DigitsToBcdAndToBcdAgreeAndFormatBcdReadsThemBack) {
    for (int n = 0; n <= 99; ++n) {
        const auto bcd = DigitsToBcd(n);
        ASSERT_TRUE(bcd) << n;
        EXPECT_EQ(bcd, ToBcd(n)) << n;
        EXPECT_EQ(FormatBcd(*bcd), QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'))) << n;
    }
    EXPECT_EQ(DigitsToBcd(7), 7);
    EXPECT_EQ(DigitsToBcd(45), 0x45);
    for (int bad : {-1, 100, 1234, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_FALSE(DigitsToBcd(bad)) << bad;
}

TEST_F(TensRule, FormatByDecimalPointScalesRoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int code;
        bool tens;
        QString expected;
    } cases[] = {
        {1234, 0, false, "1234"},
        {1234, 1, false, "123.4"},
        {1234, 2, false, "12.34"},
        {1234, 3, false, "1.234"},
        {1234, 7, false, "12340"},
        {1234, 255, true, "12340"},
        {1234, 255, false, "1234"},
        {1234, 5, true, "1234"}, // unknown codes are units
        {1234, 4, false, "1234"},
        {5, 3, false, "0.005"}, // leading zeros up to the separator
        {0, 2, false, "0.00"},
        {-5, 2, false, "-0.05"},
        {-1234, 1, false, "-123.4"},
        {2.5, 0, false, "3"}, // halves away from zero, unlike the byte routines
        {-2.5, 0, false, "-3"},
        {1234.5, 2, false, "12.35"}, // 12.345 has no exact binary form; still rounded up
        {-1234.5, 2, false, "-12.35"},
        {1234.4, 2, false, "12.34"},
        {-0.4, 0, false, "0"}, // no negative zero
        {-0.4, 1, false, "0.0"},
        {0.25, 7, false, "3"}, // 2.5 tens
        {1e20, 0, false, "100000000000000000000"},
        {kNaN, 2, false, "---"},
        {kInf, 0, false, "---"},
        {-kInf, 1, false, "---"},
        {std::numeric_limits<double>::max(), 7, false, "---"}, // overflows when scaled by ten
    };
    for (const Case& c : cases) {
        const bool tens = c.tens;
        TensRuleProvider() = [tens] { return tens; };
        EXPECT_EQ(FormatByDecimalPoint(c.value, c.code, "."), c.expected)
            << c.value << " code " << c.code << " tens " << c.tens;
    }
}

TEST_F(TensRule, FormatByDecimalCodeTakesTheCodeFirstAndKnowsNoTensCode) {
    TensRuleProvider() = [] { return true; };
    struct Case {
        int code;
        double value;
        QString expected;
    } cases[] = {
        {-1, 1234, "12340"}, {0, 1234, "1234"}, {1, 1234, "123.4"},  {2, 1234, "12.34"},
        {3, 1234, "1.234"},  {7, 1234, "1234"}, {255, 1234, "1234"}, {3, 1234.5, "1.235"},
        {2, -5, "-0.05"},    {-1, kNaN, "---"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatByDecimalCode(c.code, c.value, "."), c.expected) << c.code << " " << c.value;
}

TEST(DecimalFormat, UsesTheGivenSeparatorOrTheSystemOne) {
    EXPECT_EQ(FormatByDecimalPoint(15, 1, ","), "1,5");
    EXPECT_EQ(FormatByDecimalCode(2, 1234, ","), "12,34");
    EXPECT_EQ(FormatByDecimalPoint(15, 1, "."), "1.5");
    const QString sep = QLocale::system().decimalPoint();
    EXPECT_EQ(FormatByDecimalPoint(15, 1), "1" + sep + "5");
    EXPECT_EQ(FormatByDecimalCode(3, 1500), "1" + sep + "500");
}

TEST_F(TensRule, DivisorAndScaleAgreeForEveryCode) {
    struct Case {
        int code;
        bool tens;
        double divisor;
        double scaled; // of 1234
    } cases[] = {
        {0, false, 1, 1234},    {1, false, 10, 123.4},   {2, false, 100, 12.34}, {3, false, 1000, 1.234},
        {7, false, 0.1, 12340}, {255, true, 0.1, 12340}, {255, false, 1, 1234},  {5, true, 1, 1234},
        {4, false, 1, 1234},    {-1, false, 1, 1234},    {256, true, 1, 1234},
    };
    for (const Case& c : cases) {
        const bool tens = c.tens;
        TensRuleProvider() = [tens] { return tens; };
        EXPECT_DOUBLE_EQ(GetDecimalDivisor(c.code), c.divisor) << c.code << " tens " << c.tens;
        EXPECT_DOUBLE_EQ(ScaleByDecimalCode(1234, c.code), c.scaled) << c.code << " tens " << c.tens;
        // The callers compute physical = raw / divisor; both routes must meet.
        EXPECT_DOUBLE_EQ(ScaleByDecimalCode(-321, c.code), -321 / GetDecimalDivisor(c.code)) << c.code;
    }
    // Whole tens stay whole: 7 and 255 multiply rather than divide by 0.1.
    EXPECT_EQ(ScaleByDecimalCode(3, 7), 30.0);
}

TEST(DecimalFormat, GetDecimalFactor) {
    EXPECT_DOUBLE_EQ(GetDecimalFactor(10), 0.1);
    EXPECT_DOUBLE_EQ(GetDecimalFactor(100), 0.01);
    EXPECT_DOUBLE_EQ(GetDecimalFactor(1000), 0.001);
    EXPECT_DOUBLE_EQ(GetDecimalFactor(10000), 0.0001);
    for (int other : {0, 1, 5, -10, 100000})
        EXPECT_EQ(GetDecimalFactor(other), 1.0) << other;
}

TEST_F(TensRule, IsAskedAnewAtEveryCallByAllThreeRoutines) {
    int calls = 0;
    bool tens = false;
    TensRuleProvider() = [&] {
        ++calls;
        return tens;
    };
    EXPECT_EQ(FormatByDecimalPoint(12, 255, "."), "12");
    EXPECT_EQ(GetDecimalDivisor(255), 1.0);
    EXPECT_EQ(ScaleByDecimalCode(12, 255), 12.0);
    tens = true; // e.g. the catalogue changed between two calls
    EXPECT_EQ(FormatByDecimalPoint(12, 255, "."), "120");
    EXPECT_EQ(GetDecimalDivisor(255), 0.1);
    EXPECT_EQ(ScaleByDecimalCode(12, 255), 120.0);
    EXPECT_EQ(calls, 6);

    TensRuleProvider() = nullptr; // no provider: units
    EXPECT_EQ(FormatByDecimalPoint(12, 255, "."), "12");
}

TEST_F(TensRule, CpuWithSlotsBelowFirmware1034MeansTens) {
    // The provider a catalogue would install, built on the version comparison here.
    struct Case {
        int moduleType;
        QString firmware;
        QString expected;
    } cases[] = {
        {240, "10.3.3", "12340"}, {240, "10.3.4", "1234"}, {224, "9.9.9", "12340"},
        {254, "10.4.0", "1234"},  {27, "10.3.3", "1234"},  {255, "1.0.0", "1234"},
    };
    for (const Case& c : cases) {
        TensRuleProvider() = [&c] {
            const bool hasSlots = modulekind::isCpuWithSlots(std::uint8_t(c.moduleType));
            return hasSlots && !IsVersionAtLeast(c.firmware, "10.3.4").value_or(true);
        };
        EXPECT_EQ(FormatByDecimalPoint(1234, 255, "."), c.expected)
            << c.moduleType << " " << c.firmware.toStdString();
    }
}

TEST(Versions, CompareByTheWeightedSumOfTheirParts) {
    struct Case {
        QString version, minimum;
        std::optional<bool> expected;
    } cases[] = {
        {"10.3.4", "10.3.4", true},
        {"10.3.5", "10.3.4", true},
        {"10.3.3", "10.3.4", false},
        {"11.0.0", "10.3.4", true},
        {"10.3", "10.3.4", false},   // 103
        {"9.12.0", "10.3.4", false}, // 1020
        {"10.2.15", "10.3.4", true}, // 1035: parts of ten or more carry
        {"103", "10.3", true},       // both count 103
        {"", "0.0.0", true},         // an empty text counts 0
        {"", "0.0.1", false},
        {"1", "", true},
        {" 10 . 3 . 4 ", "10.3.4", true},
        // Parts that are no whole numbers cannot be compared.
        {"10..4", "10.3.4", std::nullopt},
        {"10.3.", "10.3.4", std::nullopt},
        {"10.3.x", "10.3.4", std::nullopt},
        {"10.3.4", "a", std::nullopt},
        {"10.3.4", "10.3.4b", std::nullopt},
        {"10.3.4.5", "10,3", std::nullopt},
        {"99999999999999999999999.0", "1.0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionAtLeast(c.version, c.minimum), c.expected)
            << c.version.toStdString() << " vs " << c.minimum.toStdString();

    // So many parts that the weights overflow: no crash, no comparison.
    QStringList many(400, QStringLiteral("1"));
    EXPECT_FALSE(IsVersionAtLeast(many.join(u'.'), "1.0"));
}

TEST(Durations, ToSecondsCorrectsItsArgumentsAndSumsThem) {
    struct Case {
        QVariant h, m, s, d;
        std::optional<qint32> expected;
        QVariant hAfter, mAfter, sAfter, dAfter;
    } cases[] = {
        {1, 2, 3, 0, 3723, 1, 2, 3, 0},
        {"1", "2", "3", "0", 3723, "1", "2", "3", "0"}, // numeric texts stay as they are
        {"x", 70, 5, "", 359945, 99, 59, 5, 0},
        {0, 0, 10, 1, 86410, 0, 0, 10, 1},
        {99.9, 59, 59, 0, 5, 99.9, 59, 59, 0},   // beyond 99:59:59 without days
        {100, 60, 60, 0, 359999, 99, 59, 59, 0}, // exactly 99:59:59 is still a time
        {99, 59, 59, 1, 446399, 99, 59, 59, 1},  // with days there is no such limit
        {-1, -5, 10, 0, 10, -1, -5, 10, 0},      // negative hours and minutes count 0
        {1, 0, 0, -2, 3600, 1, 0, 0, -2},        // so do negative days
        {0, 0.5, 0, 0, 30, 0, 0.5, 0, 0},
        {0, 0, 2.5, 0, 2, 0, 0, 2.5, 0}, // the total rounds half to even
        {0, 0, 3.5, 0, 4, 0, 0, 3.5, 0},
        {QVariant(), QVariant(), QVariant(), QVariant(), 359999, 99, 59, 59, 0},
        {kNaN, kInf, -kInf, kNaN, 359999, 99, 59, 59, 0},
        {true, 0, 0, 0, 356400, 99, 0, 0, 0}, // a flag is no number
        // Totals beyond 32 bits are refused rather than wrapped.
        {0, 0, 0, 1e12, std::nullopt, 0, 0, 0, 1e12},
        {0, 0, 0, 1e300, std::nullopt, 0, 0, 0, 1e300},
        {0, 0, -1e12, 0, std::nullopt, 0, 0, -1e12, 0},
    };
    for (Case& c : cases) {
        const std::string what =
            show(c.h) + " h, " + show(c.m) + " min, " + show(c.s) + " s, " + show(c.d) + " d";
        EXPECT_EQ(ToSeconds(c.h, c.m, c.s, c.d), c.expected) << what;
        EXPECT_EQ(c.h, c.hAfter) << what;
        EXPECT_EQ(c.m, c.mAfter) << what;
        EXPECT_EQ(c.s, c.sAfter) << what;
        EXPECT_EQ(c.d, c.dAfter) << what;
    }
}

TEST(Durations, FormatSecondsSplitsOffDaysHoursAndMinutes) {
    struct Case {
        qint64 seconds;
        bool showDays;
        QString expected;
        qint64 left;
    } cases[] = {
        {90061, true, "1, 01:01:01", 1},
        {90061, false, "01:01:01", 1}, // days taken out but not shown
        {2 * 86400 + 3 * 3600 + 4 * 60 + 5, true, "2, 03:04:05", 5},
        {3723, true, "01:02:03", 3},
        {86400, true, "1, 00:00:00", 0},
        {86399, true, "23:59:59", 59},
        {3600, false, "01:00:00", 0},
        {60, false, "00:01:00", 0},
        {59, true, "00:00:59", 59},
        {0, true, "00:00:00", 0},
        {-5, true, "00:00:00", -5},
        {-90061, true, "00:00:00", -90061},
        {100 * 86400 + 7, true, "100, 00:00:07", 7},
        {std::numeric_limits<qint64>::max(), false, "15:30:07", 7},
    };
    for (const Case& c : cases) {
        qint64 s = c.seconds;
        EXPECT_EQ(FormatSeconds(s, c.showDays), c.expected) << c.seconds;
        EXPECT_EQ(s, c.left) << c.seconds;
    }
}

} // namespace
