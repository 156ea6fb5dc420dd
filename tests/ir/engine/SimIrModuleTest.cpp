/*
 * Sends real link commands to the simulated IR module and decodes the raw answer bytes, so the
 * simulator, the command layer and the block codec are checked together. Most tests set the gas or
 * some cells first, then issue a read and compare numbers. The answer sits in the shared link
 * state, so it has to be decoded before the next command is sent. The last test installs a
 * stand-alone unit on a bare module and looks at its cells without any link.
 */
#include "ir/engine/IrDeviceFixture.h"

#include "blocks/ChannelBlockCodec.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"

namespace {

// The simulated two-channel IR module as the window's live reading sees it.
class SimIrModule : public IrDeviceFixture {
protected:
    // The EXPECT does not stop the helper: after a lost answer it still decodes what the link
    // state holds, so look at the NoAnswer failure before the number.
    channelblock::LiveSignal signal(std::uint8_t channel) {
        modRozkazy::ReadChannelSignal(channel);
        EXPECT_FALSE(linkState().NoAnswer);
        return channelblock::decodeLiveSignal(linkState().Answer, 1);
    }
    // Concentration (Offset16) and normalised signal (Offset24) of channel 0.
    std::pair<int, int> result() {
        modRozkazy::ReadChannelResult(0);
        EXPECT_FALSE(linkState().NoAnswer);
        const auto& a = linkState().Answer;
        return {channelblock::decodeOffset16(a[1], a[2]), channelblock::decodeOffset24(a[3], a[4], a[5])};
    }
};

TEST_F(SimIrModule, LiveSignalsFollowTheTestGasAlongTheExampleCurve) {
    irModule->testGasPpm = 0;
    EXPECT_EQ(signal(0).microvolts, 127155);
    EXPECT_EQ(result(), std::pair(0, 127155));
    irModule->testGasPpm = 5000;
    EXPECT_EQ(signal(0).microvolts, 665643);
    EXPECT_EQ(signal(1).microvolts, 127155);
    EXPECT_EQ(result(), std::pair(5000, 665643));
    // The sum 452641 + 538192 is odd, so the added 1 rounds the half up to 495417. Turning that
    // signal back into ppm rounds once more, hence the tolerance of 1 on the concentration.
    irModule->testGasPpm = 2500; // half way between the points at 2000 and 3000 ppm
    EXPECT_EQ(signal(0).microvolts, (452641 + 538192 + 1) / 2);
    EXPECT_NEAR(result().first, 2500, 1);

    // Channel 9 is the temperature, so neither its signal nor its result moves with the test gas.
    EXPECT_EQ(signal(9).microvolts, sim::SimIrModule::TemperatureSignal);
    modRozkazy::ReadChannelResult(9);
    EXPECT_EQ(channelblock::decodeOffset16(linkState().Answer[1], linkState().Answer[2]), 2350);
}

TEST_F(SimIrModule, TheConcentrationComesFromItsOwnCharacteristicAndUnit) {
    irModule->testGasPpm = 5000;
    // A characteristic twice as steep reads half the concentration.
    for (int entry = 0; entry < 256; ++entry) {
        // The curve still starts at the zero-gas signal 127155 but climbs 4000 uV per entry. A
        // signal of 665643 then lies 538488 / 4000 = 134.6 entries up, and at 40 ppm per entry
        // that reads about 5385.
        const std::int32_t value = 127155 + entry * 4000;
        // Cells keep signed values with 8388608 added, low byte first, so a negative signal also
        // fits in three bytes.
        const auto v = std::uint32_t(value + 8388608);
        bus.module(1).setCell(std::uint16_t(768 + entry),
                              {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), 0});
    }
    EXPECT_NEAR(result().first, (665643 - 127155) / 4000.0 * 40, 1);
    // The same 5385 ppm is 0.538 %, which three decimals turn into the integer 538, a tenth of the
    // ppm figure.
    bus.module(1).setCell(256, {5, 0, 1, 3}); // %, three decimals
    EXPECT_NEAR(result().first, (665643 - 127155) / 4000.0 * 40 / 10, 1);
}

