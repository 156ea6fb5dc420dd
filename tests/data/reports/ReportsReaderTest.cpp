// The report reader against folders of report files.
#include "ReportFolder.h"
#include "common/EnglishTexts.h"
#include "common/QtPrinters.h"
#include "core/SettingsFile.h"
#include "data/reports/clsReportsOrvix.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <random>

namespace {

// Checks how a folder of report files is listed, selected and read, from ordinary reports to cut,
// random, missing and oversized ones. A test first puts files in the fixture's report folder, then
// lists them with LoadReportsFromDirectory, picks one with SetReportIndex and loads its records
// with LoadReportValues. After that SetValueIndex picks a record and RecordValue gives its texts.
// The order matters, since a selection refers to the last listing and a record to the last
// successful load. Messages for the user are collected in prompts.shown, so tests compare both
// return values and what was shown.
class ReportsReader : public ReportFolder {};

// The first reader goes out of scope before the second is built, so the second can know the
// changed folder only from the settings file.
TEST_F(ReportsReader, KeepsItsFolderInTheSettingsFile) {
    {
        clsReportsOrvix reader;
        EXPECT_EQ(reader.ReportDirectory(), reportsPath());
        reader.SetReportDirectory(QStringLiteral("/somewhere/else"));
    }
    EXPECT_EQ(modMain::ReadIniValue("reportsQRX", "ReportDir", ""), "/somewhere/else");
    clsReportsOrvix reader;
    EXPECT_EQ(reader.ReportDirectory(), "/somewhere/else");
    // An empty path does not mean an empty folder name: it brings back the default report folder.
    reader.SetReportDirectory(QString());
    EXPECT_EQ(reader.ReportDirectory(), reportsPath());
    EXPECT_EQ(reader.ReportCount(), 0);
    EXPECT_EQ(reader.RecordCount(), 0);
    EXPECT_EQ(reader.ReportFileName(), "");
}

// The folder holds five entries but three are listed. The text file and the directory are left out
// although the directory's name ends in .qrx, and c.QRX counts because the ending is compared
// without regard to case.
TEST_F(ReportsReader, ADamagedFileBetweenTwoGoodOnesIsListedAndTheListingGoesOn) {
    writeReport("a.qrx", sim::DemoReport(3, 20150001, 10));
    writeBytes("b.qrx", QByteArray(20, 'x'));
    writeReport("c.QRX", sim::DemoReport(5, 20150002, 11));
    writeBytes("notes.txt", "not a report");
    ASSERT_TRUE(QDir().mkpath(reportPath("folder.qrx")));
    clsReportsOrvix reader;
    ASSERT_TRUE(reader.LoadReportsFromDirectory());
    ASSERT_EQ(reader.ReportCount(), 3);
    EXPECT_EQ(shownTexts(), QStringList{"The report file is too short to hold a header."});
    // A report is a header of 512 bytes followed by records of 256, so a.qrx has 512 + 3 * 256 =
    // 1280 bytes. Its records are a minute apart from 08:00:00, which puts the third at 08:02:00.
    // For the damaged file the name and size stay usable, while the header items turn into an
    // error text.
    const struct {
        const char* name;
        qint64 size;
        qint64 records;
        const char* first;
        const char* last;
        const char* serial;
    } expected[] = {
        {"a.qrx", 512 + 3 * 256, 3, "2015-02-10 08:00:00", "2015-02-10 08:02:00", "20150001"},
        {"b.qrx", 20, 0, "error file info", "error file info", "error file info"},
        {"c.QRX", 512 + 5 * 256, 5, "2015-02-11 08:00:00", "2015-02-11 08:04:00", "20150002"},
    };
    for (int i = 0; i < 3; ++i) {
        // SetReportIndex takes its argument by reference and may correct it, so it gets a copy and
        // the loop counter stays untouched.
        int index = i;
        reader.SetReportIndex(index);
        const auto& e = expected[i];
        EXPECT_EQ(reader.ReportFileName(), e.name);
        EXPECT_EQ(reader.ReportFilePath(), reportPath(e.name));
        EXPECT_EQ(reader.ReportFileSize(), e.size);
        EXPECT_EQ(reader.ReportRecordsCount(), e.records);
        EXPECT_EQ(reader.ReportRecordsStart(), e.first);
        EXPECT_EQ(reader.ReportRecordsEnd(), e.last);
        EXPECT_EQ(reader.ReportSerialNo(), e.serial);
        EXPECT_TRUE(reader.ReportFileCreate().isValid());
    }
}

TEST_F(ReportsReader, ShortAndOddFilesGetWhatTheFormatGives) {
    sim::ReportSpec tail = sim::DemoReport(4, 7, 10);
    // Half a record is cut off the end: 1536 - 128 = 1408 bytes, and (1408 - 512) / 256 = 3.5
    // counts as 3 whole records.
    tail.cutBytes = 128;
    writeReport("1-tail.qrx", tail);
    // With 300 bytes the file is long enough for the serial number to be read, but not for the
    // start time, which comes out as zeros. There are no records, so the end is an error text and
    // loading is refused.
    writeBytes("2-header-only.qrx", sim::BuildReport(sim::DemoReport(1, 20150003, 10)).left(300));
    sim::ReportSpec big;
    big.firmware = "123456";
    writeReport("3-six-digits.qrx", big);
    // The fixed seed makes the noise the same in every run, so a failure can be repeated.
    std::mt19937 random(7);
    QByteArray noise(512 + 2 * 256, '\0');
    for (char& c : noise)
        c = char(random());
    noise[341] = 77; // no gas of the table
    writeBytes("4-noise.qrx", noise);
    clsReportsOrvix reader;
    ASSERT_TRUE(reader.LoadReportsFromDirectory());
    ASSERT_EQ(reader.ReportCount(), 4);
    EXPECT_EQ(shownTexts(),
              QStringList{"The report file is shorter than its header; its header items may be wrong."});
    int index = 0;
    reader.SetReportIndex(index);
    EXPECT_EQ(reader.ReportRecordsCount(), 3);
    EXPECT_EQ(reader.ReportRecordsEnd(), "2015-02-10 08:02:00"); // the last whole record
    index = 1;
    reader.SetReportIndex(index);
    EXPECT_EQ(reader.ReportSerialNo(), "20150003");
    EXPECT_EQ(reader.ReportRecordsStart(), "2000-00-00 00:00:00");
    EXPECT_EQ(reader.ReportRecordsEnd(), "error file info");
    EXPECT_EQ(reader.ReportRecordsCount(), 0);
    EXPECT_FALSE(reader.LoadReportValues());
    index = 2;
    reader.SetReportIndex(index);
    EXPECT_EQ(reader.ReportFormatNumber(), 123456u);
    index = 3;
    reader.SetReportIndex(index);
    EXPECT_EQ(reader.ReportRecordsCount(), 2);
    ASSERT_TRUE(reader.LoadReportValues());
    // The parts of a random time stamp are not real dates. A part may have two or three digits,
    // because a byte goes up to 255 and is shown as it is, not rejected.
    static const QRegularExpression stamp(
        QStringLiteral(R"(^20\d{2,3}-\d{2,3}-\d{2,3} \d{2,3}:\d{2,3}:\d{2,3}$)"));
    for (int record = 0; record < 2; ++record) {
        int value = record;
        reader.SetValueIndex(value);
        EXPECT_TRUE(stamp.match(reader.RecordValue("datetime", "formated")).hasMatch());
        // A noisy field has two permitted outcomes: no value at all, or a value whose gas is
        // unknown because the header's gas byte was set to one outside the table.
        for (int f = 1; f <= 8; ++f) {
            const QString text = reader.RecordValue(QStringLiteral("display%1").arg(f), "formated");
            EXPECT_TRUE(text == "---" || text.startsWith("???: ")) << text.toStdString();
        }
    }
    // Still the one message from the listing: neither the refused load of the header-only file nor
    // the noise added another.
    EXPECT_EQ(prompts.shown.size(), 1);
}

// A missing folder is no failure: the call returns true with an empty list and an information box,
// unlike the unreadable folder in the next test, which returns false.
TEST_F(ReportsReader, AMissingFolderIsAnEmptyList) {
    clsReportsOrvix reader;
    reader.SetReportDirectory(dataFolder.path() + "/nowhere");
    EXPECT_TRUE(reader.LoadReportsFromDirectory());
    EXPECT_EQ(reader.ReportCount(), 0);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "The report folder does not exist.");
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(prompts.shown[0].title, "ReportQRX Class");
}

