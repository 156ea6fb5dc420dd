// The stand-alone analogue-output module's frames, directly on the line and through the tunnel.
#include "io/OutputsFixture.h"

#include "io/AoModuleCommands.h"

namespace {

using namespace aomodule;

// Drives the module's lock, byte, word and calibration commands against a simulated module and
// compares the exact bytes put on the line. A test that exchanges frames first chooses its route
// by setting flags in the shared link state, with direct() or tunnelled(), because the commands
// look there and take no route argument. SetUp fills the module's memory with a known pattern, so
// that a value read back tells which addresses it came from.
class AoModule : public OutputsFixture {
protected:
    void SetUp() override {
        OutputsFixture::SetUp();
        bus.module(0).type = 255;
        bus.aoModule().present = true;
        // The byte at address a holds a + 1, so none is zero and each is different; the word at 12
        // reads as 13 + 256 * 14 = 3597.
        for (int a = 0; a < 32; ++a)
            bus.aoModule().memory[std::uint16_t(a)] = std::uint8_t(a + 1);
    }
    void direct() {
        linkState().AoModuleMode = true;
        linkState().NoAnswer = false;
    }
    void tunnelled() {
        bus.dkm().present = true;
        bus.aoModule().behindDkm = true;
        linkState().DkmTunnel = true;
    }
    QList<QByteArray> written() const { return simLine->written; }
};

TEST_F(AoModule, PointAddresses) {
    struct Row {
        int k;
        int low, high;
    };
    // A point takes four bytes, the low word at 4k and the high word two bytes further on: k = 5
    // gives 20 and 22.
    const Row rows[] = {{0, 0, 2}, {1, 4, 6}, {2, 8, 10}, {3, 12, 14}, {5, 20, 22}, {6, 24, 26}, {7, 28, 30}};
    for (const Row& r : rows) {
        EXPECT_EQ(PointAddress(r.k, false), r.low) << r.k;
        EXPECT_EQ(PointAddress(r.k, true), r.high) << r.k;
    }
}

TEST_F(AoModule, LocksDirectAndThroughTheTunnel) {
    direct();
    EXPECT_EQ(LockModuleOutput(3, true, 2048, 10), LockAnswer::Locked);
    EXPECT_EQ(LockModuleOutput(3, false, 10000, 10), LockAnswer::Locked);
    // The value goes low byte first: 2048 is 0 and 8, 10000 is 16 + 256 * 39. The last argument,
    // 10, appears only in the frame sent with true; the other ends in 0.
    EXPECT_EQ(written(), (QList<QByteArray>{bytes({1, 3, 0, 8, 10}), bytes({2, 3, 16, 39, 0})}));
    simLine->written.clear();
    // Dropped before the tunnel flag is set, so that only one route is selected.
    linkState().AoModuleMode = false;
    tunnelled();
    EXPECT_EQ(LockModuleOutput(3, true, 2048, 10), LockAnswer::Locked);
    // Behind the three leading bytes 14, 9, 0 stand the same five bytes as on the direct line.
    EXPECT_EQ(written(), (QList<QByteArray>{bytes({14, 9, 0, 1, 3, 0, 8, 10})}));
}

TEST_F(AoModule, LockAnswersSilentOrWrong) {
    direct();
    bus.aoModule().lockAnswer = sim::SimAoModule::LockAnswer::Silent;
    EXPECT_EQ(LockModuleOutput(0, true, 1, 10), LockAnswer::NoAnswer);
    bus.aoModule().lockAnswer = sim::SimAoModule::LockAnswer::WrongByte0;
    EXPECT_EQ(LockModuleOutput(0, true, 1, 10), LockAnswer::WrongAnswer);
}

TEST_F(AoModule, WordWritesLowThenHigh) {
    direct();
    // 4000 = 15 * 256 + 160, written as two single-byte frames to addresses 22 and 23.
    EXPECT_TRUE(WriteModuleWord(PointAddress(5, true), 4000));
    EXPECT_EQ(written(), (QList<QByteArray>{bytes({6, 1, 22, 0, 160}), bytes({6, 1, 23, 0, 15})}));
    EXPECT_EQ(bus.aoModule().memory[22], 160);
    EXPECT_EQ(bus.aoModule().memory[23], 15);
}

TEST_F(AoModule, CalibrationReadsAndWritesInFrameOrder) {
    direct();
    const ModulePoints points = ReadModuleCalibration();
    EXPECT_EQ(written(),
              (QList<QByteArray>{bytes({5, 1, 0, 0, 0}), bytes({5, 1, 8, 0, 0}), bytes({5, 1, 16, 0, 0}),
                                 bytes({5, 1, 24, 0, 0}), bytes({5, 1, 4, 0, 0}), bytes({5, 1, 12, 0, 0}),
                                 bytes({5, 1, 20, 0, 0}), bytes({5, 1, 28, 0, 0})}));
    // The result is indexed by point and not by read order: low[3] comes from address 12, which is
    // the sixth frame.
    EXPECT_EQ(points.low[0], 1 + 256 * 2);
    EXPECT_EQ(points.high[0], 3 + 256 * 4);
    EXPECT_EQ(points.low[3], 13 + 256 * 14); // I2 at 12

    simLine->written.clear();
    std::array<std::uint16_t, 8> low{}, high{};
    for (int k = 0; k < 8; ++k) {
        low[std::size_t(k)] = std::uint16_t(100 + k);
        high[std::size_t(k)] = std::uint16_t(4000 + k);
    }
    EXPECT_TRUE(WriteModuleCalibration(low, high));
    // Eight points of two words, one frame a byte. Each point fills four frames, so index 4 starts
    // the second point written, k = 2, and index 16 the fifth, k = 1.
    ASSERT_EQ(written().size(), 32);
    EXPECT_EQ(written()[0], bytes({6, 1, 0, 0, 100}));
    EXPECT_EQ(written()[4], bytes({6, 1, 8, 0, 102}));  // U2 after U1
    EXPECT_EQ(written()[16], bytes({6, 1, 4, 0, 101})); // I1 after U4
}

TEST_F(AoModule, UnansweredReadAndFirstWriteChangeNothing) {
    direct();
    bus.faults().silent = true;
    const ModulePoints points = ReadModuleCalibration();
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(points.low[std::size_t(k)].has_value());
    EXPECT_FALSE(ReadModuleBytes(0));
    // An unanswered read leaves 255 here, so the return value has to be checked before the bytes
    // are used.
    EXPECT_EQ(linkState().CellBytes[1], 255);
    const auto before = bus.aoModule().memory;
    EXPECT_FALSE(WriteModuleCalibration({}, {}));
    EXPECT_EQ(bus.aoModule().memory, before);
}

TEST_F(AoModule, TunnelWithoutAModuleIsNoRead) {
    bus.aoModule().present = false;
    bus.dkm().present = true;
    linkState().DkmTunnel = true;
    EXPECT_FALSE(ReadModuleBytes(0));
}

} // namespace
