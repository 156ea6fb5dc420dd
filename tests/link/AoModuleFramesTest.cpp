// Five-byte frames of the stand-alone analogue-output module, directly on the line and
// through the display/recorder module's tunnel.
#include "LinkFixture.h"

#include "link/CommandLayer.h"

class AoModuleFrames : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        bus.module(0).type = 255;
        bus.aoModule().present = true;
        bus.aoModule().memory = {{0x110, 7}, {0x111, 8}, {0x112, 9}, {0x113, 10}};
    }

    // Command 5 reads four bytes at 0x110; command 6 writes one at 0x111.
    void readAndWrite(bool tunnel) {
        using modRozkazy::SendCommand;
        constexpr int five = modRozkazy::AoModuleFrameLength;
        SendCommand(1, 5, 0x10, 0x01, 0, 0, 0, 0, true, 3, five, five, tunnel);
        const LinkState& s = linkState();
        EXPECT_FALSE(s.NoAnswer);
        EXPECT_EQ(s.Answer, (std::array<std::uint8_t, 8>{5, 7, 8, 9, 10, 255, 255, 255}));
        SendCommand(1, 6, 0x11, 0x01, 42, 0, 0, 0, true, 3, five, five, tunnel);
        EXPECT_FALSE(s.NoAnswer);
        EXPECT_EQ(bus.aoModule().memory[0x111], 42);
    }
};

TEST_F(AoModuleFrames, DirectlyOnTheLine) {
    readAndWrite(false);
    EXPECT_EQ(simLine->written.first(), bytes({5, 1, 0x10, 0x01, 0}));
}

TEST_F(AoModuleFrames, ThroughTheDisplayRecorderTunnel) {
    bus.dkm().present = true;
    bus.aoModule().behindDkm = true;
    readAndWrite(true);
    EXPECT_EQ(simLine->written.first(), bytes({14, 9, 0, 5, 1, 0x10, 0x01, 0}));
    // Behind the display/recorder module it does not hear the line itself.
    modRozkazy::SendCommand(0, 0, 0, 0, 0, 0, 0, 0, true, 1, 5, 5, false);
    EXPECT_TRUE(linkState().NoAnswer);
}
