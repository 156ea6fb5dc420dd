// The temperature module's device class: what the reload reads and how calibration scales.
#include "modules/slot/SlotModuleFixture.h"

#include "modules/slot/TemperatureDevice.h"

#include <QLocale>

namespace {

class TemperatureDevice : public SlotModuleFixture {
protected:
    void SetUp() override {
        SlotModuleFixture::SetUp();
        place(Kind::Temperature, 1);
    }
};

TEST_F(TemperatureDevice, ReloadReadsInTheWindowsOrder) {
    using namespace thermo;
    QList<int> steps;
    // The callback reports progress as the reload goes on; the collected steps are compared below
    // and are not consecutive.
    const Readout r = ReadSettings([&](int step) { steps << step; });
    QList<int> expected;
    // Reads two cells per channel before moving to the next channel, unlike the later passes,
    // which take one.
    for (int ch = 0; ch < 10; ++ch)
        expected << 258 + 16 * ch << 264 + 16 * ch;
    for (int ch = 0; ch < 10; ++ch)
        expected << 268 + 16 * ch;
    for (int ch = 0; ch < 10; ++ch)
        expected << 1400 + 4 * ch;
    expected << 3;
    EXPECT_EQ(cellsRead(), expected);
    EXPECT_EQ(steps, (QList<int>{1, 2, 4, 7, 9}));
    EXPECT_EQ(VersionText(r.identity), "Module software version: 2.1");
    // The expected text uses the system's decimal sign, so it holds under any locale. Channel 5
    // keeps tenths, while channel 1 shows its number unscaled.
    EXPECT_EQ(ReferenceText(5, *r.references[5]),
              QStringLiteral("100%1%2").arg(QLocale::system().decimalPoint(), "0"));
    EXPECT_EQ(ReferenceText(1, *r.references[1]), "4100");
    EXPECT_EQ(r.zeroSignals[3], 30);
    EXPECT_EQ(r.averagingTimes[9], 5);
}

TEST_F(TemperatureDevice, ThermocouplesCalibrateRawTheOthersInTenths) {
    using namespace thermo;
    EXPECT_EQ(Calibrate(1, 4100), Outcome::Done);
    EXPECT_EQ(Calibrate(5, 123.4), Outcome::Done);
    EXPECT_EQ(Calibrate(9, 5), Outcome::Done);
    // 3277 in tenths is 32770, just above the signed 16-bit limit of 32767, so nothing is sent.
    // Channel 1 accepts 4100 because it is not multiplied.
    EXPECT_EQ(Calibrate(4, 3277), Outcome::Refused);
    EXPECT_EQ(frames(), (QList<QByteArray>{channelCommand(6, 1, 4100), channelCommand(6, 5, 1234),
                                           channelCommand(6, 9, 50)}));
    EXPECT_TRUE(Zero(2, false));
    // Unlike the multi-sensor module, zero goes through the same value conversion as a
    // calibration.
    EXPECT_EQ(frames().last(), channelCommand(5, 2, 0));
    EXPECT_EQ(ChannelLabel(0), "THC0");
    // The numbering restarts with the sensor kind, so channel 7 is PTC3 and not PTC7.
    EXPECT_EQ(ChannelLabel(7), "PTC3");
    EXPECT_EQ(ChannelLabel(8), "---");
}

} // namespace
