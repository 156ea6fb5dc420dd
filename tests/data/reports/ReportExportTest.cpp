// The column table of the report grid, its clipboard text and its CSV conversion.
#include "data/reports/ReportExport.h"
#include "ReportFolder.h"
#include "common/QtPrinters.h"
#include "core/SettingsFile.h"
#include "data/reports/ReportColumns.h"

namespace {

using report::CsvColumn;
using report::ReportCsv;

// Two numberings meet in these tests: the entry, which is a fixed place in the table, and the grid
// column, which counts visible entries only. Both helpers work with entries.
class ColumnTable : public ReportFolder {
protected:
    QList<int> visibleEntries(const ReportColumns& columns) const {
        QList<int> entries;
        for (int e = 0; e < ReportColumns::Count; ++e)
            if (columns[e].visible)
                entries.append(e);
        return entries;
    }
    // Both ends belong to the range, and a last below first gives an empty list.
    QList<int> range(int first, int last) const {
        QList<int> r;
        for (int i = first; i <= last; ++i)
            r.append(i);
        return r;
    }
};

TEST_F(ColumnTable, ReportFieldsFiveToEightStartHiddenAtEveryLoad) {
    // Every entry is saved as visible, so those that are hidden after loading were hidden by Load
    // itself.
    QList<IniKeyValue> shown;
    for (int e = 0; e < ReportColumns::Count; ++e)
        shown.append({QStringLiteral("col_visible%1").arg(e), "1"});
    shown.append(IniKeyValue{"col_width5", "2222"});
    // This key is already in the list with the value 1; the later value is the one that takes
    // effect.
    shown.append(IniKeyValue{"col_visible20", "yes"}); // anything but 1 hides
    ASSERT_TRUE(modMain::SaveIniValues("report_qrx", shown));
    ReportColumns columns;
    columns.Load();
    // Entries 7 to 10 are hidden by rule and entry 20 by its saved text. The others keep their
    // saved 1.
    EXPECT_EQ(visibleEntries(columns), range(0, 6) + range(11, 19) + range(21, 23));
    // Load also writes the forced 0 back to the ini file, so the file and the table agree
    // afterwards.
    for (int e = 7; e <= 10; ++e)
        EXPECT_EQ(modMain::ReadIniValue("report_qrx", QStringLiteral("col_visible%1").arg(e), ""), "0") << e;
    EXPECT_EQ(columns[5].width, 2222);
    EXPECT_EQ(columns[0].width, 500);
    EXPECT_EQ(columns[6].width, 1500);
    // Grid columns number the visible entries in order.
    EXPECT_EQ(columns[11].gridColumn, 7);
    EXPECT_EQ(columns[8].gridColumn, -1);
    EXPECT_EQ(columns.EntryOfGridColumn(7), 11);
}

TEST_F(ColumnTable, MenuRulesShowAndHideAsTheGridNeeds) {
    ReportColumns columns;
    columns.Load();
    columns.HideColumn(2); // the status
    // The tests renumber after each change before they read grid columns. With entry 2 hidden,
    // entry 3 moves up to column 2.
    columns.Renumber();
    EXPECT_FALSE(columns[2].visible);
    EXPECT_EQ(columns[3].gridColumn, 2);
    columns.HideAllColumns();
    columns.Renumber();
    // Hiding all still leaves the first two entries.
    EXPECT_EQ(visibleEntries(columns), (QList<int>{0, 1}));
    columns.ShowAllColumns();
    // Showing all does not bring back entries 7 to 10.
    EXPECT_EQ(visibleEntries(columns), range(0, 6) + range(11, 23));
    // With one visible entry the grid still has two columns, the second without an entry.
    columns.setVisible(0, false);
    // Entry 0 was switched off before, and hiding all does not switch it on again, so entry 1 is
    // the only one left.
    columns.HideAllColumns();
    columns.Renumber();
    EXPECT_EQ(columns.GridColumnCount(), 2);
    EXPECT_EQ(columns.EntryOfGridColumn(0), 1);
    EXPECT_EQ(columns.EntryOfGridColumn(1), -1);
}

TEST_F(ColumnTable, CaptionsAndFieldsFollowTheTable) {
    // Nothing is loaded here: captions and field names are there from construction. Outputs are
    // numbered through both kinds, so entry 15, the first current output, is anaout5 and not
    // anaout1.
    const ReportColumns columns;
    const struct {
        int entry;
        const char* caption;
        const char* field;
    } expected[] = {{0, "#", "number"},           {3, "Field 1", "display1"},   {10, "Field 8", "display8"},
                    {11, "AnaOut U1", "anaout1"}, {15, "AnaOut I1", "anaout5"}, {18, "AnaOut I4", "anaout8"},
                    {19, "Relay #1", "relay1"},   {21, "PWM3", "pwm3"},         {23, "InOuts2", "inouts2"}};
    for (const auto& e : expected) {
        EXPECT_EQ(columns[e.entry].caption, e.caption);
        EXPECT_EQ(columns[e.entry].fieldName, e.field);
    }
}

// Runs of blanks shrink to one and blanks at the ends go. The tab case sets this apart from
// QString::simplified, which would turn the tab into a blank.
TEST(ReportExport, TrimJWLeavesSingleBlanks) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},
                 {"   ", ""},
                 {"a", "a"},
                 {"  CO:  12.3   ppm ", "CO: 12.3 ppm"},
                 {"CO2:  ppm;  12 mV", "CO2: ppm; 12 mV"},
                 {"a\tb", "a\tb"}};
    for (const auto& c : cases)
        EXPECT_EQ(report::TrimJW(c.in), c.out) << c.in;
}

