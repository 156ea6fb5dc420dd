// What the data-logger window shows of sessions and values, and its CSV export.
#include "data/logger/LoggerViews.h"
#include "common/FileFixtures.h"
#include "core/AppState.h"
#include "data/logger/LoggerCsv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using datalogger::LoggerRecord;
using datalogger::LoggerSession;

// Makes records 10 s apart from 10:00 with raw values from 2095 up. The status switches between 0
// and 1, so that a mixed-up row shows. `dp` says how many decimals the raw value has.
QList<LoggerRecord> values(int count, int dp = 2) {
    QList<LoggerRecord> out;
    for (int i = 0; i < count; ++i) {
        LoggerRecord r;
        r.Time = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC).addSecs(10 * i);
        r.Value = 2095 + i;
        r.Dp = dp;
        r.Status = i % 2;
        out.append(r);
    }
    return out;
}

TEST(LoggerViews, ChartPagesOf200Points) {
    struct Case {
        int values, lastPage, page, points;
    };
    // The edges matter here: no values still give last page 0, 200 fill one page, and 201 open a
    // second with a single point. Page 3 of 450 lies past the end and is empty rather than an
    // error.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 0, 0, 1}, Case{200, 0, 0, 200}, Case{201, 1, 1, 1},
                          Case{450, 2, 2, 50}, Case{450, 2, 1, 200}, Case{450, 2, 3, 0}}) {
        const QList<LoggerRecord> records = values(c.values);
        EXPECT_EQ(datalogger::LastChartPage(records.size()), c.lastPage) << c.values;
        const datalogger::ChartPage page = datalogger::ChartPageOf(records, c.page, QLocale::c());
        EXPECT_EQ(page.points.size(), c.points) << c.values << " page " << c.page;
        EXPECT_EQ(page.labels.size(), c.points) << c.values << " page " << c.page;
    }
    // Page 2 of 450: values 400..449, scaled by their decimals, labelled with the time of day.
    const datalogger::ChartPage page = datalogger::ChartPageOf(values(450), 2, QLocale::c());
    // The points of each page are numbered from 0 again. Value 400 is 2095 + 400 = 2495, drawn at
    // 24.95.
    EXPECT_EQ(page.points.first(), QPointF(0, 24.95));
    EXPECT_EQ(page.points.last(), QPointF(49, 25.44));
    // 400 intervals of 10 s are 4000 s, or 1 h 6 min 40 s after 10:00.
    EXPECT_EQ(page.labels.first(), "11:06:40");
    EXPECT_TRUE(page.axisTitle.endsWith(": 50")) << page.axisTitle.toStdString();
    EXPECT_TRUE(page.axisTitle.contains("11:06:40] - [")) << page.axisTitle.toStdString();
}

// The type text passed in is used only for sessions that start on 15 August 2012 or later; earlier
// ones show O2 whatever was passed.
TEST(LoggerViews, SessionsBefore15August2012LoggedO2) {
    LoggerSession s;
    s.Dp = 1;
    s.Unit = 1;
    s.Type = 5;
    struct Case {
        QDate start;
        const char* shown;
    };
    for (const Case& c : {Case{QDate(2012, 8, 14), "O2 [0.0%]"}, Case{QDate(2012, 8, 15), "CO [0.0%]"},
                          Case{QDate(2012, 8, 16), "CO [0.0%]"}}) {
        // 23:59:59 on 14 August is the last second under the old rule, so the first two cases meet
        // closely at the change of day.
        s.Start = QDateTime(c.start, QTime(23, 59, 59), Qt::UTC);
        EXPECT_EQ(datalogger::SessionTypeText(s, QStringLiteral("CO"), QStringLiteral("%")),
                  QString::fromLatin1(c.shown).replace(u'.', QLocale::system().decimalPoint()))
            << c.start.toString().toStdString();
    }
    s.Number = 7;
    // A serial of four digits shows that the file name and the table cell both fill it up to eight
    // with zeros.
    s.Serial = 1234;
    EXPECT_EQ(datalogger::ExportFileName(s), "DataLogger_00001234_7.csv");
    EXPECT_EQ(datalogger::SessionRowTexts(s, "t", QLocale::c())[1], "00001234");
}

class LoggerCsv : public ::testing::Test {
protected:
    // Opened without text mode, so that the CR LF line ends reach the test unchanged on every
    // platform.
    QString read(const QString& path) const {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
    QTemporaryDir folder;
};

TEST_F(LoggerCsv, FieldsEndedBySemicolonsValuesInTheLocalesDecimalForm) {
    const QString path = QDir(folder.path()).filePath("out.csv");
    const QLocale comma(QLocale::German, QLocale::Germany);
    // An empty result means no error; otherwise the text is the reason.
    ASSERT_EQ(datalogger::WriteLoggerCsv(values(2), path, comma), QString());
    const QStringList lines = read(path).split("\r\n");
    ASSERT_EQ(lines.size(), 4); // two values and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], "#;DateTime;Value;Status;");
    // The date is formatted by the same function the export uses, so the test holds whatever the
    // locale's date form is.
    EXPECT_EQ(lines[1], "1;" + datalogger::GeneralDateTime(values(1)[0].Time, comma) + ";20,95;0;");
    EXPECT_TRUE(lines[2].endsWith(";20,96;1;")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "");
    // Whole numbers without decimals, no group separator.
    ASSERT_EQ(datalogger::WriteLoggerCsv(values(1, 0), path, comma), QString());
    // German groups digits with a point and would write 2.095; the export must leave that out.
    EXPECT_TRUE(read(path).contains(";2095;0;"));
}

// Two ways to end without a new file: an error, which returns its reason, and a stop by the
// callback, which returns an empty text because nothing went wrong.
TEST_F(LoggerCsv, AFileThatCannotBeWrittenSaysWhyAndLeavesTheOldOne) {
    const QString path = QDir(folder.path()).filePath("out.csv");
    writeTestFile(path, "old");
    const QString missingFolder = QDir(folder.path()).filePath("gone/out.csv");
    EXPECT_NE(datalogger::WriteLoggerCsv(values(3), missingFolder, QLocale::c()), QString());
    // The missing folder is not created along the way.
    EXPECT_FALSE(QFile::exists(missingFolder));
    // A stop after the first line writes nothing and keeps the old file.
    EXPECT_EQ(datalogger::WriteLoggerCsv(values(3), path, QLocale::c(), [] { return false; }), QString());
    // The old content is still whole, so the target is not emptied before the new lines are
    // complete.
    EXPECT_EQ(read(path), "old");
}

} // namespace
