// The plain rules of the NTC calibration: the channel by module type, the reference a
// calibration may send, and one live reading of each IR kind's temperature channels from the
// simulator, whose result answer carries the resistance in data bytes 2..3.
#include "ir/compensation/NtcFixture.h"

#include "ir/compensation/NtcCalibration.h"

namespace {

// Runs through every possible type byte. Types 28 to 30 accept only 4 or 5 as the pressed channel
// and give no value for others. Elsewhere the pressed channel is ignored: type 27 gives 2, the
// rest 9.
TEST(NtcChannel, NtcChannelOnlyAsFourOrFiveOnTypes28To30TwoOnTheMiniAnalyserElseNine) {
    for (int type = 0; type < 256; ++type)
        for (const int pressed : {0, 1, 4, 5, 9}) {
            const auto channel = ntc::ChannelFor(std::uint8_t(type), pressed);
            if (type >= 28 && type <= 30) {
                if (pressed == 4 || pressed == 5)
                    EXPECT_EQ(channel, pressed) << type;
                else
                    EXPECT_FALSE(channel) << type << " " << pressed << ": the IR channel is refused";
            } else {
                EXPECT_EQ(channel, type == 27 ? 2 : 9) << type;
            }
        }
}

TEST(NtcReference, ANumberRoundedHalfToEvenWithinTheCommandsRange) {
    const struct {
        const char* text;
        std::optional<int> sent;
    } cases[] = {
        {"2700", 2700},          {"2 700", 2700},           {"2700.5", 2700},
        {"2701.5", 2702},        {"-32768", -32768},        {"32767", 32767},
        {"32767.4", 32767},      {"32767.5", std::nullopt}, {"-32768.6", std::nullopt},
        {"40000", std::nullopt}, {"", std::nullopt},        {"---", std::nullopt},
        {"12abc", std::nullopt}, {"1e9", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ntc::ReferenceToSend(QString::fromLatin1(c.text)), c.sent) << c.text;
    // The system locale's decimal separator is accepted as well, whichever it is.
    EXPECT_EQ(ntc::ReferenceToSend(QStringLiteral("2650") + QLocale::system().decimalPoint() + "75"), 2651);
}

// Toggling asks only whether the code is 0, so 2 and 255 go to 0 and not to 1. The caption asks
// only whether it is 1. A type that could not be read shows dashes.
TEST(NtcType, ZeroBecomesPt1000AndAnyOtherCodeNtc640) {
    const struct {
        std::uint8_t kept;
        std::uint8_t toggled;
        const char* shown;
    } cases[] = {{0, 1, "NTC640"}, {1, 0, "PT1000"}, {2, 0, "NTC640"}, {255, 0, "NTC640"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ntc::ToggledType(c.kept), c.toggled) << int(c.kept);
        EXPECT_EQ(ntc::TypeCaption(c.kept), QString::fromLatin1(c.shown)) << int(c.kept);
    }
    EXPECT_EQ(ntc::TypeCaption(std::nullopt), "---");
}

using NtcLive = NtcFixture;

TEST_F(NtcLive, EachKindsTemperatureChannelsAnswerSignalTemperatureAndResistance) {
    const struct {
        int kind; // 0 slot, 1 stand-alone, 2 newer
        std::uint8_t type;
        int channel;
        int signal;
        int hundredths;
        int ohm;
    } cases[] = {
        {0, 19, 9, 512000, 2350, 2861},  {1, 25, 9, 512000, 2350, 2861},  {1, 27, 2, 512000, 2350, 2861},
        {1, 28, 4, 1870000, 2500, 3010}, {1, 30, 5, 1810000, 2650, 2890}, {2, 21, 2, 512000, 2350, 2861},
        {2, 21, 3, 600000, 2410, 2790},
    };
    // The type column takes effect only for the stand-alone kind; the slot and newer modules get
    // theirs from the fixture.
    for (const auto& c : cases) {
        if (c.kind == 0)
            slotModule();
        else if (c.kind == 1)
            standAlone(c.type);
        else
            newerModule();
        const ntc::LiveReading r = ntc::ReadLive(c.channel);
        // Fatal, because the result is dereferenced below.
        ASSERT_TRUE(r.result) << int(c.type);
        EXPECT_EQ(r.signal, c.signal) << int(c.type);
        EXPECT_EQ(r.result->value, c.hundredths) << int(c.type);
        EXPECT_EQ(r.result->auxiliary, c.ohm) << int(c.type);
        // One live reading is two frames in this order, signal (1) and then result (2), both for
        // the same channel. They are compared before the calibration is read, which may send more.
        EXPECT_EQ(frames(), (QList<QByteArray>{frame({1, 0, c.channel, 0, 0, 0, 0, 0}),
                                               frame({2, 0, c.channel, 0, 0, 0, 0, 0})}));
        const ntc::Calibration kept = ntc::ReadCalibration(c.channel);
        EXPECT_EQ(kept.reference, 2650) << int(c.type);
        EXPECT_EQ(kept.signal, 531200) << int(c.type);
    }
}

TEST_F(NtcLive, ASilentSignalLeavesTheResultUnread) {
    slotModule();
    // Silent from the first frame on. The signal request goes unanswered, so the reading gives up
    // there and the result request is not sent.
    module().silentAfterFrames = 0;
    const ntc::LiveReading r = ntc::ReadLive(9);
    EXPECT_FALSE(r.signal);
    EXPECT_FALSE(r.result);
    EXPECT_TRUE(framesOf(2).isEmpty());
}

} // namespace
