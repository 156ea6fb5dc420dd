/*
 * Checks how the channel block functions turn channel numbers and values into eight-byte frames,
 * and how cells and answers become values again. Each test prepares the simulated module, calls
 * the functions, then compares the frames sent, the cells and the returned values. Commands go to
 * the main unit unless selectSlot(2) comes first. A script may answer a frame itself: nullopt
 * leaves the frame to the simulated module, an empty array means that no answer comes.
 */
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleFixture.h"

#include "link/LinkState.h"

#include <limits>

namespace {

namespace dev = channelblock::device;

// The channel block of the main unit (slot 0) and of an electrochemical module in slot 2.
class ChannelBlockDevice : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        // A plain main unit: its live values stay where a test puts them.
        bus.module(0).ownCommands = nullptr;
        SimModule& elch = bus.module(2);
        elch.type = 33;
        // The channel commands only acknowledge: the module echoes them.
        bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
            // Command 20, which takes a zeroing back, is outside this range and goes on to the
            // simulated module.
            const int command = std::uint8_t(frame.at(0));
            if (command >= 5 && command <= 8)
                return frame;
            return std::nullopt;
        };
    }

    void selectSlot(std::uint8_t slot) {
        // ComputeDeviceAddress takes no argument, so the slot has to stand in the link state
        // before it runs.
        linkState().Slot = slot;
        modMain::ComputeDeviceAddress();
    }
};

// Channel 2 begins at cell 256 + 16 * 2 = 288, sent low byte first as 32, 1. The type goes out as
// a byte write, then a store, and only then comes the read that decides the result.
TEST_F(ChannelBlockDevice, TypeWriteStoresAndIsJudgedByTheReadBack) {
    selectSlot(2);
    bus.module(2).setCell(288, {9, 0, 0, 0});
    EXPECT_TRUE(dev::writeChannelType(2, 12));
    EXPECT_EQ(frames(),
              (QList<QByteArray>{bytes({16, 2, 32, 1, 0, 12, 0, 0}), bytes({0, 2, 0, 0, 0, 0, 0, 0}),
                                 bytes({17, 2, 32, 1, 0, 0, 0, 0})}));
    EXPECT_EQ(bus.module(2).cell(288)[0], 12);
    EXPECT_EQ(bus.module(2).storeCount, 1);
}

TEST_F(ChannelBlockDevice, TypeWriteFailsWhenTheModuleKeepsItsTypeOrTheReadBackIsLost) {
    selectSlot(2);
    bus.module(2).setCell(256, {9, 0, 0, 0});
    // The module acknowledges the byte write but keeps its type.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        // Answering here keeps the frame from the simulated module, so cell 256 still holds 9 when
        // it is read back, although 10 was asked for.
        if (frame.at(0) == 16)
            return frame;
        return std::nullopt;
    };
    EXPECT_FALSE(dev::writeChannelType(0, 10));

    // Switching off writes 255; a read-back that never comes (255 in every byte) is no proof.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        if (frame.at(0) == 17)
            return QByteArray();
        return std::nullopt;
    };
    EXPECT_FALSE(dev::writeChannelType(0, 255));
    // The module did take the 255; the false above is only about the lost read-back.
    EXPECT_EQ(bus.module(2).cell(256)[0], 255);
}

// Values travel as tenths plus 32768, low byte first. The one-point call is told its decimals, the
// two-point call takes one decimal by itself: 20.5 gives 205 + 32768 = 0x80CD, and -1 gives -10 +
// 32768 = 0x7FF6. Zeroing sends a plain 0, which is 0x8000.
TEST_F(ChannelBlockDevice, ChannelCommandsCarryTheirOffsetValues) {
    EXPECT_TRUE(dev::zero(1));
    EXPECT_TRUE(dev::removeZeroing(1));
    EXPECT_TRUE(dev::calibrateOnePoint(2, 12.5, 1));                            // 125 + 32768 = 0x807D
    EXPECT_TRUE(dev::calibrateTwoPoint(5, dev::CalibrationPoint::First, 20.5)); // 205
    EXPECT_TRUE(dev::calibrateTwoPoint(5, dev::CalibrationPoint::Second, -1));  // -10
    EXPECT_EQ(frames(), (QList<QByteArray>{
                            bytes({5, 0, 1, 0x00, 0x80, 0, 0, 0}),
                            bytes({20, 0, 1, 0, 0, 0, 0, 0}),
                            bytes({6, 0, 2, 0x7D, 0x80, 0, 0, 0}),
                            bytes({7, 0, 5, 0xCD, 0x80, 0, 0, 0}),
                            bytes({8, 0, 5, 0xF6, 0x7F, 0, 0, 0}),
                        }));
}