TEST(ReportExport, OutputCellsSplitAtTheirUnitWord) {
    // The word that ends in a semicolon marks the unit, and the level and its unit follow it. In
    // "CO2:  ppm; 1234 mV" that word comes straight after the name, so the value is empty. In "O2:
    // 20.9  ; 7200 uA" it is the semicolon alone, so the unit is empty. Without such a word only
    // the name is filled.
    const struct {
        const char* cell;
        report::OutputCell parts;
    } cases[] = {
        {"CO: 12.3 ppm; 2500 mV", {"CO:", "12.3", "ppm", "2500", "mV"}},
        {"CO2:  ppm; 1234 mV", {"CO2:", "", "ppm", "1234", "mV"}},  // decimal code 4..7
        {"O2: 20.9  ; 7200 uA", {"O2:", "20.9", "", "7200", "uA"}}, // the blank unit
        {"---", {"---", "", "", "", ""}},
        {"a: b c; 1 mV", {"a:", "b", "c", "1", "mV"}},       // value is the word after the name
        {"x;: 1 ppm; 2 mV", {"x;:", "1", "ppm", "2", "mV"}}, // the name is never the unit
        {"CO: 1 ppm;", {"CO:", "1", "ppm", "", ""}},
        {"CO: 1 ppm", {"CO:", "", "", "", ""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const report::OutputCell p = report::SplitOutputCell(c.cell);
        // The parts are compared as lists, so a failure prints all five at once.
        EXPECT_EQ((QStringList{p.name, p.value, p.unit, p.level, p.levelUnit}),
                  (QStringList{c.parts.name, c.parts.value, c.parts.unit, c.parts.level, c.parts.levelUnit}))
            << c.cell;
    }
}

TEST(ReportExport, CsvWritesValuesUnderTheirNamesAndUnits) {
    // Each column is given with its entry number, and the gaps stand for hidden entries. The cells
    // below have to come in the same order, one for each column.
    const ReportCsv csv({{0, "#"},
                         {1, "Date"},
                         {2, "Status"},
                         {3, "Field 1"},
                         {4, "Field 2"},
                         {11, "AnaOut U1"},
                         {12, "AnaOut U2"},
                         {15, "AnaOut I1"},
                         {19, "Relay #1"},
                         {21, "PWM3"},
                         {22, "InOuts1"}},
                        ";");
    const QList<QString> first{"1",
                               "2015-02-28 13:45:30",
                               "Fixed 300 s phase",
                               "CO: 12.3 ppm",
                               "---",
                               "CO2: 4.56 %; 2500 mV",
                               "---",
                               "CO2:  ppm; 1234 uA",
                               "1",
                               "200",
                               "00010010"};
    // The heading has two lines. An output column is doubled to hold value and level, so 11
    // columns with three outputs give 14 captions. The second line is taken from the first record:
    // "CO2: 4.56 %; 2500 mV" gives "CO2: %" and "mV", while a cell of "---" fills both places.
    EXPECT_EQ(
        csv.Heading(first),
        "\"#\";\"Date\";\"Status\";\"Field 1\";\"Field 2\";\"AnaOut U1\";\"AnaOut U1\";\"AnaOut U2\";"
        "\"AnaOut U2\";\"AnaOut I1\";\"AnaOut I1\";\"Relay #1\";\"PWM3\";\"InOuts1\";\r\n"
        "\" \";\" \";\" \";\"CO: ppm\";\" \";\"CO2: %\";\"mV\";\"---\";\"---\";\"CO2: ppm\";\"uA\";\"1\";"
        "\"200\";\" \";\r\n");
    QString line;
    // The record keeps only the numbers of value cells, so the same output cell gives "4.56" and
    // "2500". The missing value of the CO2 output becomes an empty text, which keeps the later
    // columns in place.
    csv.AppendRecord(line, first);
    EXPECT_EQ(line, "\"1\";\"2015-02-28 13:45:30\";\"Fixed 300 s phase\";\"12.3\";\"---\";\"4.56\";\"2500\";"
                    "\"---\";\"---\";\"\";\"1234\";\"1\";\"200\";\"00010010\";\r\n");
    // Short cells of a value column are written whole.
    line.clear();
    // After its blanks are reduced, "CO:  ppm" has two words and no number to pick out, so the
    // cell stays as text. The separator also follows the last cell.
    ReportCsv({{5, "Field 3"}}, "\t").AppendRecord(line, {"CO:  ppm"});
    EXPECT_EQ(line, "\"CO: ppm\"\t\r\n");
}

TEST(ReportExport, ColumnsAreClassifiedByEntryNotByCaption) {
    // Captions of another language: the file keeps its outputs and states.
    const QList<QString> cells{"CO: 12.3 ppm; 2500 mV", "1"};
    // The entry numbers are the same in both tables and only the captions differ. Entry 11 must be
    // split in two and entry 19 must not, in either language.
    const ReportCsv english({{11, "AnaOut U1"}, {19, "Relay #1"}}, ";");
    const ReportCsv other({{11, "Wyjście U1"}, {19, "Przekaźnik #1"}}, ";");
    QString a = english.Heading(cells), b = other.Heading(cells);
    english.AppendRecord(a, cells);
    other.AppendRecord(b, cells);
    // Section 0 is the caption line, which may differ; from section 1 on, the units and the record
    // must be equal.
    EXPECT_EQ(a.section("\r\n", 1), b.section("\r\n", 1));
    // This makes sure that the equal parts are right as well: the output gives two cells and the
    // relay one.
    EXPECT_EQ(a.section("\r\n", 2, 2), "\"12.3\";\"2500\";\"1\";");
}

TEST(ReportExport, CopyTextOfABlockOfCells) {
    const QList<QString> captions{"#", "Date", "Status", "Field 1"};
    QList<int> after;
    // Rows and columns 2 to 3 are asked for, both ends included. Column 0 is put in front although
    // it lies outside the block, while column 1 is left out.
    const QString text = report::CopyText(
        captions, 2, 3, 2, 3,
        [](int row, int column) { return QStringLiteral("r%1c%2").arg(row).arg(column); },
        [&after](int row) { after.append(row); });
    EXPECT_EQ(text, "#\tStatus\tField 1\t\r\n"
                    "r2c0\tr2c2\tr2c3\t\r\n"
                    "r3c0\tr3c2\tr3c3\t\r\n");
    // The last callback is called once for each copied row, in order, with the row's number.
    EXPECT_EQ(after, (QList<int>{2, 3}));
}

} // namespace
