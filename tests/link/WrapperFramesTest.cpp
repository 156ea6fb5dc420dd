// The bytes each wrapper puts on the line, for the main unit, a slot and an RS485 device.
#include "LinkFixture.h"

#include "link/Commands.h"

#include <functional>

namespace {

// Checks the frames the command wrappers send, how often they try, which values they refuse and
// where the bytes of an answer end up. One table pairs wrapper calls with expected frames and is
// run once for each target address, with the address byte filled in just before comparing. The
// other tests use the simulated modules or a silent bus and look at the frame count and the link
// state.
struct WrapperCase {
    const char* name;
    std::function<void()> call;
    // The frame with the address byte left as 0xAA, filled in per address below.
    QByteArray frame;
};

QByteArray withAddress(QByteArray frame, int address) {
    // The frame is passed by value, so the table's row stays unchanged for the next target.
    frame[1] = char(address);
    return frame;
}

// Takes ints so that bytes above 127, such as 0x9C, can be listed without a cast for each.
QByteArray b(std::initializer_list<int> v) {
    QByteArray out;
    for (int x : v)
        out.append(char(x));
    return out;
}

} // namespace

class WrapperFrames : public LinkFixture {};

TEST_F(WrapperFrames, EveryWrapperSendsItsFrameToTheDeviceAddress) {
    using namespace modRozkazy;
    // Words go low byte first: cell 300 is 44, 1. The calibration wrappers round the value and add
    // 32768, so -100.4 becomes -100, then 32668 or 0x7F9C, sent as 9C 7F. ZeroChannel adds
    // nothing: 40000 is 0x9C40, sent as 40 9C.
    const WrapperCase cases[] = {
        {"ReadCell", [] { ReadCell(300, 3); }, b({17, 0, 44, 1, 3, 0, 0, 0})},
        {"ReadCell default type", [] { ReadCell(5); }, b({17, 0, 5, 0, 0, 0, 0, 0})},
        {"ReadCellMode1", [] { ReadCellMode1(1404); }, b({17, 0, 0x7C, 0x05, 1, 0, 0, 0})},
        {"WriteCellByte", [] { WriteCellByte(256, 3, 2); }, b({16, 0, 0, 1, 3, 2, 0, 0})},
        {"WriteCellWord", [] { WriteCellWord(70, 1, 0x34, 0x12); }, b({18, 0, 70, 0, 1, 0x34, 0x12, 0})},
        {"WriteCell", [] { WriteCell(79, 1, 2, 3, 4); }, b({19, 0, 79, 0, 1, 2, 3, 4})},
        {"SendControlCode", [] { SendControlCode(); }, b({0, 0, 0, 0, 0, 0, 0, 0})},
        {"SendControlCode 3", [] { SendControlCode(3); }, b({0, 0, 3, 0, 0, 0, 0, 0})},
        {"ZeroChannel", [] { ZeroChannel(1, 40000); }, b({5, 0, 1, 0x40, 0x9C, 0, 0, 0})},
        {"CalibrateChannel", [] { CalibrateChannel(2, -100.4f); }, b({6, 0, 2, 0x9C, 0x7F, 0, 0, 0})},
        // The offset is added after the value's single-precision rounding, not in single precision:
        // a float sum would snap these to n.5 and round them to even.
        {"CalibrateChannel 1.499", [] { CalibrateChannel(0, 1.499f); }, b({6, 0, 0, 0x01, 0x80, 0, 0, 0})},
        {"CalibrateChannel 2.501", [] { CalibrateChannel(0, 2.501f); }, b({6, 0, 0, 0x03, 0x80, 0, 0, 0})},
        {"CalibrateChannel 3.499", [] { CalibrateChannel(0, 3.499f); }, b({6, 0, 0, 0x03, 0x80, 0, 0, 0})},
        {"CalibrateChannel 1.5", [] { CalibrateChannel(0, 1.5f); }, b({6, 0, 0, 0x02, 0x80, 0, 0, 0})},
        {"CalibrateChannelU", [] { CalibrateChannelU(0, 1000); }, b({7, 0, 0, 0xE8, 0x83, 0, 0, 0})},
        {"CalibrateChannelI", [] { CalibrateChannelI(1, -32768); }, b({8, 0, 1, 0, 0, 0, 0, 0})},
        {"RemoveChannelZeroing", [] { RemoveChannelZeroing(3); }, b({20, 0, 3, 0, 0, 0, 0, 0})},
        {"ReadMemoryPage", [] { ReadMemoryPage(258); }, b({12, 0, 2, 1, 0, 0, 0, 0})},
        {"SendCommand13", [] { SendCommand13(); }, b({13, 0, 0, 0, 0, 0, 0, 0})},
        {"ReadChannelSignal", [] { ReadChannelSignal(2); }, b({1, 0, 2, 0, 0, 0, 0, 0})},
        {"ReadChannelResult", [] { ReadChannelResult(1); }, b({2, 0, 1, 0, 0, 0, 0, 0})},
        {"ReadBlockValue", [] { ReadBlockValue(12); }, b({11, 0, 12, 0, 0, 0, 0, 0})},
    };
    // Main unit, the three slots, and slot 1 of RS485 device 3.
    struct Target {
        int slot;
        int rs485;
        bool rs485Mode;
        // Outside RS485 mode the address is the slot itself; slot 1 of device 3 gives 49, which is
        // 3 x 16 + 1.
        int address;
    } targets[] = {{0, 0, false, 0}, {1, 0, false, 1}, {2, 0, false, 2}, {3, 0, false, 3}, {1, 3, true, 49}};
    // Only the frames matter here: every request is answered at once by its echo.
    bus.script = [](const QByteArray& frame) {
        // Command 12 reads a whole page, so its answer needs 256 bytes. An eight-byte echo would
        // be too short for it, and the command would not end after one frame.
        return std::optional(frame.at(0) == 12 ? QByteArray(256, '\0') : frame);
    };
    for (const Target& t : targets) {
        LinkState& s = linkState();
        s.Slot = std::uint8_t(t.slot);
        s.Rs485Address = std::uint8_t(t.rs485);
        s.Rs485Mode = t.rs485Mode;
        // Setting the slot or device does not change the address by itself; it has to be computed
        // again before the wrappers are called.
        modMain::ComputeDeviceAddress();
        for (const WrapperCase& c : cases) {
            bus.clearReceived();
            c.call();
            const QList<QByteArray> sent = frames();
            ASSERT_EQ(sent.size(), 1) << c.name;
            EXPECT_EQ(sent.first().toHex(' '), withAddress(c.frame, t.address).toHex(' '))
                << c.name << " at address " << t.address;
        }
    }
}

