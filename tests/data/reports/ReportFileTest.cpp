// The report file parser and the texts of its records.
#include "data/reports/ReportFile.h"
#include "SimReports.h"
#include "common/DecimalPoint.h"
#include "common/QtPrinters.h"
#include "core/AppState.h"
#include "data/reports/ReportTexts.h"

#include <gtest/gtest.h>

namespace {

using sim::ReportRecordSpec;
using sim::ReportSpec;

// The bytes of record 0 of a one-record report.
QByteArray recordBytes(const ReportRecordSpec& r) {
    // Cutting off the header leaves the single record, which can be passed straight to
    // ParseRecord.
    ReportSpec spec;
    spec.records = {r};
    return sim::BuildReport(spec).mid(report::HeaderSize);
}

// The names are turned into a field reference and a result type first, so the tables below also
// test how unknown names are handled.
QString text(const report::Record& r, int gas, const char* field, const char* type) {
    return report::FieldText(r, gas, report::FieldRefOf(QString::fromLatin1(field)),
                             report::ResultTypeOf(QString::fromLatin1(type)));
}

TEST(ReportFile, CountsWholeRecordsOnly) {
    // The count is the size less the 512 header bytes, divided by 256 and rounded down, and never
    // below 0. At 767 bytes the record still lacks one byte, at 768 it is whole.
    const struct {
        qint64 size;
        qint64 records;
    } cases[] = {
        {0, 0},
        {511, 0},
        {512, 0},
        {767, 0},
        {768, 1},
        {512 + 256 * 3 + 128, 3}, // a cut fourth record is not counted
        {512 + 256 * 2 + 128, 2},
        {512 + 256 * 100000, 100000},
        {512 + 256LL * 40000, 40000}, // beyond 16 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::RecordCount(c.size), c.records) << c.size;
    // A file without a whole record has no last one, which is told by -1.
    EXPECT_EQ(report::LastRecordOffset(767), -1);
    // The size is 1408 bytes with three whole records, so the last starts at 1024 and the 128
    // bytes after it are ignored.
    EXPECT_EQ(report::LastRecordOffset(512 + 256 * 3 + 128), 512 + 256 * 2);
}

TEST(ReportFile, ReadsTheHeaderItems) {
    // The dots are dropped and the digits read as one number, so 10.3.4 gives 1034. Reading stops
    // at the first other character: "1.2a.3" gives 12 and "v10.3" gives 0.
    const struct {
        QByteArray firmware;
        std::uint32_t format;
    } versions[] = {
        {"10.3.4", 1034}, {"9.12.0", 9120}, {"9.9.9", 999}, {"123456", 123456}, // six digits fit
        {"", 0},          {"v10.3", 0},     {"1.2a.3", 12}, {"9.9", 99},
    };
    for (const auto& v : versions) {
        ReportSpec spec;
        spec.firmware = v.firmware;
        EXPECT_EQ(report::FormatNumber(sim::BuildReport(spec)), v.format) << v.firmware.constData();
    }
    // The serial number is four bytes from offset 37, the lowest first: 57 + 48 * 256 = 12345,
    // filled up with zeros to eight digits.
    QByteArray header(512, '\0');
    header[37] = 57;
    header[38] = 48;
    EXPECT_EQ(report::SerialText(report::SerialNumber(header)), "00012345");
    // All bits set show that the number is read unsigned, and that one longer than eight digits is
    // not cut.
    header[37] = header[38] = header[39] = header[40] = char(0xFF);
    EXPECT_EQ(report::SerialText(report::SerialNumber(header)), "4294967295");
    header[341] = 5;
    EXPECT_EQ(report::GasCode(header), 5);
}

TEST(ReportFile, StampsFollowTheBcdFormula) {
    QByteArray record(256, '\0');
    // The bytes stand from offset 2 as second, minute, hour, a byte the text does not use, day,
    // month and year. Each half byte is a decimal digit, so 0x45 reads as 45.
    const char bytes[] = {0x30, 0x45, 0x13, 0x7F, 0x28, 0x02, 0x15};
    std::copy(std::begin(bytes), std::end(bytes), record.begin() + 2);
    EXPECT_EQ(report::StampText(record), "2015-02-28 13:45:30");
    // The digits are not checked: 0xFF gives 15 * 10 + 15 = 165, and the year is "20" followed by
    // its number. Damaged stamps therefore still give a text.
    record.fill(char(0xFF));
    EXPECT_EQ(report::StampText(record), "20165-165-165 165:165:165");
    // Missing bytes count as 0, so an empty record is allowed.
    EXPECT_EQ(report::StampText(QByteArray()), "2000-00-00 00:00:00");
}

TEST(ReportFile, ParsesEveryPartOfARecord) {
    ReportRecordSpec spec;
    spec.number = 40000; // above 16-bit signed
    spec.phase = 3;
    spec.fields[0] = sim::Quantity(3, 123, 1, 0);
    // Of the decimals byte 9, which is 8 + 1, the 8 does not count. The parsed field below
    // therefore holds 1.
    spec.fields[7] = sim::Quantity(17, -5, 9, 2); // decimals byte 9 carries code 1
    // Each output gets its own block, value and level, so a swapped pair or a part taken from a
    // neighbour cannot go unnoticed.
    for (int k = 0; k < 8; ++k)
        spec.outputs[k] = sim::Quantity(std::uint8_t(k), 100 + k, 0, 0, std::uint16_t(1000 + k));
    spec.relay1 = 1;
    spec.relay2 = 2;
    spec.pwm3 = 3;
    spec.inOuts1 = 18;
    spec.inOuts2 = 200;
    const report::Record r = report::ParseRecord(recordBytes(spec));
    EXPECT_EQ(r.number, 40000);
    EXPECT_EQ(r.phase, 3);
    EXPECT_EQ(r.fields[0], (report::Field{3, 123, 1, 0, 0}));
    EXPECT_EQ(r.fields[7], (report::Field{17, -5, 1, 2, 0}));
    // File outputs U1, I1, U2, I2, ... stand as U1..U4, I1..I4.
    const int fileOrder[] = {0, 2, 4, 6, 1, 3, 5, 7};
    for (int place = 0; place < 8; ++place) {
        const int k = fileOrder[place];
        EXPECT_EQ(r.outputs[place],
                  (report::Field{std::uint8_t(k), std::int16_t(100 + k), 0, 0, std::uint16_t(1000 + k)}))
            << place;
    }
    EXPECT_EQ((std::array{r.relay1(), r.relay2(), r.pwm3(), r.inOuts1(), r.inOuts2()}),
              (std::array<std::uint8_t, 5>{1, 2, 3, 18, 200}));
    // A cut record reads its missing bytes as 0.
    EXPECT_EQ(report::ParseRecord(recordBytes(spec).left(100)).inOuts1(), 0);
}

TEST(ReportFile, SummarisesWhatTheListShows) {
    ReportSpec spec = sim::DemoReport(3, 20150077, 10);
    const QByteArray whole = sim::BuildReport(spec);
    // Each case cuts the same report to a size and passes on only the leading bytes and the last
    // whole record, with the size alongside. The summary thus has to manage without the records in
    // between.
    const auto summary = [&whole](qint64 size) {
        const QByteArray file = whole.left(size);
        const qint64 last = report::LastRecordOffset(size);
        // An offset of -1 must not reach mid(), which would take the start of the file as the last
        // record.
        return report::Summarise(file.left(report::LeadingSize),
                                 last < 0 ? QByteArray() : file.mid(last, report::RecordSize), size);
    };
    const QString error = QStringLiteral("error file info");
    // Each item appears as soon as its bytes allow. At 600 bytes the first stamp, which starts at
    // 514, is complete, but the record is not, so the last stamp stays an error and the count 0.
    // With two and a half records the last stamp is that of the second.
    const struct {
        qint64 size;
        report::Summary expected;
    } cases[] = {
        {0, {error, error, error, 0, 0}},
        {41, {error, error, error, 0, 0}},
        // The header's bytes as far as they go; the first stamp reads missing bytes as 0.
        {42, {"20150077", "2000-00-00 00:00:00", error, 1034, 0}},
        {600, {"20150077", "2015-02-10 08:00:00", error, 1034, 0}},
        {767, {"20150077", "2015-02-10 08:00:00", error, 1034, 0}},
        {768, {"20150077", "2015-02-10 08:00:00", "2015-02-10 08:00:00", 1034, 1}},
        {512 + 256 * 2 + 128, {"20150077", "2015-02-10 08:00:00", "2015-02-10 08:01:00", 1034, 2}},
        {whole.size(), {"20150077", "2015-02-10 08:00:00", "2015-02-10 08:02:00", 1034, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary(c.size), c.expected) << c.size;
}

// Phase names come from the application's text dictionary, which is shared by the whole process.
// The tests put in just the two texts they need and reset the state at both ends.
class ReportTexts : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        appState().TextDictionary.insert("TxtTT_018", "Measurement");
        appState().TextDictionary.insert("TxtTT_024", "Purge");
    }
    void TearDown() override { resetAppState(); }
};

TEST_F(ReportTexts, FieldsAndOutputsReadAsTheTableSays) {
    // Each field and output is set up for one rule, such as a missing value, a code without
    // decimals or an unknown block. Those left alone, such as the sixth field, show what an unset
    // place reads as.
    ReportRecordSpec spec;
    spec.number = 7;
    spec.fields[0] = sim::Quantity(3, 123, 1, 0);        // CO 12.3 ppm
    spec.fields[1] = sim::Quantity(0, 500, 9, 1);        // decimals byte 9 = code 1
    spec.fields[2].noValue = true;                       // bytes 0, 0
    spec.fields[3] = sim::Quantity(1, 1234, 4, 0);       // code 4: no value text
    spec.fields[4] = sim::Quantity(13, -1234, 3, 15);    // one blank as unit
    spec.outputs[0] = sim::Quantity(1, 456, 2, 1, 2500); // U1
    spec.outputs[1] = sim::Quantity(3, 80, 0, 0, 7200);  // I1
    spec.outputs[2] = sim::Quantity(70, 1, 0, 0, 10);    // no quantity
    spec.outputs[3].noValue = true;
    spec.outputs[3].block = 4;
    spec.relay2 = 1;
    spec.pwm3 = 200;
    spec.inOuts1 = 18;
    spec.inOuts2 = 255;
    const report::Record r = report::ParseRecord(recordBytes(spec));
    // With this value in place of a header gas, each quantity is named by its own block.
    const int byBlock = report::NoGas;
    // For a display field, "value" gives the stored number, "valueOnDP" the number with its
    // decimals and "formated" the name, number and unit: 123 with code 1 gives 123, 12.3 and "CO:
    // 12.3 ppm". A code without a value text leaves the number out but keeps name and unit. Names
    // are matched exactly, so "Number" with a capital letter is an error.
    const struct {
        const char* field;
        const char* type;
        QString expected;
    } cases[] = {
        {"number", "formated", "7"},
        {"number", "valueOnDP", "7"},
        {"datetime", "other", "2015-01-01 00:00:00"},
        {"status", "value", "Measurement"},
        {"display1", "formated", "CO: " + dec("12.3") + " ppm"},
        {"display1", "value", "123"},
        {"display1", "valueOnDP", dec("12.3")},
        {"display1", "other", ""},
        {"display2", "valueOnDP", dec("50.0")},
        {"display2", "value", "500"},
        {"display3", "formated", "---"},
        {"display3", "value", "---"},
        {"display3", "valueOnDP", "---"},
        {"display4", "formated", "CO2:  ppm"},
        {"display4", "valueOnDP", ""},
        {"display5", "formated", "N2O: " + dec("-1.234") + "  "},
        {"display6", "formated", "---: 0 ppm"}, // block 255, value 0
        {"anaout1", "formated", "CO2: " + dec("4.56") + " %; 2500 mV"},
        {"anaout1", "value", "456"},
        {"anaout5", "formated", "CO: 80 ppm; 7200 uA"}, // file output k = 1 is I1
        {"anaout2", "formated", "---"},                 // block 70
        {"anaout2", "value", "---"},
        {"anaout6", "formated", "---"}, // no value
        {"relay1", "formated", "0"},
        {"relay2", "value", "1"},
        {"pwm3", "formated", "200"},
        {"pwm3", "valueOnDP", ""},
        {"inouts1", "formated", "00010010"},
        {"inouts1", "value", "18"},
        {"inouts1", "valueOnDP", ""},
        {"inouts2", "formated", "11111111"},
        {"display9", "formated", "error RecordValue"},
        {"anaout0", "formated", "error RecordValue"},
        {"Number", "formated", "error RecordValue"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(r, byBlock, c.field, c.type), c.expected) << c.field << " " << c.type;
}

TEST_F(ReportTexts, TheHeadersGasNamesEveryQuantity) {
    ReportRecordSpec spec;
    spec.fields[0] = sim::Quantity(0, 209, 1, 1);
    spec.outputs[1] = sim::Quantity(3, 80, 0, 0, 7200);
    const report::Record r = report::ParseRecord(recordBytes(spec));
    // Field and output belong to blocks 0 and 3, but the gas code 5 names both CO2. Number, unit
    // and level stay those of the record.
    EXPECT_EQ(text(r, 5, "display1", "formated"), "CO2: " + dec("20.9") + " %");
    EXPECT_EQ(text(r, 5, "anaout5", "formated"), "CO2: 80 ppm; 7200 uA");
    // A gas code outside the name table is not passed over in favour of the block: the name
    // becomes question marks. Only 255 falls back to the block's own name.
    EXPECT_EQ(text(r, 99, "display1", "formated"), "???: " + dec("20.9") + " %");
    EXPECT_EQ(text(r, 255, "display1", "formated"), "O2: " + dec("20.9") + " %");
}

TEST_F(ReportTexts, NameTablesDoNotFollowTheAnalyser) {
    // Both sides of the table's edges are tested: 62 is the last name and 63 is unknown, as is a
    // negative number. 26 and 255 are no unknown blocks but have the dashes as their name.
    const struct {
        int block;
        const char* name;
    } blocks[] = {{0, "O2"},     {13, "N2O"},   {19, "T3"},   {20, "T4"},     {26, "---"},
                  {27, "CH4mg"}, {38, "N2Omg"}, {39, "CH4u"}, {62, "N2Orel"}, {63, "???"},
                  {64, "???"},   {255, "---"},  {-1, "???"}};
    for (const auto& b : blocks)
        EXPECT_EQ(report::BlockName(b.block), b.name) << b.block;
    EXPECT_EQ(report::UnitName(2), QString::fromUtf8("°C"));
    EXPECT_EQ(report::UnitName(11), "mV");
    // This unit is a blank and not an empty text, which is why a formatted value with it ends in
    // two blanks.
    EXPECT_EQ(report::UnitName(15), " ");
    EXPECT_EQ(report::UnitName(17), "l/h");
    // An unknown unit is one question mark, while unknown blocks and phases have three.
    EXPECT_EQ(report::UnitName(18), "?");
    EXPECT_EQ(report::PhaseName(6), "Purge");
    EXPECT_EQ(report::PhaseName(7), "???");
    // The code is the number of decimals from 0 to 3, so 12345 with code 2 gives 123.45. The sign
    // survives when the whole part is 0, as in -0.5, and a zero keeps its decimals. Codes 7 and
    // 255 give no text, while 9 works as 1.
    const struct {
        int value;
        int code;
        QString text;
    } values[] = {
        {500, 1, dec("50.0")}, {-5, 1, dec("-0.5")}, {0, 3, dec("0.000")}, {12345, 2, dec("123.45")},
        {-32767, 0, "-32767"}, {500, 7, ""},         {500, 255, ""},       {500, 9, dec("50.0")}};
    for (const auto& v : values)
        EXPECT_EQ(report::FormatByDecimals(v.value, v.code), v.text) << v.value << " " << v.code;
}

} // namespace
