// Reading the main settings into their pairs, against the simulated analyser.
#include "settings/MainSettingsFixture.h"

#include "settings/FuelNameText.h"

namespace {

using modSettings::MainSettingsValues;
using modSettings::Setting;

// Runs the reading of the main settings against a simulated analyser whose cells the cases preset
// or leave unanswered. A case fits a main unit of some type and firmware, sets up cells or a bus
// script, calls read(), and then checks both the decoded values and the cells asked for with
// command 17. Two results are kept apart: lastRead turns false when a guarded read fails and ends
// the reading, while ReadComplete turns false when a value that the save would write back could
// not be had. Copy 0 of a setting is what was read, copy 1 what the editor works on.
class MainSettingsRead : public MainSettingsFixture {};

TEST_F(MainSettingsRead, AMiniAnalyserKeepsItsFuelAndFactorsHigherAndHasNoChannelSix) {
    fitMainUnit(27, {8, 8, 0});
    const MainSettingsValues v = read();
    EXPECT_TRUE(lastRead);
    EXPECT_TRUE(v.ReadComplete);
    // The requests are checked as well as the values, because a read at another type's cell
    // numbers would otherwise go unseen. The fuel cells 400 to 409 stand in for 20 to 29, and the
    // factor cells 384 to 397 for 533 to 546.
    const QList<int> read = cells({17});
    for (int cell = 400; cell <= 409; ++cell)
        EXPECT_TRUE(read.contains(cell)) << cell;
    for (int cell = 384; cell <= 397; ++cell)
        EXPECT_TRUE(read.contains(cell)) << cell;
    for (int cell : {20, 29, 533, 546, 352})
        EXPECT_FALSE(read.contains(cell)) << cell;
    EXPECT_TRUE(read.contains(70));
    EXPECT_EQ(v.FuelName[0], QStringLiteral("Natural gas         "));
    EXPECT_EQ(v.value(Setting::FuelHeatingValue, 1), 359);
    // Element 13 is the last of the fourteen factors, so it comes from cell 384 + 13 = 397.
    EXPECT_EQ(v.value(Setting::PpmToMgFactors, 1, 13), 1000);
    EXPECT_EQ(v.value(Setting::StorageDays, 0), 7);
    EXPECT_EQ(v.ChannelType0, 5);
    // Copy-0 settings wait for the window's controls.
    EXPECT_EQ(v.value(Setting::FuelDewPoint, 0), 3302);
    EXPECT_EQ(v.value(Setting::FuelDewPoint, 1), 0);
}

TEST_F(MainSettingsRead, TheAuxiliaryDisplayFlagsComeFromCellZeroOnlyWithoutTheNewStyleCycle) {
    struct Case {
        int type;
        std::array<int, 3> firmware;
        bool flagsFromCellZero;
        bool cell68Read;
    } cases[] = {
        {240, {10, 3, 4}, true, true},  // below 10.3.5: the display mask
        {240, {10, 3, 5}, true, true},  // still the mask, which the save writes there
        {230, {14, 2, 3}, false, true}, // new-style cycle: byte 2 is the zeroing period
        {28, {8, 8, 0}, true, false},   // a mini analyser below 10.3.5 keeps no gas flags
        {28, {9, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::SimModule& cpu = fitMainUnit(c.type, c.firmware);
        // 0xFD is 1111 1101 in binary: bit 0 is set and bit 1 is clear. A clear bit means the
        // auxiliary channel.
        cpu.setCell(0, {165, 0, 0xFD, 0});   // display 1 shows the auxiliary channel
        // 0xEF leaves bit 4 clear but bit 6 set, so a NOx flag taken straight from its own bit
        // would be 1. Row 6 must nevertheless come out equal to row 4.
        cpu.setCell(68, {0xEF, 0xFF, 0, 0}); // NO (row 4) in the auxiliary channel
        const MainSettingsValues v = read();
        // Display 1's bit is clear (auxiliary), display 0's set; flags never read stay 0.
        EXPECT_EQ(v.value(Setting::DisplayAuxFlags, 0, 0), c.flagsFromCellZero ? 1 : 0) << c.type;
        // This is 0 whether the bit was read as clear or never read. Display 0 is the one that
        // tells the two apart.
        EXPECT_EQ(v.value(Setting::DisplayAuxFlags, 0, 1), 0) << c.type;
        EXPECT_EQ(cells({17}).contains(68), c.cell68Read) << c.type;
        EXPECT_EQ(v.value(Setting::AuxGasFlags, 0, 0), c.cell68Read ? 1 : 0) << c.type;
        // Whatever cell 68 holds, NOx follows NO.
        EXPECT_EQ(v.value(Setting::AuxGasFlags, 0, 6), v.value(Setting::AuxGasFlags, 0, 4)) << c.type;
        EXPECT_EQ(v.value(Setting::AuxGasFlags, 1, 6), v.value(Setting::AuxGasFlags, 1, 4)) << c.type;
        TearDown();
    }
}

TEST_F(MainSettingsRead, AddressBlowBackAndCutOffsReadAsTheCellsHoldThem) {
    struct Case {
        int addressByte;
        qint64 address;
    } cases[] = {{0x30, 3}, {0xF0, 15}, {0x00, 0}};
    for (const Case& c : cases) {
        sim::SimModule& cpu = fitMainUnit(230, {14, 2, 3});
        // The address sits in the upper half of byte 3, so 0x30 reads as 0x30 / 16 = 3.
        cpu.setCell(5, {0, 0, 0, std::uint8_t(c.addressByte)});
        // Cut-off 2 lives in cell 129 + 2 = 131. Cut-offs are stored with 32768 added, so 0xFFFF
        // reads as 65535 - 32768 = 32767.
        cpu.setCell(131, {0xFF, 0xFF, 0, 0});
        // The bytes are seconds, minutes and hours with decimal digits in each half: 0x05, 0x10,
        // 0x02 is 2 h 10 min 5 s, and 0x10 counts as ten, not sixteen.
        cpu.setCell(126, {0x05, 0x10, 0x02, 0});
        const MainSettingsValues v = read();
        EXPECT_TRUE(lastRead);
        EXPECT_EQ(v.value(Setting::Rs485AddressSetting, 1), c.address);
        EXPECT_EQ(v.value(Setting::AuxCutOffs, 1, 2), 32767);
        EXPECT_EQ(v.value(Setting::AuxMeasureTime, 1), 2 * 3600 + 10 * 60 + 5);
        // Unlike the times above, the blow-back byte is handed over as it stands, without turning
        // its digits into a decimal number.
        EXPECT_EQ(v.value(Setting::BlowBackTime, 1), 0x15);
        EXPECT_EQ(v.value(Setting::TargetTemperature, 1), 2800);
        EXPECT_EQ(v.value(Setting::NoInNoxShare, 1), 9700);
    }
}

TEST_F(MainSettingsRead, CyrillicAndChineseTakeTheFuelNameFromTheSettingsFile) {
    fitMainUnit(230, {14, 2, 3});
    // The spaces around the name are deliberate: the read has to trim them before it pads the name
    // to the field's length.
    modMain::SaveIniValue(QStringLiteral("MainSettings"), QStringLiteral("MS_FuelName"),
                          QStringLiteral(" Газ "));
    for (qint16 charset : {204, 136, 238}) {
        appState().Lang.intCharset = charset;
        const MainSettingsValues v = read();
        const QString expected = charset == 238 ? QStringLiteral("Natural gas") : QStringLiteral("Газ");
        EXPECT_EQ(v.FuelName[0], modSettings::FuelNameField(expected)) << charset;
        // The name fills both copies during the read itself, so it does not depend on takeOver()
        // as the copy-0 settings do.
        EXPECT_EQ(v.FuelName[1], v.FuelName[0]) << charset;
    }
}

TEST_F(MainSettingsRead, ResultKeysThatAreNoNumberGiveTheirDefaults) {
    fitMainUnit(230, {14, 2, 3});
    modMain::SaveIniValues(QStringLiteral("MainSettings"),
                           {{QStringLiteral("ResultHead"), QStringLiteral("yes")},
                            {QStringLiteral("ResultSize"), QStringLiteral("1")},
                            {QStringLiteral("ResultSizeMB"), QStringLiteral("5000")}});
    const MainSettingsValues v = read();
    EXPECT_EQ(v.value(Setting::ResultHead, 1), 1);
    EXPECT_EQ(v.value(Setting::ResultSize, 1), 1);
    // 5000 is a number, yet it is not taken over either: the size falls back to 5. The plain "1"
    // of ResultSize is kept.
    EXPECT_EQ(v.value(Setting::ResultSizeMB, 1), 5);
}

TEST_F(MainSettingsRead, AGuardedReadWithoutAnswerEndsTheRead) {
    fitMainUnit(230, {14, 2, 3});
    bus.script = sim::leaveUnanswered(17, 69);
    const MainSettingsValues v = read();
    EXPECT_FALSE(lastRead);
    EXPECT_FALSE(v.ReadComplete);
    const QList<int> read = cells({17});
    // Cell 69 is the last one asked for, so nothing is requested after a guarded read fails, cell
    // 65 included.
    EXPECT_EQ(read.last(), 69);
    EXPECT_FALSE(read.contains(65));
    // What came before is there; the rest kept its value.
    EXPECT_EQ(v.value(Setting::PumpCapacity, 1), 200);
    EXPECT_EQ(v.value(Setting::NoInNoxShare, 1), 0);
}

TEST_F(MainSettingsRead, AnUnansweredValueTheSaveWritesBackMakesTheReadIncomplete) {
    struct Case {
        int cell;
        bool complete;
    } cases[] = {
        {62, false}, {128, false}, {14, false}, {0, false}, // written back
        {256, true}, {352, true},  {71, true},              // channel types, pressure limit: never written
    };
    for (const Case& c : cases) {
        fitMainUnit(230, {14, 2, 3});
        bus.script = sim::leaveUnanswered(17, c.cell);
        const MainSettingsValues v = read();
        EXPECT_TRUE(lastRead) << c.cell; // no guarded read failed
        // ReadComplete is what later lets the save go ahead. A missing value that is only
        // displayed must not block it, while one that would be written back has to, or the save
        // would overwrite the analyser's cell with a value never read.
        EXPECT_EQ(v.ReadComplete, c.complete) << c.cell;
    }
    // Cell 13 of a type 30 is written by its own box at once, never by the save.
    fitMainUnit(30, {8, 8, 0});
    bus.script = sim::leaveUnanswered(17, 13);
    EXPECT_TRUE(read().ReadComplete);
    // Shows that cell 13 was really asked for; otherwise the check before it would pass without
    // the fault ever being met.
    EXPECT_TRUE(cells({17}).contains(13));
    // The gas route is written back.
    fitMainUnit(230, {14, 2, 3});
    bus.script = sim::leaveUnanswered(17, 0);
    EXPECT_FALSE(read().ReadComplete);
}

TEST_F(MainSettingsRead, TypesTwentyFiveAndTwentySixReadNoFuelOrFactors) {
    fitMainUnit(25, {8, 8, 0});
    const MainSettingsValues v = read();
    EXPECT_TRUE(lastRead);
    EXPECT_TRUE(v.ReadComplete);
    // Both the CPU ranges and the mini analyser ranges are excluded, so the type cannot fall back
    // to either layout.
    for (int cell : cells({17}))
        EXPECT_FALSE((cell >= 20 && cell <= 29) || (cell >= 533 && cell <= 546) ||
                     (cell >= 384 && cell <= 409))
            << cell;
}

TEST_F(MainSettingsRead, TypeTwentyNineReadsItsStartUpCellsAsTheOtherMiniAnalysersDo) {
    fitMainUnit(29, {8, 8, 0});
    const MainSettingsValues v = read();
    EXPECT_TRUE(cells({17}).contains(70));
    // Cell 13 is read on a type 30, so this keeps a type 29 from being treated like its neighbour.
    EXPECT_FALSE(cells({17}).contains(13));
    EXPECT_EQ(v.value(Setting::StartUpDelay, 0), 30);
}

} // namespace
