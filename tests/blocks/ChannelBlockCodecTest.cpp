/*
 * Checks how the bytes of channel cells and live answers become numbers, how results become
 * display text and how calibration references become values to send. Signed fields are stored low
 * byte first with an offset: 32768 is subtracted from 16-bit fields and 8388608 from 24-bit ones.
 * The decoders of live answers also take the slot, since it decides where the data start. Result
 * texts and one-point calibration values depend on the global TensRuleProvider, which the tests
 * set case by case and the fixture clears.
 */
#include "blocks/ChannelBlockCodec.h"
#include "core/Encodings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using namespace channelblock;

TEST(ChannelBlockCodec, OffsetFieldsDecodeTheirStoredForm) {
    struct Case {
        CellData cell;
        int offset16;
        int offset24;
    } cases[] = {
        {{0, 0, 0, 0}, -32768, -8388608}, // all-zero bytes: the most negative value, not "no value"
        {{0, 128, 0, 0}, 0, -8355840},
        {{0, 0, 128, 0}, -32768, 0},
        {{255, 255, 255, 0}, 32767, 8388607},
        {{0x7D, 0x80, 0x80, 7}, 125, 32893}, // the fourth byte is a flag, not part of the value
    };
    // The last case reads the same bytes both ways: 0x807D = 32893 less 32768 is 125, and 0x80807D
    // = 8421501 less 8388608 is 32893.
    for (const Case& c : cases) {
        EXPECT_EQ(decodeReference(c.cell), c.offset16);
        EXPECT_EQ(decodeSignalField(c.cell), c.offset24);
    }
}

TEST(ChannelBlockCodec, DescriptorRangeAndAveragingCells) {
    // Type 255 means the channel is off, whatever the other bytes say. The last byte holds the
    // decimals.
    const ChannelDescriptor off = decodeDescriptor({255, 1, 0, 2});
    EXPECT_FALSE(off.on());
    const ChannelDescriptor co = decodeDescriptor({9, 0, 0, 1});
    EXPECT_TRUE(co.on());
    EXPECT_EQ(co.type, 9);
    EXPECT_EQ(co.unit, 0);
    EXPECT_EQ(co.decimals, 1);

    // Both limits are offset fields: 0x8000 - 32768 = 0 and 0xA710 - 32768 = 42768 - 32768 =
    // 10000.
    const ChannelRange range = decodeRange({0x00, 0x80, 0x10, 0xA7}); // 0 .. 10000
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 10000);
    EXPECT_EQ(decodeAveraging({30, 5, 0, 0}).seconds, 30);
    EXPECT_EQ(decodeAveraging({30, 5, 0, 0}).rounder, 5);
}

TEST(ChannelBlockCodec, CellsOfTheBlockAndTheSlotZeroSignal) {
    // Channels lie 16 cells apart from 256 on, so channel 9 starts at 256 + 144 = 400. ZeroSignal
    // is 9 cells into the channel (256 + 32 + 9) and Averaging 12 (256 + 16 + 12).
    EXPECT_EQ(cellOf(0, Descriptor), 256);
    EXPECT_EQ(cellOf(9, Descriptor), 400);
    EXPECT_EQ(cellOf(2, ZeroSignal), 297);
    EXPECT_EQ(cellOf(1, Averaging), 284);
    EXPECT_EQ(slotZeroSignalCell(3), 1412);
}

// Data start at answer byte 2 from the main unit and at byte 1 from a slot module.
TEST(ChannelBlockCodec, LiveAnswersAreReadFromTheDataStartOfTheirSource) {
    struct Case {
        int slot;
        AnswerBytes answer;
        int microvolts;
        int digits;
    } signalCases[] = {
        {0, {1, 0, 0x40, 0x42, 0x8F, 0x00, 0x81, 0}, 1000000, 256},
        {2, {1, 0x40, 0x42, 0x8F, 0x00, 0x81, 0, 0}, 1000000, 256},
    };
    for (const Case& c : signalCases) {
        // 0x8F4240 = 9388608 less 8388608 gives 1000000 microvolts; the next two bytes, 0x8100 =
        // 33024 less 32768, give 256 digits.
        const LiveSignal s = decodeLiveSignal(c.answer, c.slot);
        EXPECT_EQ(s.microvolts, c.microvolts) << c.slot;
        EXPECT_EQ(s.digits, c.digits) << c.slot;
    }

    const LiveResult main = decodeLiveResult({2, 0, 0xD2, 0x84, 0x2C, 0x01, 0, 0}, 0);
    ASSERT_TRUE(main.value.has_value());
    EXPECT_EQ(*main.value, 1234);
    // The value carries the offset, 0x84D2 = 34002 less 32768 = 1234, but the auxiliary number
    // does not: 0x012C is 300 as it stands.
    EXPECT_EQ(main.auxiliary, 300);
    const LiveResult slot = decodeLiveResult({2, 0xD2, 0x84, 0x2C, 0x01, 0, 0, 0}, 1);
    EXPECT_EQ(slot.value, 1234);
    EXPECT_EQ(slot.auxiliary, 300);

    // An IR gas channel's normalised signal follows the result: Offset24, three zero bytes no value.
    struct NormalisedCase {
        AnswerBytes answer;
        std::optional<int> normalised;
    } normalisedCases[] = {
        {{2, 0xD2, 0x84, 0x40, 0x42, 0x8F, 0, 0}, 1000000},
        {{2, 0xD2, 0x84, 0x00, 0x00, 0x80, 0, 0}, 0},
        {{2, 0xD2, 0x84, 0x01, 0x00, 0x00, 0, 0}, -8388607},
        {{2, 0xD2, 0x84, 0x00, 0x00, 0x00, 9, 9}, std::nullopt},
    };
    // The bytes after the value are read in two ways, as a two-byte auxiliary number and as this
    // three-byte signal. A stored 1 is therefore -8388607, and just the stored 0 means no value;
    // the trailing 9s do not count.
    for (const NormalisedCase& c : normalisedCases)
        EXPECT_EQ(decodeLiveResult(c.answer, 1).normalised, c.normalised) << int(c.answer[5]);

    EXPECT_EQ(decodeSlotZeroSignal({17, 0x40, 0x42, 0x8F, 0, 0, 0, 0}, 1), 1000000);
    EXPECT_EQ(decodeSlotZeroSignal({17, 0, 0x40, 0x42, 0x8F, 0, 0, 0}, 0), 1000000);
}

