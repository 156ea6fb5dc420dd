// The calibration window's reads and writes without the window, against the simulator.
#include "io/OutputsFixture.h"

#include "SimMainSettings.h"
#include "io/ServiceAnaOutDevice.h"

namespace {

using namespace aoservice;

class ServiceDevice : public OutputsFixture {
protected:
    // Turns what was read into what is to be saved, so a test can change one value and write the
    // rest back unchanged. Points, limits and the variant that were not read become 0.
    ServiceValues valuesOf(const ServiceReading& r) {
        ServiceValues v;
        for (std::size_t k = 0; k < 8; ++k) {
            v.CalLow[k] = r.CalLow[k].value_or(0);
            v.CalHigh[k] = r.CalHigh[k].value_or(0);
            // Signed limits travel as words shifted by 32768: -32768 becomes 0, 0 becomes 0x8000
            // and 1000 becomes 33768. The shift keeps the whole signed 16-bit range inside an
            // unsigned word.
            v.XMinWord[k] = std::uint16_t(r.XMin[k].value_or(0) + 32768);
            v.XMaxWord[k] = std::uint16_t(r.XMax[k].value_or(0) + 32768);
            v.Source[k] = r.Source[k];
            v.RangeCode[k] = r.RangeCode[k] ? 1 : 0;
        }
        v.HardwareVariant = r.HardwareVariant.value_or(0);
        return v;
    }
};

TEST_F(ServiceDevice, CpuReadAndSaveInFrameOrder) {
    sim::SimModule& cpu = fitCpu();
    // Low byte first, low point before high point: 0x0010 = 16 and 0x0FA0 = 4000.
    cpu.setCell(86, {0x10, 0x00, 0xA0, 0x0F}); // I2: 16 .. 4000
    const ServiceReading r = ReadServiceSettings(230);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.CalLow[3], 16);
    EXPECT_EQ(r.CalHigh[3], 4000);
    EXPECT_EQ(r.XMax[0], 1000);
    EXPECT_EQ(r.RangeCode[1], 1);
    ServiceValues v = valuesOf(r);
    v.CalHigh[5] = 4001;
    v.HardwareVariant = 2;
    bus.clearReceived();
    EXPECT_EQ(WriteServiceSettings(v), ServiceSaveResult::Saved);
    const QList<QByteArray> w = writes();
    // Sixteen calibration points, the hardware variant, sixteen range limits, eight words of
    // source and range code, and the store command at the end.
    ASSERT_EQ(w.size(), 16 + 1 + 16 + 8 + 1);
    EXPECT_EQ(w[0], bytes({18, 0, 80, 0, 0, 0x90, 0x01, 0}));
    EXPECT_EQ(w[2], bytes({18, 0, 84, 0, 0, 0x90, 0x01, 0}));  // U2 after U1
    EXPECT_EQ(w[13], bytes({18, 0, 90, 0, 2, 0xA1, 0x0F, 0})); // I3's high point
    EXPECT_EQ(w[16], bytes({16, 0, 0, 0, 1, 2, 0, 0}));
    // A lower limit of 0 goes out as 0x8000, so its bytes are 0x00, 0x80.
    EXPECT_EQ(w[17], bytes({18, 0, 81, 0, 0, 0x00, 0x80, 0}));
    EXPECT_EQ(w[33], bytes({18, 0, 96, 0, 0, 0, 1, 0}));
    EXPECT_EQ(w[37], bytes({18, 0, 98, 0, 0, 0, 1, 0}));
    // The all-zero frame is the store command. It has to be last so that it covers every cell
    // written before it.
    EXPECT_EQ(w.last(), bytes({0, 0, 0, 0, 0, 0, 0, 0}));
    // 4001 is 0x0FA1. The low point, 0x0190 = 400, is written back as read.
    EXPECT_EQ(cpu.cell(90), (sim::Cell{0x90, 0x01, 0xA1, 0x0F}));
}

