// The simulated generation III CPU: its cells by variant, live values that move, the channel
// commands and their effect on the channel block, and the per-module faults.
#include "modules/base/ModuleFixture.h"

#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleCells.h"

namespace {

namespace dev = channelblock::device;

class SimCpuGen3 : public ModuleFixture {};

// Each pass loads another variant into the same module 0, so the checks also need every load to
// leave that variant's own cells behind. Types 230 and 144 have the O2 reference, 2095, on channel
// 4, and type 152 has it on channel 0.
TEST_F(SimCpuGen3, VariantsKeepTheirO2ChannelWhereTheirWindowLooks) {
    struct Case {
        int type;
        int o2Channel;
        std::uint8_t channel6Type;
        channelblock::CellData cell60;
    } cases[] = {
        {230, 4, 18, {3, 5, 0, 0}},
        {144, 4, 20, {0x2F, 0x88, 0x00, 0x80}},
        {152, 0, 20, {0x2F, 0x88, 0x00, 0x80}},
    };
    for (const Case& c : cases) {
        sim::loadCpuGen3(bus.module(0), std::uint8_t(c.type));
        EXPECT_EQ(dev::readDescriptor(c.o2Channel)->unit, 1) << c.type;
        EXPECT_EQ(dev::readReference(c.o2Channel), 2095) << c.type;
        EXPECT_EQ(dev::readDescriptor(6)->type, c.channel6Type) << c.type;
        EXPECT_EQ(modulecells::read(60), c.cell60) << c.type;
        EXPECT_EQ(dev::readReference(5, channelblock::ReferencePoint2), 10650) << c.type;
    }
}

// The signal goes up by 150 twice and then comes back by 150, and the result follows by 1 for each
// step: 1780000 gives 2095, 1780300 gives 2097.
TEST_F(SimCpuGen3, LiveValuesMoveFromOneReadingToTheNext) {
    QList<int> signalValues, results;
    for (int i = 0; i < 4; ++i) {
        const auto live = dev::readLive(4);
        // Ends the test on a failed reading, because the next lines dereference it.
        ASSERT_TRUE(live);
        signalValues << live->signal.microvolts;
        results << *live->result.value;
    }
    EXPECT_EQ(signalValues, (QList<int>{1780000, 1780150, 1780300, 1780150}));
    EXPECT_EQ(results, (QList<int>{2095, 2096, 2097, 2096}));
}

TEST_F(SimCpuGen3, ChannelCommandsAreEchoedAndChangeTheBlock) {
    // Zeroing and one-point calibration must both store exactly this signal, so the commands sent
    // between them must not move it on.
    const int signalNow = 1780000;
    dev::readLive(4); // the next reading's signal
    EXPECT_TRUE(dev::zero(4));
    EXPECT_EQ(dev::readZeroSignal(4), signalNow);
    EXPECT_TRUE(dev::removeZeroing(4));
    EXPECT_EQ(dev::readZeroSignal(4), 0);
    // With two decimals, 20.5 is stored as the whole number 2050. The two-point references below
    // are kept with one decimal, so 990 becomes 9900.
    EXPECT_TRUE(dev::calibrateOnePoint(4, 20.5, 2));
    EXPECT_EQ(dev::readReference(4), 2050);
    EXPECT_EQ(dev::readSignalField(4, channelblock::SignalAtReference), signalNow);
    EXPECT_TRUE(dev::calibrateTwoPoint(5, dev::CalibrationPoint::First, 990));
    EXPECT_TRUE(dev::calibrateTwoPoint(5, dev::CalibrationPoint::Second, 1010));
    EXPECT_EQ(dev::readReference(5, channelblock::ReferencePoint1), 9900);
    EXPECT_EQ(dev::readReference(5, channelblock::ReferencePoint2), 10100);
    EXPECT_EQ(dev::readSignalField(5, channelblock::SignalAtPoint2), 1560000);
    for (int command : {5, 6, 7, 8, 20})
        for (const QByteArray& frame : framesOf(command))
            EXPECT_EQ(frame.size(), 8);
}

// All three writes report success although the cells stay as they were. An acknowledgement
// therefore proves nothing about the value, and a caller has to read the cell back to know.
TEST_F(SimCpuGen3, AModuleThatKeepsItsOldValuesStillAcknowledges) {
    SimModule& cpu = bus.module(0);
    cpu.keepOldValues = true;
    EXPECT_TRUE(modulecells::writeByte(70, 0, 3));
    EXPECT_TRUE(modulecells::writeCell(60, {1, 2, 3, 4}));
    EXPECT_TRUE(dev::calibrateOnePoint(4, 20.5, 2));
    EXPECT_EQ(cpu.cell(70)[0], 1);
    EXPECT_EQ(cpu.cell(60), (sim::Cell{3, 5, 0, 0}));
    EXPECT_EQ(dev::readReference(4), 2095);
}

TEST_F(SimCpuGen3, AModuleFallsSilentAfterTheFramesItWasGiven) {
    SimModule& cpu = bus.module(0);
    cpu.silentAfterFrames = 2;
    EXPECT_TRUE(modulecells::read(3));
    EXPECT_TRUE(modulecells::read(3));
    EXPECT_FALSE(modulecells::read(3));
    EXPECT_EQ(frames().size(), 5); // two answered, then three tries unanswered
    // The other modules of the analyser still answer.
    bus.module(1).type = 33;
    // The silence belongs to module 0 alone. The device address is computed again after the slot
    // changes, so that the next read goes to module 1.
    linkState().Slot = 1;
    modMain::ComputeDeviceAddress();
    EXPECT_TRUE(modulecells::read(3));
}

} // namespace
