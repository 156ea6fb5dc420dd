// The live results' recording against a clock the tests set: periods, headers, rotation, names
// and failed writes.
#include "data/results/ResultsRecorder.h"
#include "ResultsLines.h"
#include "common/EnglishTexts.h"
#include "common/FileFixtures.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "data/results/ResultFileNames.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using results::ChannelReading;
using results::Channels;
using results::ResultsRecorder;

// Checks the recording of live results to a text file: when a line is due, when a header goes
// before it, when a new file is begun and how failures are reported. A test sets marks and names
// in channels, and record() moves the clock on, asks the recorder whether the reading is due and
// has the line appended. The recorder reads the same clock, so dataLine() can build the expected
// line from it. The recorder carries its path, header and failure state from one call to the next,
// which makes the order of the calls part of each test.
class ResultsRecording : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        LoadEnglishTexts();
        recorder.ResultFilePath = dataFolder.filePath(QStringLiteral("r.csv"));
        // Channels 0 and 7 are marked and channel 3 is not, so lines hold O2 and Tgas until a test
        // changes that. Values are texts and go to the file as they are, "E-05" included.
        channels[0] = {true, QStringLiteral("O2"), QStringLiteral("20.95")};
        channels[3] = {false, QStringLiteral("CO"), QStringLiteral("35")};
        channels[7] = {true, QStringLiteral("Tgas"), QStringLiteral("E-05")};
    }
    void TearDown() override { resetAppState(); }

    // One reading recorded as the window records it, with the clock moved on a second.
    bool record(int period = 1, const results::ResultFileRules& rules = {}) {
        clock = clock.addSecs(1);
        // AppendResultLine runs only when the reading is due. False therefore means either that
        // the period is not over or that the write failed.
        return recorder.CountReading(period) && recorder.AppendResultLine(channels, rules);
    }

    // Built from the clock as it stands, so it has to be called after record() and before the next
    // one.
    QString dataLine(const QStringList& texts = {"20.95", "E-05"}) const {
        return ResultsDataLine(clock, texts);
    }
    static QString header(const char* names) {
        return QStringLiteral("\"Time\";") + QString::fromLatin1(names);
    }

    QStringList fileLines(const QString& path) const {
        QString text = QString::fromUtf8(readTestFile(path));
        // The closing line end is checked and cut off, or split would add an empty text at the
        // end. An empty first element in the expected lists is the blank line in front of a
        // header.
        EXPECT_TRUE(text.endsWith("\r\n")) << path.toStdString();
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    QTemporaryDir dataFolder;
    QDateTime clock{QDate(2026, 12, 14), QTime(9, 5, 0)};
    // The function reads the clock at the moment of the call, so a change made by a test takes
    // effect at once. The clock is declared first and so exists before the recorder is built.
    ResultsRecorder recorder{[this] { return clock; }};
    std::array<ChannelReading, Channels> channels;
    ScriptedPrompter prompts;
};

// Out of 180 readings the 60th, 120th and 180th are written, at 09:06:00, 09:07:00 and 09:08:00,
// all under one header.
TEST_F(ResultsRecording, APeriodOfSixtyWritesEverySixtiethReading) {
    QStringList expected{QString(), header("\"O2\";\"Tgas\";")};
    for (int reading = 1; reading <= 180; ++reading) {
        const bool written = record(60);
        EXPECT_EQ(written, reading % 60 == 0) << reading;
        if (written)
            expected << dataLine();
    }
    EXPECT_EQ(fileLines(recorder.ResultFilePath), expected);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ResultsRecording, MarksAsLastSavedContinueTheFileAndChangedMarksStartANewHeader) {
    writeTestFile(recorder.ResultFilePath, "\r\n\"Time\";\"O2\";\"Tgas\";\r\n\"old\";\"1\";\"2\";\r\n");
    // The flags are the marks as last saved. They match the marked channels 0 and 7, so the first
    // line goes straight below the old one without a second header.
    recorder.ChannelRecordFlags[0] = 1;
    recorder.ChannelRecordFlags[7] = 1;
    ASSERT_TRUE(record());
    const QString same = dataLine();
    channels[3].marked = true;
    ASSERT_TRUE(record());
    const QString more = dataLine({"20.95", "35", "E-05"});
    EXPECT_EQ(fileLines(recorder.ResultFilePath),
              (QStringList{QString(), header("\"O2\";\"Tgas\";"), "\"old\";\"1\";\"2\";", same, QString(),
                           header("\"O2\";\"CO\";\"Tgas\";"), more}));
    // The title kept for the next comparison is the header without its "Time" column.
    EXPECT_EQ(recorder.strSaveTitle, "\"O2\";\"CO\";\"Tgas\";");
}

TEST_F(ResultsRecording, WithoutHeaderLinesTheFileHoldsDataLinesOnly) {
    // The blank line belongs to the header, so it is missing too and the file starts with data.
    recorder.HeaderOn = false;
    ASSERT_TRUE(record());
    const QString first = dataLine();
    // Changed marks change the data lines only.
    channels[7].marked = false;
    ASSERT_TRUE(record());
    EXPECT_EQ(fileLines(recorder.ResultFilePath), (QStringList{first, dataLine({"20.95"})}));
}

