// The certificate's tables and conversions, without the analyser.
#include "data/memory/CertificateData.h"
#include "blocks/BlockState.h"

#include <gtest/gtest.h>

namespace {

using namespace certificate;

// Each range is walked from end to end, so a bound that moves by one shows up as the failing type:
// 20 is an IR module and 21 is not, 254 is a main unit and 255 is not.
TEST(CertificateData, KindsByModuleType) {
    struct Case {
        int first, last, kind;
    };
    for (const Case& c : {Case{27, 30, MainUnit}, Case{224, 254, MainUnit}, Case{112, 127, MultiSensor},
                          Case{16, 20, IrModule}, Case{32, 47, Electrochemical}, Case{21, 26, OtherKind},
                          Case{48, 111, OtherKind}, Case{144, 159, OtherKind}, Case{255, 255, OtherKind}})
        for (int type = c.first; type <= c.last; ++type)
            EXPECT_EQ(GetCertificateKind(std::uint8_t(type)), c.kind) << type;
    // The index is the slot: a main unit in 0, IR modules in 1 and 3, an electrochemical module in
    // 2.
    const std::array<std::uint8_t, 4> types{230, 19, 33, 19};
    EXPECT_EQ(FindSlotOfKindIn(types, IrModule), 1);
    EXPECT_EQ(FindSlotOfKindIn(types, IrModule, 3), 3);
    // The third argument names the one slot to check, not where a search starts: slot 3 holds an
    // IR module, yet asking for slot 2 gives 255, the value for none.
    EXPECT_EQ(FindSlotOfKindIn(types, IrModule, 2), 255);
    EXPECT_EQ(FindSlotOfKindIn(types, MultiSensor), 255);
}

// Day 0 is 1 January 1900. For 3 April 2012, 112 years give 112 * 365 + 27 leap days = 40907, and
// 93 more days make 41000.
TEST(CertificateData, DayNumbersCountFromTheFirstOfJanuary1900) {
    // The clock is shared by the whole test program, so it is kept here and put back before the
    // test ends.
    const auto saved = certificateClock();
    certificateClock() = [] { return QDate(2012, 4, 3); };
    EXPECT_EQ(TodayDayNumber(), 41000);
    // The day number is kept in 16 bits, so day 65536 wraps to 0 and would read as 1 January 1900.
    certificateClock() = [] { return QDate(2079, 6, 7); }; // day 65536
    EXPECT_EQ(TodayDayNumber(), 0);
    certificateClock() = saved;
    EXPECT_EQ(FormatDayNumber(0), "1900-01-01");
    EXPECT_EQ(FormatDayNumber(41000), "2012-04-03");
}

// GetValueByte() rounds the value, stores the rounded value back through its argument and returns
// byte n, counted from 1 at the low end. Any n outside 1 to 4 gives 255.
TEST(CertificateData, ValueBytesRoundHalvesToEven) {
    struct Case {
        double value;
        int n;
        int byte;
        double storedBack;
    };
    // 12345678 is 0xBC614E, hence 78, 97, 188 and 0. Halves go to the even neighbour: 2.5 becomes
    // 2 but 3.5 becomes 4, and 255.5 becomes 256, whose low byte is 0.
    for (const Case& c :
         {Case{12345678, 1, 78, 12345678}, Case{12345678, 2, 97, 12345678}, Case{12345678, 3, 188, 12345678},
          Case{12345678, 4, 0, 12345678}, Case{2.5, 1, 2, 2}, Case{3.5, 1, 4, 4}, Case{255.5, 1, 0, 256},
          Case{4294967295.0, 4, 255, 4294967295.0}, Case{7, 0, 255, 7}, Case{7, 5, 255, 7}}) {
        // A copy, because the call changes its argument and the case is const.
        double value = c.value;
        EXPECT_EQ(GetValueByte(value, c.n), c.byte) << c.value << " " << c.n;
        EXPECT_EQ(value, c.storedBack);
    }
}

TEST(CertificateData, BlockDescriptorsAndRanges) {
    resetBlockState();
    // A reference into the shared table: the functions under test take only the index, so they see
    // each change made through it.
    BlockInfo& o2 = blockState().BlockTable[1];
    o2.Active = true;
    o2.Unit = 33; // only five bits count
    o2.Decimals = 9;
    o2.RangeMax = 2500;
    o2.Divider = 100;
    // Unit 33 keeps its low five bits, which is 1, and decimals 9 its low three, also 1, so the
    // byte is 1 * 8 + 1 = 9.
    EXPECT_EQ(PackUnitDecimals(1), (33 & 31) * 8 + (9 & 7));
    // The range is RangeMax over Divider, 2500 / 100 = 25, held between 0 and 65025 as the next
    // cases show.
    EXPECT_EQ(GetBlockRange(1), 25.0);
    o2.RangeMax = 100000;
    o2.Divider = 1;
    EXPECT_EQ(GetBlockRange(1), 65025.0);
    o2.RangeMax = -5;
    EXPECT_EQ(GetBlockRange(1), 0.0);
    o2.Divider = 0;
    // A zero divider gives no value at all, which callers must tell apart from a range of 0.
    EXPECT_EQ(GetBlockRange(1), std::nullopt);
    o2.Active = false;
    EXPECT_EQ(PackUnitDecimals(1), 255);
    // The divider is still 0 here, so this also shows that an inactive block is recognised before
    // the divider is looked at.
    EXPECT_EQ(GetBlockRange(1), 0.0);
    // A channel type above 63 is no block.
    EXPECT_EQ(PackUnitDecimals(129), 255);
    EXPECT_EQ(GetBlockRange(129), 0.0);
    resetBlockState();
}

// The expected positions are written out by hand, because a wrong one would overwrite a
// neighbouring entry. Main unit entries are 11 bytes apart from cell 769 on: the second starts at
// byte 11, which is cell 771, byte 3.
TEST(CertificateData, StreamPositionsOfEveryEntry) {
    struct Case {
        int kind, slot, row;
        std::array<BytePosition, 7> positions; // type, date low, date high, serial 1..4
    };
    // The multi-sensor module's first type byte, cell 776 byte 3, is also a serial byte of the
    // main unit's third entry. IR entries put the serial before the type and move three cells per
    // slot, from 802 for slot 1 to 808 for slot 3.
    const Case cases[] = {
        {MainUnit, 0, 0, {{{769, 0}, {770, 1}, {770, 2}, {770, 3}, {771, 0}, {771, 1}, {771, 2}}}},
        {MainUnit, 0, 1, {{{771, 3}, {773, 0}, {773, 1}, {773, 2}, {773, 3}, {774, 0}, {774, 1}}}},
        {MainUnit, 0, 2, {{{774, 2}, {775, 3}, {776, 0}, {776, 1}, {776, 2}, {776, 3}, {777, 0}}}},
        {MultiSensor, 2, 0, {{{776, 3}, {777, 3}, {778, 0}, {778, 1}, {778, 2}, {778, 3}, {779, 0}}}},
        {MultiSensor, 2, 1, {{{779, 1}, {780, 2}, {780, 3}, {781, 0}, {781, 1}, {781, 2}, {781, 3}}}},
        {MultiSensor, 2, 2, {{{782, 0}, {783, 1}, {783, 2}, {783, 3}, {784, 0}, {784, 1}, {784, 2}}}},
        {IrModule, 1, 0, {{{804, 1}, {805, 0}, {805, 1}, {802, 3}, {803, 0}, {803, 1}, {803, 2}}}},
        {IrModule, 3, 0, {{{810, 1}, {811, 0}, {811, 1}, {808, 3}, {809, 0}, {809, 1}, {809, 2}}}},
    };
    for (const Case& c : cases) {
        const std::vector<EntryLayout> entries = EntriesOf(c.kind, c.slot);
        // Ends the test before a missing entry is indexed.
        ASSERT_GT(int(entries.size()), c.row);
        const auto positions = WritePositions(entries[std::size_t(c.row)]);
        for (std::size_t k = 0; k < 7; ++k) {
            EXPECT_EQ(positions[k].cell, c.positions[k].cell) << c.kind << "/" << c.row << " byte " << k;
            EXPECT_EQ(positions[k].index, c.positions[k].index) << c.kind << "/" << c.row << " byte " << k;
        }
    }
    EXPECT_TRUE(EntriesOf(Electrochemical, 2).empty());
    EXPECT_TRUE(EntriesOf(OtherKind, 1).empty());
    // An IR module has an entry only in a module slot, and slot 0 is the main unit's.
    EXPECT_TRUE(EntriesOf(IrModule, 0).empty());
}

TEST(CertificateData, RecordsFromAStreamAndTheirNoneValues) {
    std::array<std::uint8_t, 44> stream;
    // Starts from 255 everywhere, so the entries not filled in below read as empty.
    stream.fill(255);
    stream[0] = 3;                                                   // O2 type
    stream[5] = 40, stream[6] = 160;                                 // date 41000
    // Low byte first: 78 + 97 * 256 + 188 * 65536 = 12345678.
    stream[7] = 78, stream[8] = 97, stream[9] = 188, stream[10] = 0; // serial 12345678
    const std::vector<EntryLayout> entries = EntriesOf(MainUnit, 0);
    const SensorRecord o2 = RecordOf(entries[0], MainUnit, stream);
    EXPECT_EQ(o2.Kind, MainUnit);
    EXPECT_EQ(o2.Channel, 4);
    EXPECT_EQ(o2.ChannelName, "O2");
    EXPECT_EQ(o2.SensorType, 3);
    EXPECT_EQ(o2.InstallDate, 41000u);
    EXPECT_EQ(o2.Serial, 12345678u);
    const SensorRecord tox1 = RecordOf(entries[1], MainUnit, stream);
    // The type stays the raw 255, while date and serial bytes of 255 turn into their own none
    // values.
    EXPECT_EQ(tox1.SensorType, 255);
    EXPECT_EQ(tox1.InstallDate, NoDate);
    EXPECT_EQ(tox1.Serial, NoSerial);
}

TEST(CertificateData, SerialBoxes) {
    struct Case {
        const char* text;
        // No value means the text is refused. NoSerial is a valid result, the one for "---".
        std::optional<std::uint32_t> serial;
    };
    // Spaces around the number are dropped, and 2147483647 is the largest serial accepted.
    // 4294967295 would be four bytes of 255, which read back as no serial.
    for (const Case& c :
         {Case{"12345678", 12345678u}, Case{" 0 ", 0u}, Case{"2147483647", 2147483647u},
          Case{"---", NoSerial}, Case{"2147483648", std::nullopt}, Case{"4294967295", std::nullopt},
          Case{"", std::nullopt}, Case{"-1", std::nullopt}, Case{"12a", std::nullopt},
          Case{"1e3", std::nullopt}, Case{"99999999999", std::nullopt}})
        EXPECT_EQ(SerialFromText(c.text), c.serial) << c.text;
}

TEST(CertificateData, SensorTypeTableAndItsText) {
    EXPECT_EQ(SensorTypes().size(), 33u);
    // Code 255 also belongs to an offered entry, the first one listed below, with a warranty of 0.
    // The code alone therefore does not tell the two apart.
    EXPECT_EQ(SensorTypes()[8].code, 255);
    EXPECT_FALSE(SensorTypes()[8].active);
    EXPECT_EQ(SensorTypes()[8].warranty, 2);
    const std::vector<SensorTypeEntry> offered = OfferedSensorTypes();
    ASSERT_EQ(offered.size(), 8u);
    EXPECT_EQ(offered[7].name, "H2S-AE");
    // The text ends with CR LF, so splitting it leaves an empty last piece.
    const QStringList lines = SensorInfoText().split("\r\n");
    ASSERT_EQ(lines.size(), 11); // heading, rule, eight entries, nothing after the last CR LF
    // Each column padded to its widest entry: the heading stands over its column in a fixed-pitch font.
    EXPECT_EQ(lines[0], "LP. Kod Nazwa  Aktywnosc Gwarancja Opis");
    EXPECT_EQ(lines[1], QString(55, '-'));
    EXPECT_EQ(lines[2], "1.  255 ---    on        0         empty");
    EXPECT_EQ(lines[3], "2.  0   O2-A2  on        2         Alphasense, max range: 21%");
    for (const QString& line : lines.mid(2, 8))
        for (const char* heading : {"Kod", "Nazwa", "Aktywnosc", "Gwarancja", "Opis"}) {
            // The heading's position is the column's: a blank before it shows that the column to
            // the left did not run over, and a character on it that the text is left-aligned.
            const qsizetype column = lines[0].indexOf(QLatin1String(heading));
            EXPECT_EQ(line.at(column - 1), u' ') << heading << ": " << line.toStdString();
            EXPECT_NE(line.at(column), u' ') << heading << ": " << line.toStdString();
        }
    EXPECT_EQ(lines[10], "");
}

} // namespace