TEST_F(ServiceDevice, UnansweredCpuWriteStopsWithoutStore) {
    sim::SimModule& cpu = fitCpu();
    const ServiceValues v = valuesOf(ReadServiceSettings(230));
    // Leaves the writes to cell 85, among the range limits, without an answer. The calibration
    // points have gone out by then, the sources have not.
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.size() == 8 && std::uint8_t(f.at(0)) == 18 && f.at(2) == 85)
            return QByteArray();
        return std::nullopt;
    };
    bus.clearReceived();
    EXPECT_EQ(WriteServiceSettings(v), ServiceSaveResult::CpuWriteUnanswered);
    // Nothing after the unanswered write is sent. Without the store command the half-written
    // settings are not stored.
    EXPECT_TRUE(cellFrames(18, 96).isEmpty());
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_EQ(cpu.storeCount, 0);
}

TEST_F(ServiceDevice, UnansweredCpuReadMakesTheReadingIncomplete) {
    fitCpu();
    bus.script = sim::leaveUnanswered(17, 97);
    const ServiceReading r = ReadServiceSettings(230);
    EXPECT_FALSE(r.complete);
    // A source that could not be read is 255, the code for none, and not 0, which would name the
    // first output.
    EXPECT_EQ(r.Source[4], 255);
}

// In this mode the frames are five bytes long and none goes to the CPU in its eight-byte form.
TEST_F(ServiceDevice, ModuleModeTouchesOnlyThePoints) {
    bus.module(0).type = 255;
    bus.aoModule().present = true;
    linkState().AoModuleMode = true;
    linkState().NoAnswer = false;
    const ServiceReading r = ReadServiceSettings(255);
    EXPECT_TRUE(r.complete);
    ServiceValues v = valuesOf(r);
    v.CalHigh[7] = 65535;
    EXPECT_EQ(WriteServiceSettings(v), ServiceSaveResult::Saved);
    for (const QByteArray& f : simLine->written)
        EXPECT_EQ(f.size(), 5);
    // The apply command closes the save, after all the points.
    EXPECT_EQ(simLine->written.last(), bytes({3, 0, 0, 0, 0}));
    // Four bytes per output, low point and then high point: output 7's high point is at 7 * 4 + 2
    // = 30 and 31, and 65535 fills both.
    EXPECT_EQ(bus.aoModule().memory[30], 255);
    EXPECT_EQ(bus.aoModule().memory[31], 255);
}

TEST_F(ServiceDevice, ModuleWriteThatStopsSendsNoApply) {
    bus.module(0).type = 255;
    bus.aoModule().present = true;
    linkState().AoModuleMode = true;
    ServiceValues v;
    // The write to byte 9 gets no answer, so the save breaks off part of the way through the 32
    // bytes.
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.size() == 5 && f.at(0) == 6 && f.at(2) == 9)
            return QByteArray();
        return std::nullopt;
    };
    EXPECT_EQ(WriteServiceSettings(v), ServiceSaveResult::ModuleWriteStopped);
    // Apply would put an incomplete set of points into effect, so it must not follow a stopped
    // write.
    for (const QByteArray& f : simLine->written)
        EXPECT_NE(f.at(0), 3);
}

TEST_F(ServiceDevice, TunnelSendsPointsToTheModuleAndTheRestToTheCpu) {
    sim::SimModule& cpu = fitCpu();
    bus.dkm().present = true;
    bus.aoModule().present = true;
    bus.aoModule().behindDkm = true;
    linkState().DkmTunnel = true;
    const ServiceReading r = ReadServiceSettings(230);
    EXPECT_TRUE(r.complete);
    // The points are read through the tunnel, not from the CPU's own calibration cells.
    EXPECT_TRUE(cellFrames(17, 80).isEmpty());
    bus.clearReceived();
    EXPECT_EQ(WriteServiceSettings(valuesOf(r)), ServiceSaveResult::Saved);
    EXPECT_TRUE(cellFrames(18, 80).isEmpty());
    EXPECT_EQ(framesOf(14).size(), 33); // 32 byte writes and the apply
    // The module's command 3, apply, wrapped in the CPU's eight-byte frame.
    EXPECT_EQ(framesOf(14).last(), bytes({14, 9, 0, 3, 0, 0, 0, 0}));
    // Sources, limits and codes still went to the CPU, so it needs its own store.
    EXPECT_EQ(cpu.storeCount, 1);
}