TEST_F(WrapperFrames, WrappersMakeThreeTries) {
    bus.faults().silent = true;
    modRozkazy::ReadCell(1);
    modRozkazy::SendControlCode();
    modRozkazy::ReadChannelResult(0);
    // Three wrappers with three tries each make nine frames.
    EXPECT_EQ(frames().size(), 9);
}

TEST_F(WrapperFrames, OutsideRs485ModeTheAddressIgnoresTheDevice) {
    LinkState& s = linkState();
    s.Slot = 2;
    s.Rs485Address = 7;
    s.Rs485Mode = false;
    EXPECT_EQ(modMain::ComputeDeviceAddress(), 2);
    // Computing the address also clears the device number, so the 7 set above is gone from the
    // link state.
    EXPECT_EQ(s.Rs485Address, 0);
}

TEST_F(WrapperFrames, ValuesThatDoNotFitAWordAreRefusedNotWrapped) {
    using namespace modRozkazy;
    const std::function<void()> calls[] = {
        [] { CalibrateChannel(0, 40000.0f); },      // 72768 after the offset
        [] { CalibrateChannelU(0, -32769.0); },     // below zero after the offset
        [] { CalibrateChannelI(0, std::nan("")); }, // not a number at all
        [] { ZeroChannel(0, 70000); },
        [] { ReadCell(-1); },
        [] { ReadMemoryPage(65536); },
    };
    for (const auto& call : calls) {
        // Cleared before each call, so that a refusal left by the previous one cannot pass for
        // this one's.
        linkState().NoAnswer = false;
        call();
        EXPECT_TRUE(linkState().NoAnswer);
    }
    // The values are turned down before anything is sent, so none of the calls leaves a frame.
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(WrapperFrames, CellBytesComeFromByteTwoOfTheMainUnitAndByteOneOfASlot) {
    bus.module(0).setCell(10, {1, 2, 3, 4});
    SimModule& slot = bus.module(2);
    slot.type = 33;
    slot.setCell(10, {5, 6, 7, 8});

    modRozkazy::ReadCell(10);
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(linkState().CellBytes, (std::array<std::uint8_t, 5>{255, 1, 2, 3, 4}));

    linkState().Slot = 2;
    modMain::ComputeDeviceAddress();
    modRozkazy::ReadCell(10);
    // A slot's answer carries the cell one byte earlier than the main unit's, yet CellBytes has
    // the same layout for both: 255, then the four bytes.
    EXPECT_EQ(linkState().CellBytes, (std::array<std::uint8_t, 5>{255, 5, 6, 7, 8}));

    // Unanswered reads leave 255s, also in CellBytes.
    bus.faults().silent = true;
    modRozkazy::ReadChannelSignal(0);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_EQ(linkState().CellBytes, (std::array<std::uint8_t, 5>{255, 255, 255, 255, 255}));
}
