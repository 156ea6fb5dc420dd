// The electrochemical module's device class against the simulated module: what it reads, the
// exact frames of its standard calibrations and copies, and where a silent or refusing module
// stops them.
#include "modules/slot/SlotModuleFixture.h"

#include "modules/slot/ElchDevice.h"

namespace {

// SetUp places an Elch module before each test, so the tests call the elch functions directly and
// then compare the frames the bus received with the module's cells. Frame order matters in these
// comparisons, not just the final cell contents.
class ElchDevice : public SlotModuleFixture {
protected:
    void SetUp() override {
        SlotModuleFixture::SetUp();
        place(Kind::Elch);
    }

    // The frames of whole-cell writes of these cells and bytes, in order.
    QList<QByteArray> cellWrites(const QList<elch::CellWrite>& writes) const {
        QList<QByteArray> out;
        for (const elch::CellWrite& w : writes)
            out << cellWrite(w.cell, w.bytes[0], w.bytes[1], w.bytes[2], w.bytes[3]);
        return out;
    }
};

TEST_F(ElchDevice, ReloadReadsInTheWindowsOrderAndDecodes) {
    using namespace elch;
    const Readout r = ReadSettings();
    // Each channel has a block of 16 cells starting at 256, so channel 2 starts at 288. The first
    // pass reads two cells of each block plus the zero shift at 60 + channel. The second takes the
    // live zero signal at 1400 + 4 * channel and the rest of the block.
    QList<int> expected;
    for (int ch = 0; ch < 7; ++ch)
        expected << 256 + 16 * ch << 257 + 16 * ch << 60 + ch;
    for (int ch = 0; ch < 7; ++ch) {
        expected << 1400 + 4 * ch << 268 + 16 * ch << 258 + 16 * ch;
        // Only channels 5 and 6 have their reference signal read, at 341 and 357. For the others
        // the field stays empty, as checked for channel 2 below.
        if (ch >= 5)
            expected << 261 + 16 * ch;
    }
    for (int i = 0; i < 36; ++i)
        expected << 70 + i;
    expected << 0 << 3;
    EXPECT_EQ(cellsRead(), expected);
    // Equal counts show that the readout sends no frames besides these cell reads and repeats
    // none.
    EXPECT_EQ(frames().size(), expected.size());
    // The first pass makes 7 * 3 = 21 reads, so index 21 is the first read of the second pass:
    // cell 1400, the zero signal of channel 0.
    EXPECT_EQ(framesOf(17).at(21), zeroSignalRead(0));
    EXPECT_EQ(r.channels[2].descriptor->type, 11);
    EXPECT_EQ(r.channels[2].maximum, 1000);
    EXPECT_EQ(r.channels[2].zeroShift, 4);
    EXPECT_EQ(r.channels[0].zeroSignal, -1200);
    EXPECT_EQ(r.channels[2].reference, 500);
    EXPECT_FALSE(r.channels[2].referenceSignal);
    EXPECT_EQ(r.channels[6].referenceSignal, 200000);
    // The 36 matrix values are stored row by row, six to a row: index 7 is row 1, column 1, and
    // index 35 is row 5, column 5.
    EXPECT_EQ(r.matrix[7], 30000);
    EXPECT_EQ(r.matrix[35], 350);
    EXPECT_EQ(r.baud, 1);
    EXPECT_EQ(r.serial, "33004512");
}

TEST_F(ElchDevice, StandardGasCalibrationWritesTheMatrixReferencesAndChannel5InOrder) {
    using namespace elch;
    // Signals are 24-bit, low byte first, offset by 0x800000: 30 75 80 is 0x807530, thus 30000,
    // and E0 93 84 is 0x8493E0, thus 300000. A zero therefore has 0x80 in its third byte.
    constexpr sim::Cell zero{0x00, 0x00, 0x80, 0}, withGas{0x30, 0x75, 0x80, 0},
        withoutGas{0xE0, 0x93, 0x84, 0};
    // References use 16 bits with an offset of 0x8000, so 64 80 is 100 and 0A 80 is 10.
    constexpr sim::Cell ref100{0x64, 0x80, 0, 0}, ref10{0x0A, 0x80, 0, 0};
    // Channel 2 and channel 5 have no gas.
    const QList<CellWrite> cells = StandardGasCells({true, true, false, true, true, false});
    QList<QByteArray> expected;
    for (int i = 0; i < 36; ++i) {
        const int row = i / 6;
        // Row 5 is left out of the diagonal, so its six cells are all written as zero. Channel 2's
        // diagonal cell is 70 + 2 * 6 + 2 = 84, which gets the value for a channel without gas.
        const bool diagonal = i % 6 == row && row < 5;
        expected << cellWrite(70 + i, !diagonal ? zero : row == 2 ? withoutGas : withGas);
    }
    expected << cellWrite(258, ref100) << cellWrite(274, ref100) << cellWrite(290, ref10)
             << cellWrite(306, ref100) << cellWrite(322, ref100) << cellWrite(338, ref10)
             << cellWrite(341, 0x30, 0x75, 0x80, 0x00);
    EXPECT_TRUE(WriteCells(cells));
    EXPECT_EQ(frames(), expected);
    // Row 5, column 5 holds 0; channel 6 is not touched.
    EXPECT_EQ(module().cell(105), zero);
    EXPECT_EQ(module().cell(354), offset16(1000));
    EXPECT_EQ(module().cell(84), withoutGas);

    // The temperature calibration and the clearing of the cross-reference data.
    bus.clearReceived();
    EXPECT_TRUE(WriteCells(StandardTemperatureCells()));
    EXPECT_TRUE(WriteCells(CrossReferenceZeroCells()));
    // The same offsets apply here: 0x83E8 is 1000 and 0x830D40 is 200000. The cross-reference
    // cells are cleared to four plain zero bytes, not to the offset zero used in the matrix.
    EXPECT_EQ(frames(), (QList<QByteArray>{cellWrite(354, 0xE8, 0x83, 0x00, 0x00),
                                           cellWrite(357, 0x40, 0x0D, 0x83, 0x00), cellWrite(267, 0, 0, 0, 0),
                                           cellWrite(283, 0, 0, 0, 0), cellWrite(299, 0, 0, 0, 0),
                                           cellWrite(315, 0, 0, 0, 0), cellWrite(331, 0, 0, 0, 0),
                                           cellWrite(347, 0, 0, 0, 0)}));
    EXPECT_EQ(module().storeCount, 0);
}

TEST_F(ElchDevice, CellWritesStopAtTheFirstCellTheModuleDoesNotTake) {
    using namespace elch;
    // A refused cell: the module answers 162 in place of the bytes.
    module().readOnly[80] = true;
    EXPECT_FALSE(WriteCells(StandardGasCells({true, true, true, true, true, true})));
    // Cells 70 to 80 make 11 frames: a refusal ends the run at once and is not retried, unlike
    // silence below.
    EXPECT_EQ(frames().size(), 11);
    // A silent module.
    bus.clearReceived();
    module().readOnly.clear();
    // The limit counts all frames heard so far, so it is set relative to framesHeard.
    module().silentAfterFrames = module().framesHeard + 2;
    EXPECT_FALSE(WriteCells(CrossReferenceZeroCells()));
    EXPECT_EQ(frames().size(), 2 + 3) << "two taken, then three tries of the third";
}

TEST_F(ElchDevice, FactorySaveAndRestoreCopy60To415AndBackCellByCell) {
    using namespace elch;
    // Make the working settings differ from the copy.
    module().setCell(62, {9, 9, 9, 9});
    module().setCell(415, {1, 2, 3, 4});
    QList<int> progress;
    EXPECT_EQ(modulecells::copyArea(FactoryArea, false, [&](int i) { progress << i; }), 356);
    // Each of the 356 cells costs one read and one write, so cell 60 + i has its frames at 2i and
    // 2i + 1. Cell 62 is thus written by frame 5. The assertion also guards the indexing that
    // follows.
    ASSERT_EQ(frames().size(), 712);
    EXPECT_EQ(frames().at(0), cellRead(60));
    EXPECT_EQ(frames().at(1), cellWrite(512, 2, 0, 0, 0));
    EXPECT_EQ(frames().at(5), cellWrite(514, 9, 9, 9, 9));
    EXPECT_EQ(frames().at(711), cellWrite(867, 1, 2, 3, 4));
    EXPECT_EQ(progress.size(), 356);
    EXPECT_EQ(progress.last(), 355);
    // The saved copy lies 452 cells above the working settings: 60 to 415 goes to 512 to 867.
    for (int c = 60; c <= 415; ++c)
        ASSERT_EQ(module().cell(std::uint16_t(c + 452)), module().cell(std::uint16_t(c))) << c;

    // Clearing the working cell first means the nines found afterwards can only have come from the
    // copy.
    module().setCell(62, {0, 0, 0, 0});
    bus.clearReceived();
    EXPECT_EQ(modulecells::copyArea(FactoryArea, true), 356);
    EXPECT_EQ(frames().at(0), cellRead(512));
    EXPECT_EQ(frames().at(5), cellWrite(62, 9, 9, 9, 9));
    EXPECT_EQ(module().cell(62), (sim::Cell{9, 9, 9, 9}));
    EXPECT_EQ(module().storeCount, 0);
}

TEST_F(ElchDevice, FactoryCopiesStopWhereTheModuleFallsSilentOrRefuses) {
    using namespace elch;
    module().silentAfterFrames = module().framesHeard + 20; // ten cells, then silence
    EXPECT_EQ(modulecells::copyArea(FactoryArea, false), 10);
    EXPECT_EQ(framesOf(19).size(), 10);
    module().silentAfterFrames = -1;
    module().readOnly[100] = true;
    // Restoring writes 60 upwards, so cells 60 to 99 succeed and cell 100 is refused: the result
    // counts completed cells only.
    EXPECT_EQ(modulecells::copyArea(FactoryArea, true), 40);
    EXPECT_EQ(module().storeCount, 0);
}

TEST_F(ElchDevice, ZeroingCopiesTheChannelToWhereTheWholeCopyKeepsIt) {
    using namespace elch;
    // Cell 514 is the saved copy of channel 2's zero shift, 62 + 452. It is taken before zeroing
    // so that a change would show.
    const sim::Cell savedShift = module().cell(514);
    const ZeroingResult zeroed = Zero(2, false);
    EXPECT_TRUE(zeroed.answered);
    EXPECT_EQ(zeroed.zeroSignal, 900);
    QList<QByteArray> expected{channelCommand(5, 2, 0), zeroSignalRead(2)};
    // The copy alternates read and write from 288 to 304, each cell going 452 higher, to 740 to
    // 756. The expected bytes come from the module's own cells after zeroing.
    for (int k = 0; k < 17; ++k)
        expected << cellRead(288 + k) << cellWrite(740 + k, module().cell(std::uint16_t(288 + k)));
    EXPECT_EQ(frames(), expected);
    // The saved zero shifts and matrix stay where the whole copy keeps them.
    EXPECT_EQ(module().cell(514), savedShift);
    EXPECT_EQ(module().storeCount, 0);

    bus.clearReceived();
    EXPECT_EQ(Zero(6, true).zeroSignal, 0);
    EXPECT_EQ(frames().first(), to(bytes({20, 0, 6, 0, 0, 0, 0, 0})));
    EXPECT_EQ(frames().last(), cellWrite(820, module().cell(368)));

    // A silent module: nothing after the unanswered command.
    bus.clearReceived();
    module().silentAfterFrames = module().framesHeard;
    linkState().CommandTickMs = 2;
    EXPECT_FALSE(Zero(1, false).answered);
    // The three frames are the tries of the command itself; neither the zero signal read nor any
    // copy follows.
    EXPECT_EQ(frames().size(), 3);
}

TEST_F(ElchDevice, CalibrationScalesByTheDecimalsAndTheNtcChannelNot) {
    using namespace elch;
    struct Case {
        int channel;
        std::optional<int> decimals;
        double reference;
        std::optional<int> sent; // the value, without its offset
    } cases[] = {{0, 0, 100, 100},
                 {2, 1, 12.5, 125},
                 {3, 2, 1.5, 150},
                 {4, 3, 0.25, 250},
                 {6, 1, 1000, 1000},
                 {6, std::nullopt, 1000, 1000},
                 {1, std::nullopt, 5, std::nullopt},
                 {2, 1, 4000, std::nullopt}};
    // The factor is ten to the power of the decimals, so 12.5 with one decimal is sent as 125.
    // Channel 6 always uses 1, even when its decimals are unknown, while channel 1 without
    // decimals gets no factor. In the last case 4000 becomes 40000, above the 32767 that the
    // 16-bit offset form can hold, and is refused before a frame is sent.
    for (const Case& c : cases) {
        bus.clearReceived();
        const auto factor = CalibrationFactor(c.channel, c.decimals);
        if (!factor) {
            EXPECT_FALSE(c.sent) << c.channel;
            continue;
        }
        const Outcome outcome = Calibrate(c.channel, c.reference, *factor);
        if (c.sent) {
            EXPECT_EQ(outcome, Outcome::Done) << c.channel;
            EXPECT_EQ(frames(), QList<QByteArray>{channelCommand(6, c.channel, *c.sent)}) << c.channel;
        } else {
            EXPECT_EQ(outcome, Outcome::Refused) << c.channel;
            EXPECT_TRUE(frames().isEmpty());
        }
    }
}

TEST_F(ElchDevice, BaudCodeIsReadBack) {
    using namespace elch;
    EXPECT_EQ(WriteBaud(0), 0);
    EXPECT_EQ(frames(), (QList<QByteArray>{byteWrite(0, 0, 0), cellRead(0)}));
    // The module now keeps its old value, so writing 1 still returns 0: the result is the code
    // read back, not the one requested.
    module().keepOldValues = true;
    EXPECT_EQ(WriteBaud(1), 0);
}

} // namespace