TEST_F(ServiceDevice, OutputModeAndLockCells) {
    sim::SimModule& cpu = fitCpu(144);
    EXPECT_TRUE(WriteOutputMode(1).written);
    // The mode is repeated in all four bytes of the cell.
    EXPECT_EQ(cpu.cell(79), (sim::Cell{1, 1, 1, 1}));
    EXPECT_EQ(cpu.storeCount, 1);
    cpu.setCell(100, {5, 5, 5, 5});
    ReleaseLockCells();
    EXPECT_EQ(cpu.cell(100), (sim::Cell{0, 0, 0, 0}));
    EXPECT_EQ(cellFrames(19, 101).size(), 1);
}

TEST_F(ServiceDevice, AnOutputModeWriteSaysWhatTheCpuKept) {
    sim::SimModule& cpu = fitCpu(144);
    struct Case {
        const char* fault;
        std::function<void()> apply;
        bool written;
        // The mode the CPU reads back after the write, empty when it gives no answer. It is set
        // even when the write failed, so a caller can show the mode really in force.
        std::optional<std::uint8_t> held;
        sim::Cell kept;
        int stores;
    };
    const Case cases[] = {
        {"none", [] {}, true, 1, {1, 1, 1, 1}, 1},
        {"writes acknowledged, old values kept",
         [&cpu] { cpu.readOnly[79] = true; },
         false,
         0,
         {0, 0, 0, 0},
         1},
        {"silent from byte 2 on",
         [this] {
             bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
                 // Byte 4 of the frame is the position in the cell. Positions 0 and 1 are written
                 // and 2 is not answered, so the cell ends as 1, 1, 0, 0, the mode held reads 1,
                 // and no store follows.
                 if (f.size() == 8 && std::uint8_t(f.at(0)) == 16 && f.at(2) == 79 && f.at(4) >= 2)
                     return QByteArray();
                 return std::nullopt;
             };
         },
         false,
         1,
         {1, 1, 0, 0},
         0},
        {"cell silent", [&cpu] { cpu.silentCells.insert(79); }, false, std::nullopt, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // Cell, faults and counter start afresh, so no case inherits the one before it.
        cpu.setCell(79, {0, 0, 0, 0});
        cpu.readOnly.clear();
        cpu.silentCells.clear();
        cpu.storeCount = 0;
        bus.script = nullptr;
        c.apply();
        const OutputModeWrite result = WriteOutputMode(1);
        // Acknowledged writes are not enough: in the second case they are answered and even
        // stored, but the old value read back makes written false.
        EXPECT_EQ(result.written, c.written) << c.fault;
        EXPECT_EQ(result.held, c.held) << c.fault;
        EXPECT_EQ(cpu.cell(79), c.kept) << c.fault;
        EXPECT_EQ(cpu.storeCount, c.stores) << c.fault;
    }
    bus.script = nullptr;
}

TEST(ServiceTexts, LockTimeAndMaxima) {
    struct Row {
        const char* text;
        int seconds;
    };
    // Whole seconds from 1 to 255 are taken. Everything else, including 0, fractions and an empty
    // box, gives 10.
    const Row rows[] = {{"10", 10},  {"1", 1},    {"255", 255}, {"0", 10},
                        {"256", 10}, {"7.5", 10}, {"x", 10},    {"", 10}};
    for (const Row& r : rows)
        EXPECT_EQ(LockTimeFromText(QString::fromLatin1(r.text)), r.seconds) << r.text;
    // With the first argument true the limit is 4095 whatever the others are. With it false the
    // output decides: 20000 for output 1, and 5000 or 10000 for the even ones shown, according to
    // the last argument.
    EXPECT_EQ(LockValueMaximum(true, 0, true), 4095);
    EXPECT_EQ(LockValueMaximum(true, 1, false), 4095);
    EXPECT_EQ(LockValueMaximum(false, 0, true), 5000);
    EXPECT_EQ(LockValueMaximum(false, 2, false), 10000);
    EXPECT_EQ(LockValueMaximum(false, 1, true), 20000);
}

} // namespace
