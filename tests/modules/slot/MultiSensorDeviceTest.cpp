// The multi-sensor module's channel table and device class: the scales of every channel, what
// the reload reads, calibration, zeroing, the manual calibration and the factory copy.
#include "modules/slot/SlotModuleFixture.h"

#include "common/DecimalPoint.h"
#include "modules/slot/MultiSensorDevice.h"

namespace {

using channelblock::LiveResult;

// One stored number goes through the four scale functions for each channel, so a wrong decimal
// count shows up as a shifted point. The live scale and the reference scale are separate: channel
// 0 shows 12345 as 1234.5 when live but as 12 345 for a reference, and channel 9 likewise keeps
// whole references beside hundredths.
TEST(MultiSensorChannels, ScalesOfEveryChannel) {
    using namespace multi;
    struct Case {
        int channel;
        const char* result;    // of the live value 12345
        const char* auxiliary; // of the auxiliary value 1085 with negative digits
        const char* reference; // of the reference 12345
        double factor;         // calibration and manual calibration send typed x this
    } cases[] = {
        {0, "1234.5", "-1085", "12 345", 1},   {1, "1234.5", "108.5", "1 234.5", 10},
        {2, "1234.5", "108.5", "1 234.5", 10}, {3, "1234.5", "", "1 234.5", 10},
        {4, "1234.5", "", "1 234.5", 10},      {5, "123.45", "", "123.45", 100},
        {6, "12345", "", "12 345", 1},         {7, "12345", "", "12 345", 1},
        {8, "12345", "", "12 345", 1},         {9, "123.45", "1085", "12 345", 1},
    };
    const LiveResult live{12345, 1085, std::nullopt};
    for (const Case& c : cases) {
        EXPECT_EQ(ResultText(c.channel, live), dec(c.result)) << c.channel;
        // Only channel 0 lets the sign of the last argument reach the text: -3 gives -1085 there,
        // while channels 1, 2 and 9 show no minus for the same argument.
        EXPECT_EQ(AuxiliaryText(c.channel, live, -3), dec(c.auxiliary)) << c.channel;
        EXPECT_EQ(ReferenceText(c.channel, 12345), dec(c.reference)) << c.channel;
        EXPECT_EQ(ReferenceFactor(c.channel), c.factor) << c.channel;
    }
    EXPECT_EQ(AuxiliaryText(0, live, 3), "1085");
    EXPECT_EQ(ResultText(3, LiveResult{}), "---");
    // Channel 4's two points use +3/+6 and +4/+7 with commands 7 and 8.
    EXPECT_EQ(ReferenceBoxOf(4).reference, channelblock::ReferencePoint1);
    // Box 14 is the second point of channel 4, not a channel of its own; box 4 is the first point.
    EXPECT_EQ(ReferenceBoxOf(14).signal, channelblock::SignalAtPoint2);
    EXPECT_EQ(ReferenceBoxOf(14).command, CalibrationCommand::SecondPoint);
    EXPECT_EQ(ChannelLabel(0, 21), "Tgas");
    EXPECT_EQ(ChannelLabel(2, 20), "Tamb");
    // An unlisted type and a missing type both fall back to the same label on channel 9.
    EXPECT_EQ(ChannelLabel(9, 99), "Tgas");
    EXPECT_EQ(ChannelLabel(9, std::nullopt), "Tgas");
    EXPECT_EQ(ChannelLabel(3, 18), "Press");
}

class MultiSensorDevice : public SlotModuleFixture {
protected:
    void SetUp() override {
        SlotModuleFixture::SetUp();
        place(Kind::MultiSensor, 3);
    }