TEST_F(ReportsReader, AFolderThatCannotBeReadFails) {
    writeReport("a.qrx", sim::DemoReport(3, 1, 10));
    QFile::setPermissions(reportsPath(), QFileDevice::WriteOwner);
    // Some users, such as root, can read a folder whatever its permissions. The failure cannot be
    // provoked for them, so the permissions are put back and the test is skipped.
    if (QFileInfo(reportsPath()).isReadable()) {
        QFile::setPermissions(reportsPath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user reads every folder";
    }
    clsReportsOrvix reader;
    EXPECT_FALSE(reader.LoadReportsFromDirectory());
    // Put back before the checks below, because a failing ASSERT leaves the test at once and the
    // temporary folder could then not be cleared.
    QFile::setPermissions(reportsPath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(reader.ReportCount(), 0);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Error: LoadReportsFromDirectory\r\n75: "));
}

// An index outside the table is set to 0 in the caller's variable too, and a message is shown.
// With three reports 5 and -1 are both outside; with two records 2 is just one past the end.
TEST_F(ReportsReader, IndexesOutsideTheTablesSelectTheFirst) {
    for (const char* name : {"a.qrx", "b.qrx", "c.qrx"})
        writeReport(name, sim::DemoReport(2, 1, 10));
    clsReportsOrvix reader;
    ASSERT_TRUE(reader.LoadReportsFromDirectory());
    int index = 5;
    reader.SetReportIndex(index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(reader.ReportFileName(), "a.qrx");
    index = -1;
    reader.SetReportIndex(index);
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(reader.LoadReportValues());
    int record = 2;
    reader.SetValueIndex(record);
    EXPECT_EQ(record, 0);
    EXPECT_EQ(reader.RecordValue("number", "formated"), "1");
    EXPECT_EQ(shownTexts(),
              (QStringList{"There is no report with this number; the first report is chosen.",
                           "There is no report with this number; the first report is chosen.",
                           "There is no record with this number; the first record is chosen."}));
    for (const auto& box : prompts.shown)
        EXPECT_EQ(box.icon, Prompter::Icon::Error);
}

TEST_F(ReportsReader, LoadsLargeReportsInChunks) {
    // More than 32,767 records, numbered past 16 bits signed.
    sim::ReportSpec spec;
    spec.gasCode = 5;
    constexpr int count = 40000;
    spec.records.resize(count);
    for (int i = 0; i < count; ++i) {
        // The numbers run from 1 to 40000, which fits 16 bits unsigned but would turn negative
        // from 32768 on if read as signed.
        spec.records[i].number = std::uint16_t(i + 1);
        // The last record has i = 39999, and 39999 % 1000 = 999 is the value expected of display1
        // at the end.
        spec.records[i].fields[0] = sim::Quantity(0, i % 1000, 1, 1);
    }
    writeReport("big.qrx", spec);
    clsReportsOrvix reader;
    ASSERT_TRUE(reader.LoadReportsFromDirectory());
    int index = 0;
    reader.SetReportIndex(index);
    EXPECT_EQ(reader.ReportRecordsCount(), count);
    // Window events run between chunks of the file, not after every record.
    int turns = 0;
    // A timer with interval 0 fires whenever the event loop gets a turn, so the count shows how
    // often the load let events through. For 40000 records at least 1 and at most 40 turns are
    // accepted.
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&turns] { ++turns; });
    turn.start(0);
    ASSERT_TRUE(reader.LoadReportValues());
    turn.stop();
    EXPECT_GE(turns, 1);
    EXPECT_LE(turns, count / 1000);
    ASSERT_EQ(reader.RecordCount(), count);
    int record = count - 1;
    reader.SetValueIndex(record);
    EXPECT_EQ(reader.RecordValue("number", "value"), "40000");
    EXPECT_EQ(reader.RecordValue("display1", "value"), "999");
    EXPECT_TRUE(reader.RecordValue("display1", "formated").startsWith("CO2: ")); // the header's gas
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ReportsReader, AFailedLoadKeepsThePreviousRecords) {
    writeReport("a.qrx", sim::DemoReport(3, 1, 10));
    writeReport("b.qrx", sim::DemoReport(5, 1, 10));
    clsReportsOrvix reader;
    ASSERT_TRUE(reader.LoadReportsFromDirectory());
    int index = 0;
    reader.SetReportIndex(index);
    ASSERT_TRUE(reader.LoadReportValues());
    ASSERT_EQ(reader.RecordCount(), 3);
    // The selection moves to b.qrx before the load fails, but the records of a.qrx stay: the
    // selected report and the loaded records may belong to different files.
    index = 1;
    reader.SetReportIndex(index);
    ASSERT_TRUE(QFile::remove(reportPath("b.qrx"))); // gone before it is opened
    EXPECT_FALSE(reader.LoadReportValues());
    EXPECT_EQ(reader.RecordCount(), 3);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Error: LoadReportValues\r\n53: "))
        << prompts.shown[0].text.toStdString();
    // A file cut since the listing gives the whole records it still holds.
    writeReport("b.qrx", sim::DemoReport(2, 1, 10));
    // No new listing is needed. The load goes by the file as it is now, with 2 records, and not by
    // the 5 counted when the folder was listed.
    EXPECT_TRUE(reader.LoadReportValues());
    EXPECT_EQ(reader.RecordCount(), 2);
}

TEST_F(ReportsReader, AFileLargerThanTheBoundIsListedButNeverLoaded) {
    writeReport("a.qrx", sim::DemoReport(3, 1, 10));
    // The names sort after a.qrx and in this order, which is why the loop below can reach them by
    // raising the index. The shift is done on a qint64 because 64 << 30 does not fit an int.
    const struct {
        const char* name;
        qint64 size;
    } oversized[] = {
        {"one byte over.qrx", clsReportsOrvix::MaxReportFileSize + 1},
        // What the records of a file this size would take has ended the program before.
        {"sparse 64 GB.qrx", qint64(64) << 30},
    };
    for (const auto& c : oversized)
        writeSparseReport(c.name, c.size);
    clsReportsOrvix reader;
    ASSERT_TRUE(reader.LoadReportsFromDirectory());
    ASSERT_EQ(reader.ReportCount(), 3);
    int index = 0;
    reader.SetReportIndex(index);
    ASSERT_TRUE(reader.LoadReportValues());
    for (const auto& c : oversized) {
        SCOPED_TRACE(c.name);
        // Cleared so that the size check below counts the message of this file alone.
        prompts.shown.clear();
        reader.SetReportIndex(++index);
        ASSERT_EQ(reader.ReportFileName(), c.name);
        // The count follows from the file size without loading a record: for 64 GB it is
        // (68719476736 - 512) / 256 = 268435454.
        EXPECT_EQ(reader.ReportRecordsCount(), (c.size - 512) / 256);
        EXPECT_EQ(reader.ReportSerialNo(), "20150001");
        EXPECT_FALSE(reader.LoadReportValues());
        EXPECT_EQ(reader.RecordCount(), 3) << "the report loaded before stays";
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(
            prompts.shown[0].text,
            "The report cannot be opened: its file is larger than 256 MB, the most this program opens.");
        EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
    }
}

// Without a loaded report there is no record 0 either. The caller gets an error text as the value,
// and the user sees the message.
TEST_F(ReportsReader, RecordValueWithoutARecordSaysSo) {
    clsReportsOrvix reader;
    EXPECT_EQ(reader.RecordValue("number", "formated"), "error RecordValue");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "Error: RecordValue\r\n9: Subscript out of range");
}

} // namespace
