// The save sequence of the main settings: exact frames against the simulated analyser.
#include "settings/MainSettingsFixture.h"

#include "core/IniFile.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "settings/FuelNameText.h"

#include <QFile>

#include <functional>
#include <ostream>

namespace modSettings {

// Checks the save of the main settings by the exact frames it sends, their order and what the
// analyser holds afterwards. A case fits a unit, calls readForEditing(), changes copy 1 of some
// settings, installs a bus script if it needs a fault, and calls save(); the script comes after
// the read unless the read itself is to fail. The parameterised cases then read once more and let
// SettingsNotKept compare what was sent, how the writes were answered and what came back. PrintTo
// sits in the namespace of SettingElement so that the test library finds it and names the row and
// element in a failed comparison.
void PrintTo(const SettingElement& e, std::ostream* os) {
    *os << RowOf(e.setting).name << '[' << e.element << ']';
}

} // namespace modSettings

namespace {

using modSettings::MainSettingsValues;
using modSettings::SaveOutcome;
using modSettings::Setting;
using modSettings::SettingElement;
using SaveResult = SaveOutcome::Result;

class MainSettingsSave : public MainSettingsFixture {
protected:
    // Read as the editor does, copy 1 following copy 0 as the window's controls would.
    MainSettingsValues readForEditing() {
        MainSettingsValues v = read();
        // The read leaves copy 1 of these rows at its starting value, for example a fuel dew point
        // of 0 beside a copy 0 of 3302. Without taking them over, the save would send those zeros.
        for (const modSettings::SettingRow& row : modSettings::SettingRows())
            if (row.copy0Only)
                v.takeOver(row.id);
        // Drops the frames of the read, so that a case looking at frames() sees only what happens
        // after it.
        bus.clearReceived();
        return v;
    }

    SaveOutcome save(MainSettingsValues& v) {
        // Each save starts with an empty frame list, so a second save in the same case is not
        // judged by the frames of the first.
        bus.clearReceived();
        return modSettings::WriteMainSettings(v);
    }