    // The entries as the window shows the module's own values.
    static multi::ManualEntries shownEntries() {
        multi::ManualEntries e;
        // The box numbers index the entries directly, so the entries must reach as far as 14. Each
        // pair is the reference text and then the signal text, and the space in "1 000" is digit
        // grouping that the parser has to accept.
        for (int box : multi::ReferenceBoxes())
            e[std::size_t(box)] = {QStringLiteral("1"), QStringLiteral("1 000")};
        return e;
    }
};

TEST_F(MultiSensorDevice, ReloadReadsInTheWindowsOrder) {
    using namespace multi;
    const Readout r = ReadSettings();
    QList<int> expected;
    // Each channel owns 16 cells from 256 on, so channel 3 starts at 256 + 48 = 304. The reload
    // takes one field across all ten channels before the next field, and the exact list comparison
    // fails on any change of that order.
    for (int ch = 0; ch < 10; ++ch)
        expected << 256 + 16 * ch;
    expected << 60 << 18 << 19;
    for (int ch = 0; ch < 10; ++ch)
        expected << 257 + 16 * ch;
    for (int ch = 0; ch < 10; ++ch)
        expected << 1400 + 4 * ch;
    for (int ch = 0; ch < 10; ++ch)
        expected << 268 + 16 * ch;
    // References and signals are read in pairs at +2 and +5 of a block, such as 258 and 261.
    // Channel 4 starts at 320 and has two pairs instead: 323 with 326, then 324 with 327.
    expected << 258 << 261 << 274 << 277 << 290 << 293 << 306 << 309 << 323 << 326 << 324 << 327 << 338 << 341
             << 354 << 357 << 370 << 373 << 386 << 389 << 402 << 405 << 3;
    // The opening frame is not a cell read, so it is checked apart from the list of cells.
    EXPECT_EQ(frames().first(), to(bytes({9, 0, 0, 0, 0, 0, 0, 0})));
    EXPECT_EQ(cellsRead(), expected);
    EXPECT_EQ(VersionText(r.identity), "ZuveVodav, ver.3.2");
    // The storage offset is already removed here, but the decimal scale is not: 10650 is 1065.0 in
    // tenths.
    EXPECT_EQ(r.references[14], 10650);
    EXPECT_EQ(r.referenceSignals[4], 1500000);
    EXPECT_EQ(r.channels[3].zeroSignal, -50);
    EXPECT_EQ((*r.so2Corrections)[2], 50);
}

// The second argument of Zero selects the command, 5 for false and 20 for true. The word is a
// plain 0, unlike the temperature module, where zero goes out as 0x8000. Both calls for channel 4
// return false without a frame, which is why only two frames are expected.
TEST_F(MultiSensorDevice, ZeroingSendsTheRawZeroAndChannel4HasNone) {
    using namespace multi;
    EXPECT_TRUE(Zero(3, false));
    EXPECT_TRUE(Zero(3, true));
    EXPECT_FALSE(Zero(4, false));
    EXPECT_FALSE(Zero(4, true));
    EXPECT_EQ(frames(), (QList<QByteArray>{rawChannelCommand(5, 3, 0), rawChannelCommand(20, 3, 0)}));
}

TEST_F(MultiSensorDevice, CalibrationUsesTheChannelsCommandAndScale) {
    using namespace multi;
    EXPECT_EQ(Calibrate(4, 950.5), Outcome::Done);
    EXPECT_EQ(Calibrate(14, 1065), Outcome::Done);
    EXPECT_EQ(Calibrate(5, 20.95), Outcome::Done);
    EXPECT_EQ(Calibrate(0, 500), Outcome::Done);
    // 4000 times the factor 10 is 40000, above the 32767 a signed word can hold, so the call is
    // refused and adds no frame to the list.
    EXPECT_EQ(Calibrate(1, 4000), Outcome::Refused);
    EXPECT_EQ(frames(), (QList<QByteArray>{channelCommand(7, 4, 9505), channelCommand(8, 4, 10650),
                                           channelCommand(6, 5, 2095), channelCommand(6, 0, 500)}));
    EXPECT_EQ(module().cell(324), offset16(10650));
}

TEST_F(MultiSensorDevice, ManualCalibrationWritesEveryBoxWithItsScaleAndChannel4sTwoPoints) {
    using namespace multi;
    ManualEntries e = shownEntries();
    e[4] = {dec("950.5"), "1 500 000"};
    e[14] = {"1 065", "-2"};
    e[0] = {"12 345", "1 000"}; // channel 0 as the reload shows it
    const auto parsed = ParseManualCalibration(e);
    ASSERT_TRUE(std::holds_alternative<QList<ManualWrite>>(parsed));
    const auto& writes = std::get<QList<ManualWrite>>(parsed);
    // Ten channels give eleven writes, because channel 4 has a write for each of its two points.
    ASSERT_EQ(writes.size(), 11);
    EXPECT_EQ(writes[0], (ManualWrite{258, 12345 + 32768, 261, 1000 + 8388608}));
    EXPECT_EQ(writes[4], (ManualWrite{323, 9505 + 32768, 326, 1500000 + 8388608}));
    // A signal is stored with 8388608 added, so -2 becomes 8388606 and negative signals need no
    // sign bit.
    EXPECT_EQ(writes[5], (ManualWrite{324, 10650 + 32768, 327, 8388606}));
    // Channel 5 follows at index 6, since box 14 is placed right after box 4. Its text "1" becomes
    // 100.
    EXPECT_EQ(writes[6].reference, 100 + 32768); // channel 5: hundredths
    EXPECT_EQ(writes[6].referenceCell, 338);

    // Channel 4's frames: a word for each reference, a word and a byte for each signal.
    EXPECT_TRUE(WriteManualCalibration(writes.mid(4, 2)));
    // The 24-bit signal is split into its low word and its high byte: 1500000 + 8388608 is
    // 0x96E360, sent as 0x60 and 0xE3, then 0x96. The cell's last byte is not addressed.
    const int r1 = 9505 + 32768, s1 = 1500000 + 8388608, r2 = 10650 + 32768, s2 = 8388606;
    EXPECT_EQ(frames(), (QList<QByteArray>{wordWrite(323, 0, r1 & 0xFF, r1 >> 8),
                                           wordWrite(326, 0, s1 & 0xFF, (s1 >> 8) & 0xFF),
                                           byteWrite(326, 2, s1 >> 16), wordWrite(324, 0, r2 & 0xFF, r2 >> 8),
                                           wordWrite(327, 0, s2 & 0xFF, (s2 >> 8) & 0xFF),
                                           byteWrite(327, 2, s2 >> 16)}));
    EXPECT_EQ(module().cell(326), offset24(1500000));
    // Writing the cells does not store them; no store command has reached the module.
    EXPECT_EQ(module().storeCount, 0);
}

// The int alternative holds a channel and not a box, so a bad text in box 14 is reported as
// channel 4. The limits apply after scaling: 327.68 on channel 5 becomes 32768, one too many.
TEST_F(MultiSensorDevice, ManualCalibrationNamesTheFirstChannelItCannotWrite) {
    using namespace multi;
    struct Case {
        int box;
        ManualEntry entry;
        int channel;
    } cases[] = {
        {3, {"abc", "0"}, 3},    {0, {"1", ""}, 0},        {0, {"1", "---"}, 0},    {14, {"1", "1e3"}, 4},
        {5, {"327.68", "0"}, 5}, {9, {"1", "8388608"}, 9}, {9, {"-32769", "0"}, 9}, {6, {"1", "-8388609"}, 6},
    };
    for (const Case& c : cases) {
        ManualEntries e = shownEntries();
        e[std::size_t(c.box)] = c.entry;
        const auto parsed = ParseManualCalibration(e);
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << c.box;
        EXPECT_EQ(std::get<int>(parsed), c.channel) << c.box;
    }
    // The extremes fit.
    ManualEntries e = shownEntries();
    // With the offsets added these reach the ends of the raw ranges: 65535 and 16777215 for the
    // upper pair, 0 and 0 for the lower.
    e[9] = {"32767", "8388607"};
    e[6] = {"-32768", "-8388608"};
    EXPECT_TRUE(std::holds_alternative<QList<ManualWrite>>(ParseManualCalibration(e)));
}

TEST_F(MultiSensorDevice, FactoryCopyOfTheChannelBlocks) {
    using namespace multi;
    module().setCell(300, {7, 7, 7, 7});
    // Ten blocks of 16 cells make 160, each taking one read and one write, hence 320 frames. The
    // copy lies 256 cells higher, so 300 goes to 556 and 415 to 671.
    EXPECT_EQ(modulecells::copyArea(FactoryArea, false), 160);
    EXPECT_EQ(frames().size(), 320);
    EXPECT_EQ(frames().at(0), cellRead(256));
    EXPECT_EQ(frames().last(), cellWrite(671, module().cell(415)));
    EXPECT_EQ(module().cell(556), (sim::Cell{7, 7, 7, 7}));
    module().setCell(300, {0, 0, 0, 0});
    EXPECT_EQ(modulecells::copyArea(FactoryArea, true), 160);
    EXPECT_EQ(module().cell(300), (sim::Cell{7, 7, 7, 7}));
    // One more frame is answered, the first read, so the first write fails and no cell counts as
    // copied.
    module().silentAfterFrames = module().framesHeard + 1;
    EXPECT_EQ(modulecells::copyArea(FactoryArea, true), 0);
}

} // namespace