class TensRuleCodec : public ::testing::Test {
protected:
    // The provider is global and outlives the test, so a rule left in place would change the
    // results of later tests.
    void TearDown() override { modMain::TensRuleProvider() = nullptr; }
};

TEST_F(TensRuleCodec, TwoZeroBytesAreNoValueAndEveryOtherValueFollowsTheDecimalCode) {
    // The 5 belongs to the auxiliary number and does not make the value present.
    const LiveResult none = decodeLiveResult({2, 0, 0, 0, 5, 0, 0, 0}, 0);
    EXPECT_FALSE(none.value.has_value());
    EXPECT_EQ(resultText(none, 1, "."), "---");
    // Only both bytes 0 mean no value: a low byte of 1 is -32767.
    EXPECT_EQ(resultText(decodeLiveResult({2, 0, 1, 0, 0, 0, 0, 0}, 0), 0, "."), "-32767");

    const LiveResult value = decodeLiveResult({2, 0xD2, 0x84, 0, 0, 0, 0, 0}, 1);
    struct Case {
        int code;
        bool tens;
        const char* text;
    } cases[] = {{0, false, "1234"},   {1, false, "123.4"}, {2, false, "12.34"},
                 {3, false, "1.234"},  {7, false, "12340"}, {255, false, "1234"},
                 {255, true, "12340"}, {4, false, "1234"},  {1, true, "123.4"}};
    // Codes 1 to 3 shift the point left and 7 multiplies by ten. Code 255 multiplies by ten just
    // when the rule applies; code 4 leaves 1234 unchanged, and code 1 ignores the rule.
    for (const Case& c : cases) {
        modMain::TensRuleProvider() = [tens = c.tens] { return tens; };
        EXPECT_EQ(resultText(value, c.code, "."), QString::fromLatin1(c.text)) << c.code << " " << c.tens;
    }
}

TEST(ChannelBlockCodec, SignalsAreGroupedInThousands) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"},          {999, "999"},           {1000, "1 000"},
                 {-1000, "-1 000"}, {1234567, "1 234 567"}, {-8388608, "-8 388 608"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatSignal(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(TensRuleCodec, CalibrationValuesAreScaledAndRefusedWhenTheyCannotTravel) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double reference;
        int code;
        bool tens;
        std::optional<double> value;
    } cases[] = {
        {12.5, 1, false, 125},  {1.5, 3, false, 1500},      {50, 7, false, 5},        {50, 255, true, 5},
        {50, 255, false, 50},   {-32768, 0, false, -32768}, {32767, 0, false, 32767}, {32768, 0, false, {}},
        {-32769, 0, false, {}}, {4000, 1, false, {}},       {nan, 0, false, {}},      {inf, 2, false, {}},
    };
    for (const Case& c : cases) {
        modMain::TensRuleProvider() = [tens = c.tens] { return tens; };
        // This is the display scaling reversed: code 3 turns 1.5 into 1500 and code 7 turns 50
        // into 5. The scaled value must fit -32768 to 32767, so 4000 with code 1 is refused as
        // 40000.
        const auto value = onePointCalibrationValue(c.reference, c.code);
        if (c.value) {
            ASSERT_TRUE(value.has_value()) << c.reference << " code " << c.code;
            EXPECT_DOUBLE_EQ(*value, *c.value);
        } else {
            EXPECT_FALSE(value.has_value()) << c.reference << " code " << c.code;
        }
    }
    // Two-point values are multiplied by ten without a decimal code, so 3300 is refused as 33000.
    EXPECT_EQ(twoPointCalibrationValue(20.5), 205);
    EXPECT_EQ(twoPointCalibrationValue(-3276.8), -32768);
    EXPECT_FALSE(twoPointCalibrationValue(3300).has_value());
    EXPECT_FALSE(twoPointCalibrationValue(nan).has_value());
}

} // namespace
