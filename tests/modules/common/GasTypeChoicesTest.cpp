// The gas-type dialogs' choices and the scale of their boxes per decimal option.
#include "modules/common/GasTypeChoices.h"

#include <gtest/gtest.h>

namespace {

using namespace gastype;

TEST(GasTypeChoices, TheBoxesShowAndTakeStoredValuesInTheDecimalOption) {
    struct Case {
        std::optional<int> option;
        double stored;
        const char* shown;
        const char* typed;
        std::optional<int> zeroShift; // the typed zero shift as stored, nullopt outside 0..255
        int maximum;                  // the typed maximum as stored
    } cases[] = {
        {0, 25, "250", "250", 25, 25},               // "-1": ten times the value
        {std::nullopt, 25, "250", "2550", 255, 255}, // no option: as "-1"
        {1, 4, "4", "256", std::nullopt, 256},
        {2, 1000, "100.0", "250.0", std::nullopt, 2500},
        {2, 4, "0.4", "0.4", 4, 4},                      // an unchanged save keeps the zero shift
        {3, 1234, "12.34", "0.025", 2, 2},               // 2.5 rounds half to even
        {4, 32767, "32.767", "40", std::nullopt, 32767}, // 40000 is saved as the largest
        {1, 0, "0", "-5", std::nullopt, 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayText(c.stored, c.option), c.shown) << c.typed;
        const auto shift = ZeroShiftByte(c.typed, c.option);
        EXPECT_EQ(shift ? std::optional<int>(*shift) : std::nullopt, c.zeroShift) << c.typed;
        EXPECT_EQ(Maximum(c.typed, c.option), c.maximum) << c.typed;
    }
    EXPECT_EQ(DisplayText(std::nullopt, 1), "---");
    EXPECT_FALSE(ZeroShiftByte("abc", 1));
    EXPECT_FALSE(Maximum("abc", 1));
}

TEST(GasTypeChoices, CodesOfTheChoices) {
    EXPECT_EQ(GasCode(0), 9);
    EXPECT_EQ(GasCode(8), 17);
    EXPECT_EQ(GasCode(NoGasOption), 255);
    EXPECT_EQ(GasOption(255, false), NoGasOption);
    EXPECT_EQ(GasOption(18, false), std::nullopt);
    EXPECT_EQ(GasOption(18, true), NoGasOption);
    EXPECT_EQ(DecimalCode(0), 255);
    EXPECT_EQ(DecimalCode(3), 2);
    EXPECT_EQ(DecimalCode(std::nullopt), 0);
    EXPECT_EQ(DecimalOption(255), 0);
    EXPECT_EQ(DecimalOption(4), std::nullopt);
}

TEST(GasTypeChoices, TheCpuZeroShiftByteByOpenerTypeAndChannel) {
    struct Case {
        const char* opener;
        int type;
        int channel;
        std::optional<int> byte;
    } cases[] = {{"frmOrvixCPU_3", 230, 2, 0},
                 {"frmOrvixCPU_3", 230, 3, 1},
                 {"frmOrvixCPU_3", 230, 4, std::nullopt},
                 {"frmOrvixCPU_3", 152, 4, std::nullopt}, // cell 60 holds the O2 calibration there
                 {"frmOrvixCPU", 240, 0, 0},
                 {"frmOrvixCPU", 240, 2, 1},
                 {"frmOrvixCPU", 240, 3, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(CpuZeroShiftByte(c.opener, std::uint8_t(c.type), c.channel), c.byte)
            << c.opener << ' ' << c.channel;
}

} // namespace
