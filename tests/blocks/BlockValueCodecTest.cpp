/*
 * Checks how a raw answer, the block's decimals and the tens rule together become the text of a
 * value.
 */
#include "blocks/BlockValueCodec.h"
#include "core/Encodings.h"

#include <gtest/gtest.h>

namespace {

class BlockValueText : public ::testing::Test {
protected:
    void TearDown() override { modMain::TensRuleProvider() = nullptr; }

    // The answer to command 11 for a value offset by 32768 and an error code.
    static std::array<std::uint8_t, 8> answer(int raw, int error = 0) {
        // The low byte goes first: 0x8000 + 1234 is 0x84D2, sent as 0xD2, 0x84.
        return {11, 0, std::uint8_t(raw & 0xFF), std::uint8_t(raw >> 8), std::uint8_t(error), 0, 0, 0};
    }
};

TEST_F(BlockValueText, ValuesFollowTheBlockDecimalsWithAPointAndErrorsShowTheirCode) {
    const struct Case {
        int raw;
        int error;
        int decimals;
        bool tens; // a CPU with slots below firmware 10.3.4
        const char* text;
    } cases[] = {
        {0x8000 + 1234, 0, 2, false, "12.34"},   {0x8000 + 42, 0, 7, false, "420"},
        {0x8000 + 42, 0, 255, false, "42"},      {0x8000 + 42, 0, 255, true, "420"},
        {0x8000 + 42, 0, 2, true, "0.42"},       {0x8000 + 5, 0, 1, false, "0.5"},
        {0x8000 - 1234, 0, 3, false, "-1.234"},  {0x8000 + 1234, 0, 0, false, "1234"},
        {0x8000 + 1234, 0, 5, false, "1234"},    {0, 0, 0, false, "-32768"},
        {0xFFFF, 0, 0, false, "32767"},          {0x8000 + 1234, 5, 2, false, "E-05"},
        {0x8000 + 1234, 123, 2, false, "E-123"}, {0x8000, 255, 0, false, "E-255"},
    };
    // An error code other than 0 replaces the value and is padded to two digits, so 5 reads E-05.
    // Decimals 7 multiplies by ten whatever the rule says, 255 only when the rule holds, and 5
    // adds no point. The rule leaves ordinary decimals alone: 42 with 2 stays 0.42.
    for (const Case& c : cases) {
        modMain::TensRuleProvider() = [tens = c.tens] { return tens; };
        EXPECT_EQ(blockvalue::Text(answer(c.raw, c.error), c.decimals), QString::fromLatin1(c.text))
            << c.raw << " " << c.error << " " << c.decimals << " " << c.tens;
    }
}

} // namespace