// Zeroing subtracts the reading of that moment from later ones: taken at 1000 ppm, it makes 3000
// ppm read 2000. Removing it brings the full 3000 back.
TEST_F(SimIrModule, ZeroingMakesThePresentReadingZeroUntilItIsRemoved) {
    irModule->testGasPpm = 1000;
    EXPECT_TRUE(device.ZeroChannel(0));
    EXPECT_EQ(result().first, 0);
    irModule->testGasPpm = 3000;
    EXPECT_EQ(result().first, 2000);
    EXPECT_TRUE(device.UsuwajZerowanie(0));
    EXPECT_EQ(result().first, 3000);
}

TEST_F(SimIrModule, OlderAndNewerFirmwareAnswerTheirVersion) {
    for (const auto& [firmware, major, minor] :
         {std::tuple(sim::IrFirmware::Older, 2, 7), std::tuple(sim::IrFirmware::Newer, 20, 1)}) {
        sim::SimIrModule::install(bus.module(1), firmware);
        modRozkazy::SendCommand(1, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 2);
        EXPECT_EQ(linkState().Answer[1], 19);
        EXPECT_EQ(linkState().Answer[2], major);
        EXPECT_EQ(linkState().Answer[3], minor);
    }
}

TEST_F(SimIrModule, FallsSilentAfterTheFramesAskedFor) {
    // The first two frames are answered and the third is not.
    bus.module(1).silentAfterFrames = 2;
    modRozkazy::ReadCell(14);
    modRozkazy::ReadCell(14);
    EXPECT_FALSE(linkState().NoAnswer);
    modRozkazy::ReadCell(14);
    EXPECT_TRUE(linkState().NoAnswer);
}

} // namespace

namespace {

TEST_F(SimIrModule, ASpanCalibrationMakesThePresentReadingTheGasSentInResultUnits) {
    bus.module(1).setCell(256, {5, 0, 0, 1}); // ppm, one decimal
    irModule->testGasPpm = 2000;
    EXPECT_EQ(result().first, 20000);
    modRozkazy::CalibrateChannel(0, 25000); // 2500.0 ppm
    ASSERT_FALSE(linkState().NoAnswer);
    // The gas value travels with 32768 added, low byte first: 25000 + 32768 = 57768 = 0xE1A8.
    EXPECT_EQ(framesOf(6).last(), bytes({6, 1, 0, 0xA8, 0xE1, 0, 0, 0}));
    EXPECT_EQ(result().first, 25000);
    irModule->testGasPpm = 1000;
    // The calibration raised 20000 to 25000, a factor of 1.25, and the factor holds at other gas
    // levels: 10000 becomes 12500.
    EXPECT_NEAR(result().first, 12500, 2);
}

TEST_F(SimIrModule, TheFactoryCharacteristicBowsAwayFromTheActiveOneBetweenItsEnds) {
    // At 40 ppm per entry, entry 250 is the 10000 ppm end of the range and entry 125 its middle,
    // where the two curves lie 3000 uV apart.
    for (const int entry : {0, 250})
        EXPECT_EQ(bus.module(1).cell(std::uint16_t(512 + entry)),
                  bus.module(1).cell(std::uint16_t(768 + entry)));
    EXPECT_EQ(cellValue(512 + 125) - cellValue(768 + 125), 3000);
}

TEST(SimStandAloneIr, IsTheMainUnitOfType27WithItsRangeDividerAndRoundersIn66To68) {
    sim::SimModule module;
    sim::SimIrModule::install(module, sim::IrFirmware::Newer, sim::IrModuleKind::StandAlone);
    EXPECT_EQ(module.type, 27);
    EXPECT_EQ(module.cell(66), (sim::Cell{40, 0, 0, 0}));
    EXPECT_EQ(module.cell(67), (sim::Cell{1, 0, 0, 0}));
    EXPECT_EQ(module.cell(68), (sim::Cell{1, 0, 1, 0}));
    // The 40 is in cell 66 for this kind, and cell 14 stays zero.
    EXPECT_EQ(module.cell(14), (sim::Cell{0, 0, 0, 0}));
}

} // namespace