    static QByteArray frame(std::initializer_list<int> values) { return bytes(values); }
    // Gives "-" when the key is absent, which lets a case tell a key never written from one
    // written with a value.
    QString iniValue(const char* key) const {
        return modMain::ReadIniValue(QStringLiteral("MainSettings"), QString::fromLatin1(key),
                                     QStringLiteral("-"));
    }
};

TEST_F(MainSettingsSave, AnOldMiniAnalyserWritesItsWorkModeFirstAndNoDisplayModesOrGasFlags) {
    fitMainUnit(27, {8, 8, 0});
    MainSettingsValues v = readForEditing();
    v.set(Setting::MiniWorkMode, 1, 2);
    const SaveOutcome outcome = save(v);
    ASSERT_TRUE(outcome.saved());
    const QList<QByteArray> w = writes();
    ASSERT_GE(w.size(), 13);
    // A command 16 frame holds the command, the device address byte, the cell number low byte
    // first, the byte within the cell, the new value and two zeros. Here byte 0 of cell 0 becomes
    // 2.
    EXPECT_EQ(w[0], frame({16, 0, 0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(w[1], frame({16, 0, 70, 0, 0, 30, 0, 0}));
    EXPECT_EQ(w[2], frame({16, 0, 70, 0, 2, 7, 0, 0}));
    // After the work mode and the two start-up bytes come ten fuel cells, writes 3 to 12, and
    // fourteen factor cells, writes 13 to 26. The comparison with a list fixes their order too.
    QList<int> fuelAndFactors;
    for (int i = 3; i < 3 + 10 + 14; ++i)
        fuelAndFactors << cellOf(w[i]);
    QList<int> expected;
    for (int cell = 400; cell <= 409; ++cell)
        expected << cell;
    for (int cell = 384; cell <= 397; ++cell)
        expected << cell;
    EXPECT_EQ(fuelAndFactors, expected);
    for (const QByteArray& f : w) {
        EXPECT_NE(cellOf(f), 67);
        EXPECT_NE(cellOf(f), 68);
        EXPECT_NE(cellOf(f), 66); // the target temperature is a CPU's
        EXPECT_NE(cellOf(f), 71);
        EXPECT_FALSE(cellOf(f) >= 129 && cellOf(f) <= 144) << "the smart-zeroing buffer";
        // writes() includes frames of command 0, the store, so this check would see one.
        EXPECT_NE(f.at(0), 0) << "no store command";
    }
    // Cell 65 bytes 1..3 are the sensor's X20 parameter: byte 0 alone.
    EXPECT_TRUE(w.contains(frame({16, 0, 65, 0, 0, 85, 0, 0})));
}

TEST_F(MainSettingsSave, TheFuelNameGoesOutAsWindows1250WithQuestionMarks) {
    fitMainUnit(230, {14, 2, 3});
    MainSettingsValues v = readForEditing();
    v.FuelName[1] = modSettings::FuelNameField(QStringLiteral("Gaz łąka ☃"));
    ASSERT_TRUE(save(v).saved());
    const QList<QByteArray> w = writes();
    // A command 19 frame carries all four bytes of a cell right after the cell number, so the
    // twenty-byte name fills cells 20 to 24.
    EXPECT_EQ(w[0], frame({19, 0, 20, 0, 'G', 'a', 'z', ' '}));
    // 0xB3 and 0xB9 are the Windows-1250 codes of the two Polish letters. The snowman in the next
    // cell has no code there and goes out as one question mark.
    EXPECT_EQ(w[1], frame({19, 0, 21, 0, 0xB3, 0xB9, 'k', 'a'}));
    EXPECT_EQ(w[2], frame({19, 0, 22, 0, ' ', '?', ' ', ' '}));
    // Cell 29 is sent whole: the fuel kind 0, a zero byte, then the dew point low byte first,
    // 0x0CE6 = 3302.
    EXPECT_EQ(w[9], frame({19, 0, 29, 0, 0, 0, 0xE6, 0x0C}));
}

TEST_F(MainSettingsSave, DisplaysTakeTheAuxiliaryFlagOfTheGasTheyShowFromFirmware1035) {
    struct Case {
        std::array<int, 3> firmware;
        int mask;
    } cases[] = {
        // Display 2 shows NO2mg (row 5, auxiliary), 3 NOrel (row 4, not), 4 Tamb (keeps its flag 0).
        {{10, 3, 5}, 0b1110'1011},
        // Below 10.3.5 every display keeps the flag it had.
        {{10, 3, 4}, 0b1110'1111},
    };
    for (const Case& c : cases) {
        fitMainUnit(240, c.firmware);
        // The groups are set after fitMainUnit(), because that call builds the catalogue and these
        // entries belong on top of it.
        BlockCatalogueTable& blocks = blockState().BlockTable;
        blocks[30].Group = 6;
        blocks[53].Group = 8;
        blocks[17].Group = 4;
        MainSettingsValues v = readForEditing();
        // Both displays start with flag 1, so the clear bit 2 expected from 10.3.5 on can only
        // come from the gas that display 2 shows.
        for (int n : {2, 3})
            v.set(Setting::DisplayAuxFlags, 1, 1, n);
        v.set(Setting::DisplayAuxFlags, 1, 0, 4);
        v.set(Setting::DisplayBlocks, 1, 30, 2);
        v.set(Setting::DisplayBlocks, 1, 53, 3);
        v.set(Setting::DisplayBlocks, 1, 17, 4);
        v.set(Setting::AuxGasFlags, 1, 0, 5);
        v.set(Setting::AuxGasFlags, 1, 1, 4);
        v.set(Setting::GasRouteFlags, 1, 1, 1); // the auxiliary route is there
        ASSERT_TRUE(save(v).saved());
        // The mask is byte 2 of cell 0, one bit per display. In 1110 1011 displays 2 and 4 are
        // clear; in 1110 1111 only display 4 is, as it was set by hand.
        EXPECT_TRUE(writes().contains(frame({16, 0, 0, 0, 2, c.mask, 0, 0}))) << c.firmware[2];
    }
}

TEST_F(MainSettingsSave, WithoutTheAuxiliaryRouteNoGasIsMeasuredInTheAuxiliaryChannel) {
    fitMainUnit(230, {14, 2, 3});
    MainSettingsValues v = readForEditing();
    v.set(Setting::GasRouteFlags, 1, 0, 1);
    // Asks for row 3 in the auxiliary channel, where 0 means auxiliary. With the route flag off
    // this request must not reach the analyser.
    v.set(Setting::AuxGasFlags, 1, 0, 3);
    ASSERT_TRUE(save(v).saved());
    const QList<QByteArray> w = writes();
    // 255 sets every bit of the byte, which puts all its gases in the main channel; the next check
    // expects the same for the second byte of flags.
    EXPECT_TRUE(w.contains(frame({16, 0, 68, 0, 0, 255, 0, 0})));
    EXPECT_TRUE(w.contains(frame({16, 0, 68, 0, 1, 255, 0, 0})));
    // No display mask on the new-style cycle, whose cell 0 byte 2 is the zeroing period.
    for (const QByteArray& f : w)
        EXPECT_FALSE(cellOf(f) == 0 && f.at(0) == 16 && f.at(4) == 2);
}

TEST_F(MainSettingsSave, AnUnansweredWriteStopsTheSaveWithoutAStore) {
    fitMainUnit(230, {14, 2, 3});
    MainSettingsValues v = readForEditing();
    bus.script = sim::leaveUnanswered(19, 62);
    const SaveOutcome outcome = save(v);
    EXPECT_EQ(outcome.result, SaveResult::WriteUnanswered);
    // The outcome carries the cell at which the save stopped.
    EXPECT_EQ(outcome.cell, 62);
    QList<int> written;
    // A cell can be sent more than once, so each is listed at its first appearance, which leaves
    // the order of the save to compare.
    for (const QByteArray& f : writes())
        if (!written.contains(cellOf(f)))
            written << cellOf(f);
    QList<int> expected;
    for (int cell = 20; cell <= 29; ++cell)
        expected << cell;
    for (int cell = 533; cell <= 546; ++cell)
        expected << cell;
    // Cell 62 closes the list: nothing that would follow it goes out once its write has failed.
    expected << 2 << 69 << 65 << 66 << 61 << 14 << 62;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(bus.module(0).storeCount, 0);
    EXPECT_TRUE(coreState().Busy) << "a stopped save keeps Busy until the window closes";
}

TEST_F(MainSettingsSave, BothDisplayModesAreSentAndEitherUnansweredStopsTheSave) {
    fitMainUnit(230, {14, 2, 3});
    MainSettingsValues v = readForEditing();
    // An empty answer from a script means silence, while std::nullopt lets the simulated analyser
    // answer as usual. Only byte 0 of cell 67 stays silent here.
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.at(0) == 16 && f.at(2) == 67 && f.at(4) == 0)
            return QByteArray();
        return std::nullopt;
    };
    const SaveOutcome outcome = save(v);
    EXPECT_EQ(outcome.result, SaveResult::WriteUnanswered);
    const QList<QByteArray> w = writes();
    // The write of byte 1 still goes out after byte 0 failed. The save checks the pair together
    // and stops only then, so this is the last frame.
    EXPECT_EQ(w.last(), frame({16, 0, 67, 0, 1, 1, 0, 0}));
}

TEST_F(MainSettingsSave, AnAddressChangeOnTheBusStoresAtOnceAndTheModuleTableFollows) {
    fitMainUnit(230, {14, 2, 3}, 3);
    bus.placeOnBus(3);
    MainSettingsValues v = readForEditing();
    ASSERT_EQ(v.value(Setting::Rs485AddressSetting, 0), 3);
    v.set(Setting::Rs485AddressSetting, 1, 5);
    // Stays empty if the hook never runs, so the later comparison fails in that case as well.
    // Taking the table entry inside the hook shows that the entry had moved before the list was
    // refilled.
    std::optional<std::uint8_t> listedAt;
    HookInstallations hooks;
    hooks.install(detectionHooks().rebuildRs485DeviceList,
                  [&listedAt] { listedAt = linkState().ModuleTable[5][0][0]; });
    ASSERT_TRUE(save(v).saved());
    EXPECT_EQ(listedAt, 230) << "the device list is refilled after the move";
    const QList<QByteArray> w = writes();
    // The address byte is the device number times 16. The frame goes to 0x30, device 3, and writes
    // 0x50, device 5, into byte 3 of cell 5.
    const qsizetype at = w.indexOf(frame({16, 0x30, 5, 0, 3, 0x50, 0, 0}));
    // indexOf gives -1 for a missing frame, and the check of the frame after it would then look at
    // the wrong place.
    ASSERT_GE(at, 0);
    EXPECT_EQ(w.at(at + 1), frame({0, 0x30, 0, 0, 0, 0, 0, 0})) << "the store goes to the old address";
    LinkState& s = linkState();
    EXPECT_EQ(s.Rs485Address, 5);
    EXPECT_EQ(s.DeviceAddress, 0x50);
    EXPECT_EQ(s.ModuleTable[5][0][0], 230);
    // The old entry goes back to 255 and its version text is emptied, so the unit is not listed at
    // two addresses.
    EXPECT_EQ(s.ModuleTable[3][0][0], 255);
    EXPECT_EQ(s.ModuleVersionText[5][0], QStringLiteral("14.2.3"));
    EXPECT_TRUE(s.ModuleVersionText[3][0].isEmpty());
    // The analyser now answers at its new address.
    modRozkazy::ReadCell(5);
    EXPECT_FALSE(s.NoAnswer);
}

TEST_F(MainSettingsSave, OutsideRs485ModeTheNewAddressIsWrittenWithoutAStore) {
    fitMainUnit(230, {14, 2, 3});
    MainSettingsValues v = readForEditing();
    v.set(Setting::Rs485AddressSetting, 1, 4);
    ASSERT_TRUE(save(v).saved());
    // Address 4 goes out as 4 * 16 = 0x40. The link was not using device addresses, so the
    // program's own DeviceAddress stays 0.
    EXPECT_TRUE(writes().contains(frame({16, 0, 5, 0, 3, 0x40, 0, 0})));
    EXPECT_EQ(bus.module(0).storeCount, 0);
    EXPECT_EQ(linkState().DeviceAddress, 0);
}

TEST_F(MainSettingsSave, TheResultKeysAreWrittenOnlyBySaveThatRanToTheEnd) {
    fitMainUnit(230, {14, 2, 3});
    MainSettingsValues v = readForEditing();
    v.set(Setting::ResultSizeMB, 1, 20);
    bus.script = sim::leaveUnanswered(19, 69);
    // The failure comes long after the value was edited but before the end of the save, and the
    // settings file must still lack the key.
    EXPECT_EQ(save(v).result, SaveResult::WriteUnanswered);
    EXPECT_EQ(iniValue("ResultSizeMB"), QStringLiteral("-"));
    bus.script = nullptr;
    v = readForEditing(); // as the save button does, which also brings the analyser back online
    v.set(Setting::ResultSizeMB, 1, 20);
    ASSERT_TRUE(save(v).saved());
    EXPECT_EQ(iniValue("ResultSizeMB"), QStringLiteral("20"));
    // A save that ran to its end releases Busy, unlike one stopped by an unanswered write.
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(MainSettingsSave, AnIncompleteReadOrAnOfflineAnalyserWritesNothing) {
    fitMainUnit(230, {14, 2, 3});
    bus.script = sim::leaveUnanswered(17, 128);
    MainSettingsValues v = readForEditing();
    // The fault is lifted before the save, so the refusal can only come from the incomplete values
    // and not from the link.
    bus.script = nullptr;
    EXPECT_EQ(save(v).result, SaveResult::ReadIncomplete);
    // frames() holds requests of every kind, so this also rules out a read, not just a write.
    EXPECT_TRUE(frames().isEmpty());

    v = readForEditing();
    // Set after a complete read, so that being offline is the only reason left for the refusal.
    linkState().NoAnswer = true;
    EXPECT_EQ(save(v).result, SaveResult::Offline);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(MainSettingsSave, AValueThatDoesNotFitItsBytesIsRefusedBeforeTheFirstWrite) {
    struct Case {
        Setting setting;
        int element;
        qint64 value;
    } cases[] = {
        {Setting::FuelCo2Max, 0, 65536},      {Setting::PpmToMgFactors, 13, -1},
        {Setting::TargetHysteresis, 0, -20},  {Setting::TargetTemperature, 0, 40000},
        {Setting::AuxCutOffs, 3, -32769},     {Setting::SdStoragePeriod, 0, 70000},
        {Setting::AuxMeasureTime, 0, 360000},
    };
    fitMainUnit(230, {14, 2, 3});
    // One read serves all the cases: a refused save sends nothing, so the analyser stays as it was
    // and each case starts from its own copy.
    const MainSettingsValues read = readForEditing();
    for (const Case& c : cases) {
        MainSettingsValues v = read;
        v.set(c.setting, 1, c.value, c.element);
        const SaveOutcome outcome = save(v);
        EXPECT_EQ(outcome.result, SaveResult::ValueDoesNotFit) << modSettings::RowOf(c.setting).name;
        // The outcome names the setting and the element, so the refusal can be traced to one value
        // even in a row of many, such as factor 13.
        EXPECT_EQ(outcome.setting, c.setting);
        EXPECT_EQ(outcome.element, c.element);
        EXPECT_TRUE(frames().isEmpty()) << modSettings::RowOf(c.setting).name;
    }
    // Rows the save does not write are not its business: cut-offs 14 and 15, a mini
    // analyser's cut-offs, the medium pressure limit.
    MainSettingsValues v = read;
    // Cut-offs 14 and 15 can be read but are not among the elements written, so even a value far
    // out of range there must not block the save.
    v.set(Setting::AuxCutOffs, 1, 99999, 14);
    v.set(Setting::MediumPressureLimit, 1, 99999);
    EXPECT_TRUE(save(v).saved());
}

TEST_F(MainSettingsSave, AuxiliaryTimesFlagsAndCutOffsTakeTheirCellsAndBytes) {
    fitMainUnit(230, {14, 2, 3});
    MainSettingsValues v = readForEditing();
    v.set(Setting::AuxMeasureTime, 1, 13 * 3600 + 7 * 60 + 59);
    v.set(Setting::AuxModeFlags, 1, 1, 1);
    // Rows 0 and 9 are there to be sent; rows 14 and 15 are set only to show that their bits stay
    // out of the frame.
    for (int row : {0, 9, 14, 15})
        v.set(Setting::AuxParamFlags, 1, 1, row);
    v.set(Setting::AuxCutOffs, 1, -100, 0);
    ASSERT_TRUE(save(v).saved());
    const QList<QByteArray> w = writes();
    // 13 h 7 min 59 s goes out as decimal digits, seconds first: 0x59, 0x07, 0x13.
    EXPECT_TRUE(w.contains(frame({19, 0, 126, 0, 0x59, 0x07, 0x13, 0})));
    EXPECT_TRUE(w.contains(frame({19, 0, 127, 0, 0x00, 0x01, 0x00, 0})));
    // Bit 1 is the flag set above; bit 0 was already set in the unit and has to survive the write.
    EXPECT_TRUE(w.contains(frame({16, 0, 128, 0, 0, 0x03, 0, 0})));
    // Rows 14 and 15 are never written as set.
    EXPECT_TRUE(w.contains(frame({18, 0, 128, 0, 1, 0x09, 0x02, 0})));
    // -100 is stored as 32768 - 100 = 32668 = 0x7F9C, low byte first.
    EXPECT_TRUE(w.contains(frame({18, 0, 129, 0, 0, 0x9C, 0x7F, 0})));
    // Cell 142 holds cut-off 13, the last one written; 0xFFFF is the largest value, 32767.
    EXPECT_TRUE(w.contains(frame({18, 0, 142, 0, 0, 0xFF, 0xFF, 0})));
    for (const QByteArray& f : w)
        EXPECT_FALSE(cellOf(f) == 143 || cellOf(f) == 144 || cellOf(f) == 71) << cellOf(f);
}

TEST_F(MainSettingsSave, EachKindOfMainUnitGetsItsOwnCells) {
    // A write is named by its cell, and for one-byte writes also by the byte: "0.2" is cell 0
    // byte 2 (the display mask), "0.0" cell 0 byte 0 (the mini analyser's work mode).
    struct Case {
        int type;
        std::array<int, 3> firmware;
        QStringList written;
        QStringList notWritten;
    } cases[] = {
        {144, {1, 0, 0}, {"20", "533", "66", "67.0", "68.0", "129"}, {"0.2", "0.0", "70.0", "71", "400"}},
        {152, {1, 0, 0}, {"20", "66", "67.1", "68.1", "142"}, {"0.2", "71", "143"}},
        {230, {14, 2, 3}, {"20", "66", "67.0", "68.0", "126", "51.0"}, {"0.2", "0.0", "71"}},
        {240, {10, 3, 4}, {"0.2", "66", "68.0", "129"}, {"0.0", "70.0", "71"}},
        {28,
         {8, 8, 0},
         {"0.0", "0.2", "70.0", "70.2", "400", "384", "65.0", "126"},
         {"20", "66", "67.0", "68.0", "129"}},
        {30, {9, 0, 0}, {"400", "65.0", "51.0"}, {"0.0", "0.2", "70.0", "66", "67.0", "68.0", "129"}},
    };
    // Across these rows the display mask "0.2" is expected just where the unit has no new-style
    // cycle: the 240 with 10.3.4 and the 28 with 8.8.0. A type 30 with 9.0.0 is past that limit
    // and gets none.
    for (const Case& c : cases) {
        fitMainUnit(c.type, c.firmware);
        MainSettingsValues v = readForEditing();
        ASSERT_TRUE(save(v).saved()) << c.type;
        QStringList names;
        // A row must use the form that fits the command. A longer write to cell 66 is named "66"
        // and a one-byte write to cell 65 is "65.0"; in the notWritten list a name in the wrong
        // form would match nothing and the check would pass for no reason.
        for (const QByteArray& f : writes())
            names << (f.at(0) == 16 ? QStringLiteral("%1.%2").arg(cellOf(f)).arg(int(f.at(4)))
                                    : QString::number(cellOf(f)));
        for (const QString& name : c.written)
            EXPECT_TRUE(names.contains(name)) << c.type << " " << name.toStdString();
        for (const QString& name : c.notWritten)
            EXPECT_FALSE(names.contains(name)) << c.type << " " << name.toStdString();
        EXPECT_EQ(bus.module(0).storeCount, 0) << c.type;
    }
}

TEST_F(MainSettingsSave, TypesTwentyFiveAndTwentySixNeverWriteTheirIrCalibrationCells) {
    fitMainUnit(26, {8, 8, 0});
    MainSettingsValues v = readForEditing();
    ASSERT_TRUE(save(v).saved());
    for (const QByteArray& f : writes()) {
        const int cell = cellOf(f);
        EXPECT_FALSE((cell >= 20 && cell <= 29) || (cell >= 533 && cell <= 546)) << cell;
        // Byte 4 names the byte only in a one-byte write, which is how a work mode would be sent.
        EXPECT_FALSE(cell == 0 && f.at(4) == 0) << "no work mode on a type 26";
    }
    // Proves that the save did write cells, so the exclusions above were tested against real
    // frames.
    EXPECT_TRUE(writes().contains(frame({16, 0, 65, 0, 0, 85, 0, 0})));
}

// What the read after a save shows against what was sent. Each case runs on a fresh analyser:
// `prepare` edits the values and sets the analyser's faults for the save, `reread` those of the
// read that follows.
struct KeptCase {
    const char* name;
    int type;
    std::array<int, 3> firmware;
    // Runs between the read and the save, so its faults do not disturb the values being edited. It
    // may be empty.
    std::function<void(sim::SimBus&, MainSettingsValues&)> prepare;
    // Takes the place of the save's script for the read that follows. An empty one lets the
    // analyser answer normally.
    sim::FrameScript reread;
    // Compared in order, so elements stand here in the order SettingsNotKept returns them.
    std::vector<SettingElement> notKept;
};

// Makes the test library print a case by its name instead of dumping the bytes of the structure.
std::ostream& operator<<(std::ostream& os, const KeptCase& c) {
    return os << c.name;
}

// Frames of a command on a cell (and byte, for the one-byte write) answered with a wrong echo
// or not at all.
sim::FrameScript misanswered(int command, int cell, int byte, bool wrongEcho) {
    // The arguments are captured by copy, because the script runs long after this function has
    // returned.
    return [=](const QByteArray& f) -> std::optional<QByteArray> {
        const auto at = [&f](int i) { return int(std::uint8_t(f.at(i))); };
        // The length is tested first, since the later byte accesses need it. A negative `byte`
        // matches any frame on the cell, as in a four-byte write, where position 4 is data and not
        // a byte number.
        if (f.size() != 8 || at(0) != command || at(2) + 256 * at(3) != cell || (byte >= 0 && at(4) != byte))
            return std::nullopt;
        if (!wrongEcho)
            return QByteArray();
        QByteArray echo = f;
        // Flipping the top bit of the command gives an answer of the right length that does not
        // match: 19, which is 0x13, comes back as 0x93.
        echo[0] = char(command ^ 0x80);
        return echo;
    };
}

// A setting is expected in the list if it reads back different, if its write was not properly
// acknowledged even though the value is the same, or if its read-back goes unanswered. A fault on
// a whole cell names each setting sent in it: cell 2 gives pump capacity, flow flags and minimum
// flow.
const KeptCase keptCases[] = {
    {"AValueAcknowledgedButNotKept",
     230,
     {14, 2, 3},
     [](sim::SimBus& bus, MainSettingsValues& v) {
         bus.module(0).readOnly[25] = true; // holds CO2max 11.7
         // Cell 25 also holds the heating value, but that was not changed, so only CO2max differs:
         // 125 was sent and 117 is still there.
         v.set(Setting::FuelCo2Max, 1, 125);
     },
     {},
     {{Setting::FuelCo2Max}}},
    {"AnUnguardedWriteUnansweredThoughTheValueIsUnchanged",
     230,
     {14, 2, 3},
     [](sim::SimBus& bus, MainSettingsValues&) { bus.script = misanswered(16, 51, 0, false); },
     {},
     {{Setting::BlowBackTime}}},
    {"AnUnguardedCellAnsweredWithAWrongEcho",
     230,
     {14, 2, 3},
     [](sim::SimBus& bus, MainSettingsValues&) { bus.script = misanswered(19, 2, -1, true); },
     {},
     {{Setting::PumpCapacity}, {Setting::FlowFlags}, {Setting::MinimumFlow}}},
    {"TheGasRouteByteUnanswered",
     230,
     {14, 2, 3},
     [](sim::SimBus& bus, MainSettingsValues&) { bus.script = misanswered(16, 0, 3, false); },
     {},
     {{Setting::GasRouteFlags, 0}, {Setting::GasRouteFlags, 1}, {Setting::GasRouteFlags, 2}}},
    {"AReadBackThatGoesUnansweredConfirmsNothing",
     230,
     {14, 2, 3},
     {},
     sim::leaveUnanswered(17, 61),
     {{Setting::SdStoragePeriod}, {Setting::SdStorageOn}}},
    {"EveryEncodingKeptAsSent",
     230,
     {14, 2, 3},
     [](sim::SimBus&, MainSettingsValues& v) {
         v.FuelName[1] = QStringLiteral("Gas \u2603 mix"); // sent and read back with "?"
         // Negative values go out with 32768 added, -5 as 32763, and must come back as the same
         // negative number. The target temperature of -150 below tests the same for its row.
         v.set(Setting::AuxCutOffs, 1, -5, 3);
         v.set(Setting::AuxParamFlags, 1, 1, 13);
         v.set(Setting::AuxModeFlags, 1, 1, 1);
         // 3725 s is 1 h 2 min 5 s, so every part of the time is different from zero.
         v.set(Setting::AuxMeasureTime, 1, 3725);
         v.set(Setting::TargetTemperature, 1, -150);
         v.set(Setting::Co2FromO2, 1, 0);
         v.set(Setting::DisplayBlocks, 1, 7, 5);
         v.set(Setting::FuelDewPoint, 1, 3000);
     },
     {},
     {}},
    // The name goes out as Windows-1250 bytes even where the settings file keeps it.
    {"AFuelNameKeptInTheSettingsFileButNotInTheAnalyser",
     230,
     {14, 2, 3},
     [](sim::SimBus& bus, MainSettingsValues& v) {
         appState().Lang.intCharset = 204;
         bus.module(0).readOnly[20] = true;
         v.FuelName[1] = QStringLiteral("\u0413\u0430\u0437");
     },
     {},
     {{Setting::FuelName}}},
    // Cells 129..144 of a mini analyser are its smart-zeroing buffer, which moves by itself.
    {"AMiniAnalysersZeroingBufferMovingMeanwhile",
     27,
     {8, 8, 0},
     [](sim::SimBus& bus, MainSettingsValues& v) {
         v.set(Setting::MiniWorkMode, 1, 2);
         // The script serves only as a clock here: it moves the buffer on every frame and then
         // lets the frame be answered normally.
         bus.script = [&bus](const QByteArray&) -> std::optional<QByteArray> {
             sim::SimModule& unit = bus.module(0);
             // On a CPU cell 129 is cut-off 0. A comparison that ignored the unit's type would
             // report this movement as a setting not kept.
             unit.setCell(129, {std::uint8_t((unit.cell(129)[0] + 1) % 30), 0, 0, 0});
             return std::nullopt;
         };
     },
     {},
     {}},
};

class MainSettingsKept : public MainSettingsSave, public testing::WithParamInterface<KeptCase> {};

TEST_P(MainSettingsKept, NamesWhatTheAnalyserDoesNotHoldAsSent) {
    const KeptCase& c = GetParam();
    fitMainUnit(c.type, c.firmware);
    MainSettingsValues v = readForEditing();
    // Calling an empty std::function throws, and some cases have nothing to prepare.
    if (c.prepare)
        c.prepare(bus, v);
    const SaveOutcome outcome = save(v);
    ASSERT_TRUE(outcome.saved()) << "unguarded faults do not stop the save";
    modRozkazy::SendControlCode(0);
    // Replaces the script of the save, so that its faults do not reach the read that checks the
    // result.
    bus.script = c.reread;
    const MainSettingsValues reread = read();
    // The outcome is needed beside the two sets of values, because an unacknowledged write of an
    // unchanged value looks the same in both.
    EXPECT_EQ(modSettings::SettingsNotKept(v, outcome, reread), c.notKept);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainSettingsKept, testing::ValuesIn(keptCases),
                         [](const testing::TestParamInfo<KeptCase>& info) {
                             // The name becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must be unique in the array.
                             return std::string(info.param.name);
                         });

// After an address change the analyser answers at its new address, where the save's read-back
// finds every setting as sent.
TEST_F(MainSettingsSave, AfterAnAddressChangeTheReadBackAtTheNewAddressFindsItKept) {
    fitMainUnit(230, {14, 2, 3}, 3);
    bus.placeOnBus(3);
    MainSettingsValues v = readForEditing();
    v.set(Setting::Rs485AddressSetting, 1, 5);
    v.set(Setting::NoInNoxShare, 1, 9500);
    const SaveOutcome outcome = save(v);
    ASSERT_TRUE(outcome.saved());
    modRozkazy::SendControlCode(0);
    // No address is given here: the save has already moved the link to device 5, and the read
    // follows it.
    const MainSettingsValues reread = read();
    EXPECT_EQ(reread.value(Setting::Rs485AddressSetting, 0), 5);
    // The empty list covers the address itself too, besides the changed NO share of 9500.
    EXPECT_EQ(modSettings::SettingsNotKept(v, outcome, reread), std::vector<SettingElement>{});
}

} // namespace