TEST_F(ResultsRecording, AFileThatIsNotThereYetStartsWithTheHeaderWhateverWasWrittenBefore) {
    // The marks as last saved would have continued a file without a header.
    recorder.ChannelRecordFlags[0] = 1;
    recorder.ChannelRecordFlags[7] = 1;
    ASSERT_TRUE(record());
    EXPECT_EQ(fileLines(recorder.ResultFilePath),
              (QStringList{QString(), header("\"O2\";\"Tgas\";"), dataLine()}));
    // Deleted while recording: the next line comes with the header again.
    ASSERT_TRUE(QFile::remove(recorder.ResultFilePath));
    ASSERT_TRUE(record());
    EXPECT_EQ(fileLines(recorder.ResultFilePath),
              (QStringList{QString(), header("\"O2\";\"Tgas\";"), dataLine()}));
}

TEST_F(ResultsRecording, AFileLargerThanTheLimitIsLeftForANewOneInItsFolder) {
    ASSERT_TRUE(QDir(dataFolder.path()).mkdir("rec"));
    recorder.ResultFilePath = dataFolder.filePath("rec/big.csv");
    {
        QFile big(recorder.ResultFilePath);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // 5 * 1024 * 1024 = 5242880 bytes is exactly the limit. The size is compared before
        // writing and must exceed the limit, so the first line still goes here and takes the file
        // over it; the second line opens the new file.
        ASSERT_TRUE(big.resize(5 * 1024 * 1024));
    }
    results::ResultFileRules rules;
    rules.sizeLimit = 5 * 1024 * 1024;
    // Exactly at the limit the file goes on.
    ASSERT_TRUE(record(1, rules));
    EXPECT_EQ(recorder.ResultFilePath, dataFolder.filePath("rec/big.csv"));
    ASSERT_GT(QFileInfo(recorder.ResultFilePath).size(), 5242880);
    ASSERT_TRUE(record(1, rules));
    // The name comes from the clock, 09:05:02 by now, and shows it to the minute.
    const QString fresh = dataFolder.filePath("rec/Results_20261214_09.05.csv");
    EXPECT_EQ(recorder.ResultFilePath, fresh);
    EXPECT_EQ(fileLines(fresh), (QStringList{QString(), header("\"O2\";\"Tgas\";"), dataLine()}));
    // Without rotation nothing moves.
    ASSERT_TRUE(record());
    EXPECT_EQ(recorder.ResultFilePath, fresh);
}

TEST_F(ResultsRecording, NamesFollowTheEditionAndStayInTheirFolder) {
    const QDateTime when(QDate(2026, 12, 14), QTime(9, 5, 31));
    EXPECT_EQ(results::ResultFileName(when), "Results_20261214_09.05.csv");
    EXPECT_EQ(results::DefaultResultFilePath(when), dataFolder.filePath("Results_20261214_09.05.csv"));
    // The edition changes the pattern of the name: day first, with hyphens and blanks in place of
    // the underscores.
    appState().Edition = QStringLiteral("kelda");
    EXPECT_EQ(results::ResultFileName(when), "Results c 14-12-2026 09.05.csv");
    // A dictionary text never names another folder.
    appState().TextDictionary.insert(QStringLiteral("Txt_Results_001"), QStringLiteral("../Res/ults\\x"));
    // Both slashes and the backslash become hyphens, so the leading dots are plain characters of a
    // file name and lead to no parent folder.
    EXPECT_EQ(results::ResultFileName(when), "..-Res-ults-x c 14-12-2026 09.05.csv");
    EXPECT_EQ(results::GetFileFolder("/a/b/c.csv"), "/a/b/");
    // A bare file name counts as lying in the data folder.
    EXPECT_EQ(results::GetFileFolder("c.csv"), dataFolder.path() + "/");
}

TEST_F(ResultsRecording, AFailedWriteIsReportedOnceAndAgainOnlyAfterAWriteWentThrough) {
    // The folder does not exist and the recorder does not create it, so both writes fail but one
    // message is shown.
    recorder.ResultFilePath = dataFolder.filePath("missing/r.csv");
    EXPECT_FALSE(record());
    EXPECT_FALSE(record());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.contains("OdczytyNaDysk"));
    EXPECT_TRUE(prompts.shown[0].text.contains(recorder.ResultFilePath));
    // The header was not written, so it is tried again.
    EXPECT_TRUE(recorder.strSaveTitle.isEmpty());
    ASSERT_TRUE(QDir(dataFolder.path()).mkdir("missing"));
    // The successful write ends the silence about failures, which is why the failure after the
    // folder is removed again gives the second message.
    EXPECT_TRUE(record());
    EXPECT_EQ(fileLines(recorder.ResultFilePath),
              (QStringList{QString(), header("\"O2\";\"Tgas\";"), dataLine()}));
    ASSERT_TRUE(QDir(dataFolder.filePath("missing")).removeRecursively());
    EXPECT_FALSE(record());
    EXPECT_EQ(prompts.shown.size(), 2);
}

} // namespace
