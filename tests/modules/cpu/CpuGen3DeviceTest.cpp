// The generation III CPU's device class against the simulated CPU: what it reads, in which
// order, and the exact frames of its write sequences, also when the CPU falls silent.
#include "modules/base/ModuleFixture.h"

#include "modules/base/ChannelBlockDevice.h"
#include "modules/cpu/CpuGen3Device.h"

#include <limits>

namespace {

// Calls the device functions without a window and compares the frames they send with the simulated
// CPU's answers. The reading tests fix the order of cells and how an unanswered one is reported;
// the writing tests fix when a store follows. A write sequence goes on only while its steps are
// answered, and an unanswered step is tried three times. The count of heard frames decides when
// the CPU falls silent, so the tests that reuse it set it back to 0.
class CpuGen3Device : public ModuleFixture {};

// The cells the window's reload reads, in order, after the identity.
QList<int> reloadCells(cpu3::Variant variant) {
    // The plain CPU gives 68 cells. Fluvan adds two and DodeRiri three.
    QList<int> cells;
    for (int ch = 0; ch < 9; ++ch)
        cells << 256 + 16 * ch;
    // The cell after each descriptor holds the channel's range.
    for (int ch = 0; ch < 9; ++ch)
        cells << 257 + 16 * ch;
    // The O2 descriptor is channel 0's on DodeRiri and channel 4's otherwise. These cells were
    // already read in the first loop; the reload reads them again and the expected list has to
    // repeat them.
    cells << (variant == cpu3::Variant::DodeRiri ? 256 : 320) << 288 << 304;
    if (variant == cpu3::Variant::DodeRiri)
        cells << 320;
    cells << 60 << 352 << 384;
    // Zero signals, at offset 9 of each channel.
    for (int ch = 0; ch < 9; ++ch)
        cells << 265 + 16 * ch;
    // Averaging settings, at offset 12.
    for (int ch = 0; ch < 9; ++ch)
        cells << 268 + 16 * ch;
    cells << 258 << 261                             // channel 0
          << 275 << 276 << 278 << 279               // channel 1: +3, +4, +6, +7
          << 290 << 293 << 306 << 309 << 322 << 325 // channels 2, 3, 4
          << 339 << 340 << 342 << 343               // channel 5
          << 354 << 357 << 370 << 373 << 386 << 389 // channels 6, 7, 8
          << 3 << 5 << 70;
    // Cell 332 is channel 4's averaging cell, whose byte 1 holds the O2 resolution; cell 60 holds
    // the O2 calibration on this variant. DodeRiri keeps the resolution in channel 0's cell 268
    // instead.
    if (variant == cpu3::Variant::Fluvan)
        cells << 332 << 60;
    if (variant == cpu3::Variant::DodeRiri)
        cells << 268 << 60;
    cells << 32;
    return cells;
}

TEST_F(CpuGen3Device, ReloadReadsInTheWindowsOrderAndSendsNothingElse) {
    using namespace cpu3;
    for (const auto& [type, variant] : {std::pair{230, Variant::Plain}, std::pair{144, Variant::Fluvan},
                                        std::pair{152, Variant::DodeRiri}}) {
        sim::loadCpuGen3(bus.module(0), std::uint8_t(type));
        // Frames of the previous type must not count towards this one.
        bus.clearReceived();
        const Readout r = ReadSettings(variant);
        ReadChannelSwitches();
        QList<int> expected = reloadCells(variant);
        // The switches read the nine descriptors once more. For DodeRiri, the last type, that
        // makes 1 identity, 71 cells and 9 switches, 81 frames.
        for (int ch = 0; ch < 9; ++ch)
            expected << 256 + 16 * ch;
        EXPECT_EQ(frames().first(), bytes({9, 0, 0, 0, 0, 0, 0, 0})) << type;
        // Commands 9 and 17 are the identity and the cell read; if they account for every frame,
        // nothing was written.
        EXPECT_EQ(framesOf(9).size() + framesOf(17).size(), frames().size()) << type;
        EXPECT_EQ(cellsRead(), expected) << type;
        EXPECT_TRUE(r.identified);
        EXPECT_EQ(r.serial, "12345678");
    }
    // About eighty commands: the benchmark's count.
    EXPECT_EQ(frames().size(), 81);
}

TEST_F(CpuGen3Device, ReloadDecodesWhatTheCpuHolds) {
    using namespace cpu3;
    const Readout r = ReadSettings(Variant::Plain);
    EXPECT_EQ(r.channels[4].descriptor->unit, 1);
    EXPECT_EQ(r.channels[4].maximum, 2500);
    EXPECT_EQ(r.o2Descriptor->subType, 1);
    EXPECT_EQ(r.toxTypes[2], 9);
    // Channel 4 carries O2 on the plain CPU, so it has no Tox type.
    EXPECT_FALSE(r.toxTypes[4]);
    EXPECT_EQ(r.channels[2].zeroSignal, -120);
    EXPECT_EQ(r.channels[2].averaging->seconds, 10);
    // References are kept as whole numbers: 2095 is 20.95 with two decimals.
    EXPECT_EQ(r.references[4], 2095);
    EXPECT_EQ(r.references[9], 350);           // channel 1, second point
    EXPECT_EQ(r.referenceSignals[8], 1680000); // channel 5, second point
    EXPECT_EQ(r.pressureType6, 18);
    EXPECT_EQ((*r.o2Range)[0], 1);
    // The plain variant does not read an O2 resolution, so this stays empty although the CPU
    // answers.
    EXPECT_FALSE(r.o2Rounder);
    EXPECT_EQ(linkState().ModuleVersionText[0][0], "14.3.9");
}

TEST_F(CpuGen3Device, ASilentCpuLeavesEveryValueUnread) {
    using namespace cpu3;
    bus.faults().silent = true;
    // Every command goes unanswered here, and a short tick keeps the waiting short.
    linkState().CommandTickMs = 1;
    // Fluvan reads the O2 resolution and calibration as well, so their absence below is due to the
    // silence and not to the variant.
    const Readout r = ReadSettings(Variant::Fluvan);
    EXPECT_FALSE(r.identified);
    for (const ChannelReadout& c : r.channels) {
        EXPECT_FALSE(c.descriptor);
        EXPECT_FALSE(c.maximum);
        EXPECT_FALSE(c.zeroSignal);
        EXPECT_FALSE(c.averaging);
    }
    for (int box = 0; box < ReferenceBoxCount; ++box)
        EXPECT_FALSE(r.references[box] || r.referenceSignals[box]) << box;
    EXPECT_FALSE(r.o2Range || r.o2Rounder || r.o2Calibration || r.voc || r.flags || r.zeroShifts);
    EXPECT_EQ(r.serial, "---");
    // No version of 255s lands in the module table.
    EXPECT_TRUE(linkState().ModuleVersionText[0][0].isEmpty());
}

TEST_F(CpuGen3Device, CalibrationSendsItsCommandThenStores) {
    using namespace cpu3;
    struct Case {
        int box;
        Variant variant;
        double reference;
        double factor;
        QByteArray command;
    } cases[] = {
        {4, Variant::Plain, 20.95, 100, channelCommand(6, 4, 2095)},
        {0, Variant::DodeRiri, 20.95, 100, channelCommand(6, 0, 2095)},
        {7, Variant::Plain, 31, 1, channelCommand(6, 7, 31)},
        {1, Variant::Plain, 20.5, 10, channelCommand(7, 1, 205)},
        {9, Variant::Plain, 35, 10, channelCommand(8, 1, 350)},
        {8, Variant::Plain, 1015.2, 10, channelCommand(8, 5, 10152)},
        {10, Variant::Plain, -2.5, 10, channelCommand(6, 8, -25)},
    };
    for (const Case& c : cases) {
        bus.clearReceived();
        EXPECT_EQ(Calibrate(ReferenceBoxOf(c.box, c.variant), c.reference, c.factor), Outcome::Done) << c.box;
        EXPECT_EQ(frames(), (QList<QByteArray>{c.command, store()})) << c.box;
    }
    // The simulated CPU keeps the reference and the signal at it.
    EXPECT_EQ(bus.module(0).cell(258 + 16 * 4)[0], 0x2F);
}

// The range is tested after scaling: 327.68 * 100 and 3276.8 * 10 both give 32768, one too many.
// The product 1e300 * 1e300 overflows to infinity and is refused like the NaN.
TEST_F(CpuGen3Device, ACalibrationValueThatDoesNotFitIsNeverSent) {
    using namespace cpu3;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int box;
        double reference;
        double factor;
    } cases[] = {
        {7, 32768, 1},   {7, -32769, 1}, {7, nan, 1},       {4, 327.68, 100},
        {1, 3276.8, 10}, {5, -inf, 10},  {2, 1e300, 1e300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calibrate(ReferenceBoxOf(c.box, Variant::Plain), c.reference, c.factor), Outcome::Refused)
            << c.box << ' ' << c.reference;
    EXPECT_TRUE(frames().isEmpty());
    // The ends of the range travel.
    EXPECT_EQ(Calibrate(ReferenceBoxOf(7, Variant::Plain), 32767, 1), Outcome::Done);
    EXPECT_EQ(Calibrate(ReferenceBoxOf(7, Variant::Plain), -32768, 1), Outcome::Done);
}

TEST_F(CpuGen3Device, NoStoreFollowsAnUnansweredCalibration) {
    using namespace cpu3;
    // Silent from the first frame, so the calibration itself gets no answer.
    bus.module(0).silentAfterFrames = 0;
    EXPECT_EQ(Calibrate(ReferenceBoxOf(4, Variant::Plain), 20.95, 100), Outcome::Unanswered);
    EXPECT_TRUE(framesOf(0).isEmpty());
    // Answered calibration, silent store: not done either.
    bus.module(0).framesHeard = 0;
    // One answer is left, which the calibration uses up; the store then fails and the whole call
    // counts as unanswered.
    bus.module(0).silentAfterFrames = 1;
    EXPECT_EQ(Calibrate(ReferenceBoxOf(4, Variant::Plain), 20.95, 100), Outcome::Unanswered);
}

TEST_F(CpuGen3Device, O2SaveWritesTypeKindAndRangeThenStores) {
    using namespace cpu3;
    EXPECT_EQ(SaveO2(Variant::Plain, 2, 2, std::uint8_t(3)), Outcome::Done);
    EXPECT_EQ(frames(),
              (QList<QByteArray>{byteWrite(320, 0, 2), byteWrite(320, 1, 2), byteWrite(70, 0, 3), store()}));
    // Without a range read or picked, cell 70 is left alone; the single-sensor CPU's O2 is channel 0.
    bus.clearReceived();
    // Type 1 and kind 0 differ, which shows that the type goes to byte 0 and the kind to byte 1.
    EXPECT_EQ(SaveO2(Variant::DodeRiri, 1, 0, std::nullopt), Outcome::Done);
    EXPECT_EQ(frames(), (QList<QByteArray>{byteWrite(256, 0, 1), byteWrite(256, 1, 0), store()}));
}

TEST_F(CpuGen3Device, ASilentCpuAtAnyStepOfTheO2SaveGetsNoStore) {
    using namespace cpu3;
    // The save has four steps, three byte writes and the store. With two answered, the third is
    // tried three times and 5 frames are sent.
    for (int answered = 0; answered < 4; ++answered) {
        bus.clearReceived();
        bus.module(0).framesHeard = 0;
        bus.module(0).silentAfterFrames = answered;
        EXPECT_EQ(SaveO2(Variant::Plain, 1, 1, std::uint8_t(1)), Outcome::Unanswered) << answered;
        // The sequence stops at the step that went unanswered (three tries of it).
        EXPECT_EQ(frames().size(), answered + 3) << answered;
        // With three answers the store is the step that goes unanswered, so it does appear among
        // the frames.
        if (answered < 3) {
            EXPECT_TRUE(framesOf(0).isEmpty()) << answered;
        }
    }
}

TEST_F(CpuGen3Device, SettingsWrittenWithoutOrWithTheirStore) {
    using namespace cpu3;
    // The O2 range and resolution are written without a store, while the VOC use and the flags
    // each send their own.
    EXPECT_TRUE(WriteO2Range(2));
    EXPECT_TRUE(WriteO2Resolution(Variant::Fluvan, true));
    // False writes 10 and true writes 1.
    EXPECT_TRUE(WriteO2Resolution(Variant::DodeRiri, false));
    EXPECT_FALSE(WriteO2Resolution(Variant::Plain, true)); // the plain CPU has no O2 resolution
    EXPECT_TRUE(WriteVocUse(false));
    // A flag is 170 when off and 85 when on, each in its own byte of cell 5.
    EXPECT_TRUE(WriteFlag(FlagBroadcastByte, false));
    EXPECT_TRUE(WriteFlag(FlagFastSpiByte, true));
    EXPECT_TRUE(ZeroChannel(3));
    EXPECT_TRUE(RemoveZeroing(3));
    // One list for all the calls shows their order and that the refused resolution of the plain
    // CPU sent nothing.
    EXPECT_EQ(frames(), (QList<QByteArray>{
                            byteWrite(70, 0, 2),
                            byteWrite(332, 1, 1),
                            byteWrite(268, 1, 10),
                            byteWrite(32, 0, 255),
                            store(),
                            byteWrite(5, 1, 170),
                            store(),
                            byteWrite(5, 2, 85),
                            store(),
                            channelCommand(5, 3, 0),
                            bytes({20, 0, 3, 0, 0, 0, 0, 0}),
                        }));
}

TEST_F(CpuGen3Device, O2CalibrationIsCheckedWholeBeforeItIsWritten) {
    using namespace cpu3;
    // Both values are taken times 100, shifted up by 32768 and sent low byte first: 2095 becomes
    // 0x882F and -50 becomes 0x7FCE. Four bytes travel in one cell write.
    EXPECT_EQ(WriteO2Calibration(20.95, -0.5), Outcome::Done);
    EXPECT_EQ(frames(), QList<QByteArray>{cellWrite(60, 0x2F, 0x88, 0xCE, 0x7F)});
    EXPECT_EQ(O2CalibrationCell(-327.68, 327.67), (CellData{0x00, 0x00, 0xFF, 0xFF}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [level, shift] : {std::pair{327.68, 0.0}, std::pair{0.0, -327.69}, std::pair{nan, 0.0},
                                       std::pair{20.95, std::numeric_limits<double>::infinity()}})
        EXPECT_EQ(WriteO2Calibration(level, shift), Outcome::Refused) << level << ' ' << shift;
    // Still the single frame from the start: if either value does not fit, neither is written.
    EXPECT_EQ(frames().size(), 1);
}

TEST_F(CpuGen3Device, ATypeWriteStopsAtAnUnansweredStepAndIsJudgedByItsReadBack) {
    namespace dev = channelblock::device;
    // Channel 5's descriptor is cell 256 + 16 * 5 = 336. The type is written, stored and read
    // back, and the read-back decides the result.
    EXPECT_TRUE(dev::writeChannelType(5, 19));
    EXPECT_EQ(frames(), (QList<QByteArray>{byteWrite(336, 0, 19), store(), cellRead(336)}));

    // A CPU that acknowledges but keeps its old type.
    bus.module(0).keepOldValues = true;
    // The write and the store are acknowledged, but the cell still reads 19, so the call fails.
    EXPECT_FALSE(dev::writeChannelType(5, 255));
    bus.module(0).keepOldValues = false;

    for (int answered = 0; answered < 3; ++answered) {
        bus.clearReceived();
        bus.module(0).framesHeard = 0;
        bus.module(0).silentAfterFrames = answered;
        EXPECT_FALSE(dev::writeChannelType(7, 255)) << answered;
        // The three steps are write, store and read-back; one answered step and three tries of the
        // next make 4 frames.
        EXPECT_EQ(frames().size(), answered + 3) << answered;
    }
}

} // namespace
