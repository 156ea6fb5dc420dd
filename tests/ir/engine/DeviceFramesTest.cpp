/*
 * Checks the exact frames with which the device object writes, stores and reads back X20,
 * calibration points, the calibration date, zeroing and the 256-entry characteristic, played
 * against a simulated module. Each test prepares the IR state or module cells, calls one or more
 * device methods, then compares the frames received, the cells and the state. Signed values travel
 * with 8388608 added, so that -8388608 to 8388607 fits three bytes, low byte first. In the frames,
 * 18 starts a word write, 19 a whole-cell write, 17 a read and 0 the store command. Points and
 * tables must be set up in the state before they are sent.
 */
#include "ir/engine/IrDeviceFixture.h"

#include "core/CoreState.h"
#include "ir/engine/IrFileNames.h"
#include "ir/engine/IrFit.h"

#include <QFile>

namespace {

class IrDeviceFrames : public IrDeviceFixture {};

// The offset value 0x81F0B3 is split into the low word 0xF0B3 at byte 0 and the high word 0x0081
// at byte 2. Cell and state are zeroed first, so that the final 127155 can only come from this
// call.
TEST_F(IrDeviceFrames, X20GoesAsTwoWordsIsStoredAndReadBack) {
    bus.module(1).setCell(61, {0, 0, 0, 0});
    irState().IrX20 = 0;
    EXPECT_TRUE(device.ZapiszX20(127155)); // 127155 + 8388608 = 0x81F0B3
    EXPECT_EQ(frames(), (QList<QByteArray>{bytes({18, 1, 61, 0, 0, 0xB3, 0xF0, 0}),
                                           bytes({18, 1, 61, 0, 2, 0x81, 0, 0}),
                                           bytes({0, 1, 0, 0, 0, 0, 0, 0}), cellRead(61)}));
    EXPECT_EQ(irState().IrX20, 127155);
    EXPECT_EQ(bus.module(1).storeCount, 1);
}

TEST_F(IrDeviceFrames, X20FailsOnADifferentReadBackAndSendsNothingThatDoesNotFit) {
    // One read of cell 61 is answered with another value, here with the lowest bit flipped, so
    // 130000 comes back as 130001. The call fails, but the state follows the module.
    irModule->otherReadBack = {1, 61, 61};
    EXPECT_FALSE(device.ZapiszX20(130000));
    EXPECT_EQ(irState().IrX20, 130000 ^ 1); // what the module holds, as it answered

    bus.clearReceived();
    // 8388607.6 rounds to 8388608, one above the largest value that fits. It and the NaN are
    // turned down before a frame goes out, while -8388608 becomes 0 with the offset and is sent.
    EXPECT_FALSE(device.ZapiszX20(8388607.6));
    EXPECT_FALSE(device.ZapiszX20(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(device.ZapiszX20(-8388608));
}

TEST_F(IrDeviceFrames, X20UnansweredStoresNothingAndKeepsTheValueHeld) {
    // An empty array from the script means that no answer comes; nullopt leaves the frame to the
    // simulated module.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        return frame.at(0) == 18 ? std::optional(QByteArray()) : std::nullopt;
    };
    irState().IrX20 = 4711;
    EXPECT_FALSE(device.ZapiszX20(127155));
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_TRUE(framesOf(17).isEmpty());
    EXPECT_EQ(irState().IrX20, 4711);
}

// This variant keeps X20 in cell 65, one byte further on. The low byte 0xB3 goes alone to byte 1
// with command 16, then 0xF0 and 0x81 go as a word to byte 2, and byte 0 of the cell stays 0.
TEST_F(IrDeviceFrames, StandAloneX20GoesIntoBytes1To3) {
    ir::IrDevice standAlone(ir::standAloneIrVariant());
    EXPECT_TRUE(standAlone.ZapiszX20(127155));
    EXPECT_EQ(frames().mid(0, 2), (QList<QByteArray>{bytes({16, 1, 65, 0, 1, 0xB3, 0, 0}),
                                                     bytes({18, 1, 65, 0, 2, 0xF0, 0x81, 0})}));
    EXPECT_EQ(bus.module(1).cell(65), (sim::Cell{0, 0xB3, 0xF0, 0x81}));
    EXPECT_EQ(irState().IrX20, 127155);
}

// The example points set up in the IR state, row 3 unticked.
void setUpPoints() {
    ir::IrGrid grid = exampleGrid();
    grid.row(3).ticked = false;
    ir::UstalTabKal(grid, irState());
}

// The 33 frames are 11 rows of three cells: concentration, Ch1 and Ch2. Row 1 starts at cells 20,
// 40 and 80, so frames 3 to 5 are row 2 at 21, 41 and 81. The factory set puts the same row at
// 101, 121 and 141. In the last byte of the concentration cell 0 means active and 255 inactive.
TEST_F(IrDeviceFrames, PointsGoRowByRowWithTheirActiveFlag) {
    setUpPoints();
    EXPECT_TRUE(device.OdeslijPunktyKalibracyjne());
    const QList<QByteArray> sent = frames();
    ASSERT_EQ(sent.size(), 33);
    EXPECT_EQ(sent.mid(3, 3), (QList<QByteArray>{cellWrite(21, {0xE8, 0x03, 0x80, 0}),    // 1000 ppm, ticked
                                                 cellWrite(41, {0x6F, 0x2E, 0x85, 0}),    // Ch1 339567
                                                 cellWrite(81, {0xB3, 0xF0, 0x81, 0})})); // Ch2 127155
    EXPECT_EQ(sent[6], cellWrite(22, {0xD0, 0x07, 0x80, 255})); // 2000 ppm, not ticked
    // Sending the points does not send the store command.
    EXPECT_EQ(bus.module(1).storeCount, 0);

    bus.clearReceived();
    EXPECT_TRUE(device.OdeslijPunktyKalibracyjneFactory());
    EXPECT_EQ(frames().mid(3, 3),
              (QList<QByteArray>{cellWrite(101, {0xE8, 0x03, 0x80, 0}), cellWrite(121, {0x6F, 0x2E, 0x85, 0}),
                                 cellWrite(141, {0xB3, 0xF0, 0x81, 0})}));
}

// A concentration of 162 comes back in the echo as data byte 0, and it must not be taken for a
// refusal. A real refusal is an answer too, so the write is not tried again: one frame goes out
// and the call ends.
TEST_F(IrDeviceFrames, AnEchoed162PassesARefusalFails) {
    setUpPoints();
    irState().IrCalPoints[1][ir::PointConcentration] = 162; // data byte 0 is 162
    EXPECT_TRUE(device.OdeslijPunktyKalibracyjne());
    EXPECT_EQ(frames()[0], cellWrite(20, {162, 0, 0x80, 0}));

    bus.clearReceived();
    irModule->refuseWrites = true;
    EXPECT_FALSE(device.OdeslijPunktyKalibracyjne());
    EXPECT_EQ(frames().size(), 1); // stops at the first write not taken
    EXPECT_FALSE(device.OdeslijDateKalibracji());
}

TEST_F(IrDeviceFrames, PointsStopAtTheFirstUnansweredWriteAndSendNothingThatDoesNotFit) {
    setUpPoints();
    // The module answers four frames and then falls silent, so row 1 and the concentration of row
    // 2 get through and the Ch1 write of row 2 fails. Busy must be cleared on this way out as
    // well.
    bus.module(1).silentAfterFrames = 4;
    EXPECT_FALSE(device.OdeslijPunktyKalibracyjne());
    EXPECT_EQ(framesOf(19).size(), 4 + 3); // the fifth write is tried three times
    EXPECT_FALSE(coreState().Busy);

    bus.clearReceived();
    bus.module(1).silentAfterFrames = -1;
    // Row 7 is one above the largest value. Not even the six good rows before it are sent, so the
    // whole set has to be checked before the first write.
    irState().IrCalPoints[7][ir::PointCh1] = 8388608;
    EXPECT_FALSE(device.OdeslijPunktyKalibracyjneFactory());
    EXPECT_TRUE(frames().isEmpty());
}

// The day count is written as it is, low byte first, without the 8388608 added to signals and
// concentrations.
TEST_F(IrDeviceFrames, TheDateIsTheDayCountFrom30December1899) {
    EXPECT_TRUE(device.OdeslijDateKalibracji(QDate(2024, 3, 15))); // day 45366 = 0xB136
    EXPECT_EQ(frames(), QList<QByteArray>{cellWrite(1, {0x36, 0xB1, 0, 0})});
}

// The zeroing frame starts with 5 and its removal with 20, each followed by its own store command.
// On a silent bus the removal is tried three times and no store follows, so an unconfirmed change
// is not made permanent.
TEST_F(IrDeviceFrames, ZeroingAndItsRemovalStoreOnlyWhenAnswered) {
    EXPECT_TRUE(device.UsuwajZerowanie(0));
    EXPECT_TRUE(device.ZeroChannel(0));
    EXPECT_EQ(frames(),
              (QList<QByteArray>{bytes({20, 1, 0, 0, 0, 0, 0, 0}), bytes({0, 1, 0, 0, 0, 0, 0, 0}),
                                 bytes({5, 1, 0, 0, 0x80, 0, 0, 0}), bytes({0, 1, 0, 0, 0, 0, 0, 0})}));

    bus.clearReceived();
    bus.faults().silent = true;
    EXPECT_FALSE(device.UsuwajZerowanie(0));
    EXPECT_FALSE(device.ZeroChannel(0));
    EXPECT_EQ(framesOf(0).size(), 0);
    EXPECT_EQ(framesOf(20).size(), 3); // three tries
}

// The example characteristic fitted into the IR state.
void fitExampleCharacteristic() {
    ir::IrGrid grid = exampleGrid();
    ir::UstalTabKal(grid, irState());
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(ir::ObliczAproksymacje(irState(), 1, 5, 1607000));
}

TEST_F(IrDeviceFrames, EachEntryIsWrittenAndReadBack) {
    fitExampleCharacteristic();
    // The cells are cleared first, so that a matching read-back proves that the write arrived.
    for (int entry = 0; entry < 256; ++entry)
        bus.module(1).setCell(std::uint16_t(512 + entry), {0, 0, 0, 0});
    EXPECT_TRUE(device.OdeslijTabeleKalibracyjnaFactory());
    const QList<QByteArray> sent = frames();
    // Each of the 256 entries takes a write and a read directly after it, 512 frames in all. Entry
    // 0 lies in cell 512 and entry 255 in cell 767.
    ASSERT_EQ(sent.size(), 512);
    EXPECT_EQ(sent.mid(0, 2), (QList<QByteArray>{cellWrite(512, {0xB3, 0xF0, 0x81, 0}), cellRead(512)}));
    EXPECT_EQ(sent.mid(510, 2),
              (QList<QByteArray>{cellWrite(767, {0x3D, 0x22, 0x8D, 0}), cellRead(767)})); // 860733
    for (const int entry : {0, 12, 255}) {
        EXPECT_EQ(cellValue(512 + entry), irState().IrCharacteristic[entry][ir::EntryCalculated]);
        EXPECT_EQ(irState().IrCharacteristic[entry][ir::EntryFactory],
                  irState().IrCharacteristic[entry][ir::EntryCalculated]);
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty()); // the factory copy keeps no record
}

TEST_F(IrDeviceFrames, AMismatchStartsAgainAtEntry0) {
    fitExampleCharacteristic();
    // Entry 100 reads back wrongly once. The first pass ends there after 101 write and read pairs,
    // 202 frames, so frame 202 is entry 0 again and a full pass of 512 frames follows. A
    // repetition that succeeds shows no box.
    irModule->otherReadBack = {1, 768 + 100, 768 + 100};
    EXPECT_TRUE(device.OdeslijTabeleKalibracyjna(exampleGrid()));
    EXPECT_EQ(frames().size(), 2 * 101 + 2 * 256);
    EXPECT_EQ(frames()[202], cellWrite(768, {0xB3, 0xF0, 0x81, 0}));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(cellValue(768 + 255), 860733);
}

TEST_F(IrDeviceFrames, TheTwentyFirstFailedAttemptGivesUpWithOneBox) {
    fitExampleCharacteristic();
    // A count of -1 makes the wrong answers endless. Each attempt already fails at entry 0, which
    // costs one write and one read, hence 21 of each.
    irModule->otherReadBack = {-1, 768, 1023};
    EXPECT_FALSE(device.OdeslijTabeleKalibracyjna(exampleGrid()));
    EXPECT_EQ(framesOf(19).size(), 21);
    EXPECT_EQ(framesOf(17).size(), 21);
    EXPECT_EQ(boxTexts(), QStringList{"21 TxtSIR_030"});
    EXPECT_FALSE(coreState().Busy);
    // The record keeps every failed attempt, the one that gave up too, and no entry.
    QFile record(QDir(folder.path()).filePath(ir::CalibrationRecordName(exampleGrid().serial)));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(record.readAll()).split(u'\n');
    const qsizetype table = lines.indexOf("[ppm], [uV]");
    ASSERT_GE(table, 0);
    QStringList attempts;
    for (int k = 0; k < 21; ++k)
        attempts << ""
                 << " Saving error:"
                 << " ---- repetition --- ";
    // The extra empty string is what split leaves after the final line break.
    EXPECT_EQ(lines.mid(table + 1), attempts << "");
}

TEST_F(IrDeviceFrames, EntriesThatDoNotFitACellAreNotSent) {
    fitExampleCharacteristic();
    // One entry of 8388608 is enough to hold back the whole table, including the 200 entries
    // before it.
    irState().IrCharacteristic[200][ir::EntryCalculated] = 8388608;
    EXPECT_FALSE(device.OdeslijTabeleKalibracyjnaFactory());
    EXPECT_TRUE(frames().isEmpty());
}

// The reads are 2 * 256 for the active and factory tables plus five cells for each of the 11 point
// rows. The return value counts the reads left unanswered; only a result of 0 leaves the
// characteristic marked as read.
TEST_F(IrDeviceFrames, ReadingBackTakes567ReadsAndCountsTheUnanswered) {
    irState().IrCharacteristicRead = false;
    EXPECT_EQ(device.CzytajCharakterystykeIR(), 0);
    EXPECT_EQ(framesOf(17).size(), 567);
    EXPECT_TRUE(irState().IrCharacteristicRead);
    // A reference, so the expectations after the second call see what that call left in the state.
    const IrState& s = irState();
    EXPECT_EQ(s.IrCharacteristic[250][ir::EntryActive], 855543);
    EXPECT_EQ(s.IrCharacteristic[250][ir::EntryFactory], 855543);
    EXPECT_EQ(s.IrCalPoints[11][ir::UserConcentration], 10000);
    EXPECT_EQ(s.IrCalPoints[11][ir::FactoryCh1], 855543);
    EXPECT_EQ(s.IrCalPoints[11][ir::FactoryCh2], 127155);
    EXPECT_TRUE(s.IrCalPointActive[11][ir::UserPointActive]);

    // The active entry 32 and the user concentration of row 3 go unanswered.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        // The cell number is sent low byte first: cell 800 is 32 + 256 * 3. The casts keep bytes
        // above 127 from turning negative where char is signed.
        const int cell = std::uint8_t(frame.at(2)) + 256 * std::uint8_t(frame.at(3));
        if (frame.at(0) == 17 && (cell == 768 + 32 || cell == 22))
            return QByteArray();
        return std::nullopt;
    };
    bool stopEnabled = true;
    int stopChanges = 0;
    device.hooks.stopButtonEnabled = [&](bool on) { stopEnabled = on, ++stopChanges; };
    // A missing answer does not end the reading: both gaps are counted, their places take NoValue,
    // and one box reports the total. Row 3 also loses its active flag, which lies in the same cell
    // as the concentration.
    EXPECT_EQ(device.CzytajCharakterystykeIR(), 2);
    EXPECT_FALSE(s.IrCharacteristicRead);
    EXPECT_EQ(s.IrCharacteristic[32][ir::EntryActive], ir::NoValue);
    EXPECT_EQ(s.IrCalPoints[3][ir::UserConcentration], ir::NoValue);
    EXPECT_FALSE(s.IrCalPointActive[3][ir::UserPointActive]);
    EXPECT_EQ(boxTexts(), QStringList{"2 TxtIrCal_004"});
    EXPECT_TRUE(stopEnabled);
    // Two changes ending in enabled: the button is switched off for the reading and on again
    // afterwards.
    EXPECT_EQ(stopChanges, 2);
}

// Row 1 holds 0 ppm and comes back ticked and active although its flag byte says 255; row 6, with
// the same flag, stays unticked. With IrUnit 1 the grid shows percent, so 2000 ppm reads "0.2".
TEST_F(IrDeviceFrames, ReadCalPointsFillsTheGridAndTicksTheZeroPoint) {
    bus.module(1).setCell(20, {0, 0, 0x80, 255});       // row 1 stored inactive
    bus.module(1).setCell(25, {0xD0, 0x07, 0x80, 255}); // row 6 inactive, 2000 ppm
    irState().IrUnit = 1;
    ir::IrGrid grid;
    EXPECT_TRUE(device.ReadCalPoints(ir::PointSet::User, grid));
    EXPECT_EQ(framesOf(17).size(), 33);
    EXPECT_TRUE(grid.row(1).ticked);
    EXPECT_EQ(grid.row(1).concentration, "0");
    EXPECT_TRUE(irState().IrCalPointActive[1][ir::UserPointActive]);
    EXPECT_FALSE(grid.row(6).ticked);
    EXPECT_EQ(grid.row(6).concentration, "0.2");
    EXPECT_EQ(grid.row(11).concentration, "1");
    EXPECT_EQ(grid.row(11).ch1, "855 543");
    EXPECT_EQ(grid.row(11).ch2, "127 155");
}

// Unlike the reading of the characteristic, this one gives up at the first gap. The eighth read,
// Ch1 of row 3, gets no answer, so that field shows dashes while rows 1 and 2 keep what was read.
TEST_F(IrDeviceFrames, ReadCalPointsStopsAtTheFirstUnansweredRead) {
    bus.module(1).silentAfterFrames = 7; // rows 1 and 2, then row 3's concentration
    int activityChanges = 0;
    device.hooks.activityChanged = [&] { ++activityChanges; };
    ir::IrGrid grid;
    EXPECT_FALSE(device.ReadCalPoints(ir::PointSet::Factory, grid));
    EXPECT_TRUE(grid.row(3).ticked);
    EXPECT_EQ(grid.row(3).ch1, "------");
    EXPECT_EQ(grid.row(2).ch2, "127 155");
    EXPECT_EQ(activityChanges, 2);
    EXPECT_FALSE(coreState().Busy);
}

} // namespace
