// The sensor-type dialogs: their choices by opener and channel, the check of a typed range, and
// the temperature dialog opened by the multi-sensor window's switch.
#include "modules/common/SensorTypeRules.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace sensortype;

TEST(SensorTypeRules, TheTemperatureChoicesGiveTheOpenersCodes) {
    struct Case {
        Opener opener;
        int channel;
        int choice;
        int code;
    } cases[] = {{Opener::MultiSensor, 0, 0, 21}, {Opener::MultiSensor, 2, 0, 20},
                 {Opener::MultiSensor, 9, 0, 30}, {Opener::MultiSensor, 5, 0, 255},
                 {Opener::Cpu, 0, 0, 21},         {Opener::Cpu, 1, 0, 20},
                 {Opener::Cpu, 2, 0, 255},        {Opener::Cpu, 0, 1, 24},
                 {Opener::MultiSensor, 0, 2, 25}, {Opener::MultiSensor, 0, 3, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(TemperatureCode(c.opener, c.channel, c.choice), c.code) << c.channel << ' ' << c.choice;
    EXPECT_EQ(TemperatureChoice(24), 1);
    EXPECT_EQ(TemperatureChoice(30), 0);
    EXPECT_EQ(TemperatureChoice(7), 3);
    EXPECT_FALSE(TemperatureChoiceOffered(Opener::Cpu, 1));
    EXPECT_TRUE(TemperatureChoiceOffered(Opener::MultiSensor, 1));
}

TEST(SensorTypeRules, ThePressureChoicesByChannel) {
    EXPECT_EQ(PressureChoice(18), 0) << "an hPa channel still opens on choice 0";
    EXPECT_EQ(PressureChoice(133), 1);
    EXPECT_EQ(PressureChoice(5), 3);
    EXPECT_EQ(PressureUnit(0), 7);
    EXPECT_EQ(PressureUnit(4), 6);
    EXPECT_EQ(PressureCode(4), 18);
    // Offered choices 0..4 by channel: the CPU's flow channel 6 takes "T1" (code 22), its
    // differential-pressure channel 8 and the multi-sensor module's channel 3 do not.
    const struct {
        int channel;
        std::array<bool, PressureChoiceCount> offered;
    } channels[] = {
        {6, {false, true, true, true, false}},
        {8, {true, false, false, true, true}},
        {3, {true, true, false, true, true}},
    };
    for (const auto& c : channels)
        for (int choice = 0; choice < PressureChoiceCount; ++choice)
            EXPECT_EQ(PressureChoiceOffered(c.channel, choice), c.offered[std::size_t(choice)])
                << "channel " << c.channel << " choice " << choice;
    EXPECT_EQ(PressureCode(2), 22);
    EXPECT_EQ(PressureChoice(22), 2);
}

TEST(SensorTypeRules, ATypedRangeFitsOffset16AfterItsScale) {
    struct Case {
        const char* min;
        const char* max;
        double scale;
        std::variant<Range, RangeError> expected;
    } cases[] = {
        {"-10.0", "1200.0", 10, Range{-100, 12000}},
        {"-32768", "32767", 1, Range{-32768, 32767}},
        {"0", "32768", 1, RangeError::OutOfRange},   // one beyond the largest
        {"-32769", "0", 1, RangeError::OutOfRange},  // any minimum used to pass
        {"0", "3276.8", 10, RangeError::OutOfRange}, // beyond after the scale
        {"500", "100", 1, RangeError::MaxBelowMin},
        {"abc", "100", 1, RangeError::NotANumber},
        {"0", "100", std::nan(""), RangeError::NotANumber}, // decimals not read
        {"0.25", "0.35", 10, Range{2, 4}},                  // half to even
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedRange(c.min, c.max, c.scale), c.expected) << c.min << ' ' << c.max;
}

} // namespace