// Above 32767 the offset value no longer fits its two bytes: 4000 with one decimal would be 40000,
// and 3300 would be 33000. NaN has no whole number at all.
TEST_F(ChannelBlockDevice, ACalibrationThatCannotTravelIsNotSent) {
    EXPECT_FALSE(dev::calibrateOnePoint(2, 4000, 1));
    EXPECT_FALSE(dev::calibrateOnePoint(2, std::numeric_limits<double>::quiet_NaN(), 0));
    EXPECT_FALSE(dev::calibrateTwoPoint(1, dev::CalibrationPoint::First, 3300));
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(ChannelBlockDevice, FieldsOfTheBlockAreReadFromTheirCells) {
    SimModule& cpu = bus.module(0);
    cpu.setCell(272, {9, 1, 0, 1});
    // Two offset values, low byte first: 0x8000 is 0, and 0xA710 is 42768 - 32768 = 10000, the
    // maximum.
    cpu.setCell(273, {0x00, 0x80, 0x10, 0xA7});
    cpu.setCell(274, {0, 0, 0, 0});
    // Signals take three bytes with an offset of 8388608: 0x8F4240 is 9388608, so 1000000.
    cpu.setCell(277, {0x40, 0x42, 0x8F, 0});
    cpu.setCell(281, {0xC0, 0xBD, 0x70, 0}); // zero signal -1000000
    cpu.setCell(284, {30, 5, 0, 0});

    const auto descriptor = dev::readDescriptor(1);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->type, 9);
    EXPECT_EQ(descriptor->decimals, 1);
    EXPECT_EQ(dev::readRange(1)->maximum, 10000);
    // A reference whose bytes are 0 is the most negative value, not "no value".
    EXPECT_EQ(dev::readReference(1), -32768);
    EXPECT_EQ(dev::readSignalField(1, channelblock::SignalAtReference), 1000000);
    EXPECT_EQ(dev::readZeroSignal(1), -1000000);
    EXPECT_EQ(dev::readAveraging(1)->seconds, 30);
    EXPECT_EQ(framesOf(17).last(), bytes({17, 0, 28, 1, 0, 0, 0, 0}));
    // The fifth read is the one for the zero signal: 25 + 256 = 281.
    EXPECT_EQ(framesOf(17).at(4), bytes({17, 0, 25, 1, 0, 0, 0, 0}));
}

TEST_F(ChannelBlockDevice, SlotZeroSignalsLieAtTheirOwnCellInMemoryType1) {
    selectSlot(2);
    // Cell 1412 is 0x0584, hence 0x84, 0x05 in the frame; the 1 after it is the memory type.
    bus.module(2).setCell(1412, {0x40, 0x42, 0x8F, 0}, 1);
    EXPECT_EQ(dev::readZeroSignal(3), 1000000);
    EXPECT_EQ(frames(), QList<QByteArray>{bytes({17, 2, 0x84, 0x05, 1, 0, 0, 0})});
}

TEST_F(ChannelBlockDevice, LiveReadingOfMainUnitAndSlot) {
    bus.module(0).channels[4] = {1200000, 1500, 2095, 0};
    const auto main = dev::readLive(4);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->signal.microvolts, 1200000);
    EXPECT_EQ(main->signal.digits, 1500);
    EXPECT_EQ(channelblock::resultText(main->result, 2, "."), "20.95");

    selectSlot(2);
    bus.module(2).channels[0] = {-1500, 900, -32768, 0}; // result bytes 0, 0: no value
    const auto slot = dev::readLive(0);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->signal.microvolts, -1500);
    EXPECT_EQ(channelblock::resultText(slot->result, 0, "."), "---");
}

// With command 1 unanswered, the result command 2 must not follow, or a result could be shown
// without its signal.
TEST_F(ChannelBlockDevice, UnansweredReadsGiveNoValueAndStopTheLiveReading) {
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        if (frame.at(0) == 1 || frame.at(0) == 17)
            return QByteArray();
        return std::nullopt;
    };
    EXPECT_FALSE(dev::readLive(0));
    EXPECT_TRUE(framesOf(2).isEmpty());
    // 255 in every byte would read as a channel switched off; it is no reading at all.
    EXPECT_FALSE(dev::readDescriptor(0));
    EXPECT_FALSE(dev::readZeroSignal(0));
}

} // namespace
