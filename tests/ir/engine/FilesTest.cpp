/*
 * Checks the text files that calibration and recording leave behind: their names, their exact
 * contents and what the user is shown when one cannot be written. The calibration record comes out
 * of a complete table transfer to the simulated module, the temporary point file out of a capture,
 * and the recording out of direct appends. Files go into the fixture's temporary folder and are
 * read back as text or bytes. Recordings find their place through the data folder in the shared
 * application state, so the tests that append them set it first and clear it at the end.
 */
#include "common/SourceTree.h"
#include "ir/engine/IrDeviceFixture.h"

#include "common/FileFixtures.h"
#include "ir/engine/CalibrationRecord.h"
#include "ir/engine/IrCalibrate.h"
#include "ir/engine/IrFileNames.h"
#include "ir/engine/IrFit.h"
#include "ir/engine/IrRecording.h"
#include "link/DetectionHooks.h"

#include <QFileInfo>

namespace {

QString goldenFolder() {
    return SourceTree() + QStringLiteral("/tests/ir/engine/golden");
}

// Collects the status panel messages, since a failed temporary point file is reported there and
// not in a box. Each is kept as panel, colon, text.
class IrFiles : public IrDeviceFixture {
protected:
    void SetUp() override {
        IrDeviceFixture::SetUp();
        resetDetectionHooks();
        detectionHooks().setStatusPanel = [this](const QString& panel, const QString& text) {
            statusTexts << panel + u':' + text;
        };
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it is removed before the fixture is taken
        // down.
        resetDetectionHooks();
        IrDeviceFixture::TearDown();
    }
    QString inFolder(const QString& name) const { return folder.path() + u'/' + name; }

    QStringList statusTexts;
};

// Other characters are dropped, not replaced, so "../a b-c_d" becomes "ab-c_d". Dots and slashes
// in a serial therefore cannot lead the file into another folder.
TEST(IrFileNames, OnlyLettersDigitsDashesAndUnderscoresOfTheSerialReachAName) {
    EXPECT_EQ(ir::CalibrationRecordName(QStringLiteral("19000123")), "CalibrationRecord_19000123.csv");
    EXPECT_EQ(ir::TemporaryPointFileName(QStringLiteral("../a b-c_d")), "Tymczas_ab-c_d.csv");
    EXPECT_EQ(ir::RecordingName(QStringLiteral("/etc/x:*?")), "Recording_etcx.csv");
}

// The record depends on the state as well as on the grid, so divider, rounding, corrections and
// zero shift are all fixed here. An unticked row, a grouped number and one repetition are included
// on purpose, to have them in the compared bytes.
TEST_F(IrFiles, TheCalibrationRecordMatchesItsGoldenFile) {
    IrState& s = irState();
    s.IrDivider = 1;
    s.IrRounder = 10;
    s.IrRounder1 = 5;
    s.IrDecimals = 0;
    s.IrCo2Correction = 120;
    s.IrCh4Correction = 0;
    s.IrZeroShift = -5;
    ir::IrGrid grid = exampleGrid();
    grid.row(3).ticked = false;
    grid.row(6).ch1 = "665 643";
    ir::UstalTabKal(grid, s);
    ASSERT_TRUE(ir::ObliczAproksymacje(s, 1, 5, 1607000));
    irModule->otherReadBack = {1, 768 + 1, 768 + 1}; // entry 1 once: one repetition
    ASSERT_TRUE(device.OdeslijTabeleKalibracyjna(grid));
    const QByteArray written = readTestFile(inFolder(QStringLiteral("CalibrationRecord_19000123.csv")));
    const QByteArray golden =
        readTestFile(goldenFolder() + QStringLiteral("/CalibrationRecord_19000123.csv"));
    // An empty golden file would match an empty record, so that case is ruled out separately.
    EXPECT_FALSE(golden.isEmpty());
    EXPECT_TRUE(written == golden)
        << "the record differs; it is kept as CalibrationRecord_19000123.actual.csv in "
        << QDir::tempPath().toStdString();
    if (written != golden)
        writeTestFile(QDir::tempPath() + QStringLiteral("/CalibrationRecord_19000123.actual.csv"), written);
}

// The grid is in percent but the file is in ppm, so "2.5" appears as 25000. After two heading
// lines, row n stands at index n + 1: row 2 at 3 and row 11 at 12. Row 11 has no normalised signal
// in the state and shows 0.
TEST_F(IrFiles, CaptureWritesTheTemporaryPointFile) {
    irState().IrUnit = 1;
    ir::IrGrid grid = exampleGrid(40, 1);
    grid.row(2).concentration = "2.5";
    irState().IrSignalCh1 = 500000;
    irState().IrSignalCh2 = 130000;
    irState().IrCalNormPoints[2][ir::NormSignal] = 497868;
    ir::Capture(grid, 2);
    EXPECT_EQ(grid.row(2).ch1, "500 000");
    EXPECT_EQ(grid.row(2).ch2, "130 000");
    const QStringList lines =
        QString::fromUtf8(readTestFile(inFolder(QStringLiteral("Tymczas_19000123.csv")))).split(u'\n');
    ASSERT_EQ(lines.size(), 14); // 13 lines and the end of the last
    EXPECT_EQ(lines[0], "CALIBRATION POINTS");
    EXPECT_EQ(lines[1], "#, Gas, , X1i, , X2i, ,K1i, ,Active");
    EXPECT_EQ(lines[3], "2, 25000, ppm,500000, uV,130000, uV,497868, uV, X");
    EXPECT_EQ(lines[12], "11, 10000, ppm,855543, uV,127155, uV,0, uV, X");
    EXPECT_TRUE(statusTexts.isEmpty());
}

TEST_F(IrFiles, ATemporaryPointFileThatCannotBeWrittenIsShownInTheStatusPanel) {
    // A folder that already bears the file's name makes opening it for writing fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Tymczas_19000123.csv")));
    ir::IrGrid grid = exampleGrid();
    irState().IrSignalCh1 = 400000;
    ir::Capture(grid, 4);
    EXPECT_EQ(grid.row(4).ch1, "400 000"); // the captured values stay
    EXPECT_EQ(statusTexts, QStringList{"Status:ERROR: Tymczas_19000123.csv"});
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// The headings and the dashed line are written once, with the first record; the second call adds
// only its own line. The slash in the serial is dropped from the file name but kept in the Serial
// column.
TEST_F(IrFiles, RecordsAreAppendedUnderResultsWithQuotedFieldsButThePort) {
    appState().DataFolder = folder.path();
    ir::RecordingValues values{"127 155", "127 155",   "127 155",      0.35,          "%",
                               "23.50",   "1900/0123", "/dev/ttyUSB0", QTime(9, 5, 7)};
    ASSERT_TRUE(ir::AppendRecording(values));
    values.concentration = 1;
    values.time = QTime(9, 5, 17);
    ASSERT_TRUE(ir::AppendRecording(values));
    EXPECT_EQ(QString::fromUtf8(readTestFile(inFolder(QStringLiteral("results/Recording_19000123.csv")))),
              "\"X1 [uV]\",\"X2 [uV]\",\"Norm. [uV]\",\"Concentration\",\"Unit\",\"Temperature\",\"Time\","
              "\"Serial\",\"COM\"\n"
              "\"----------\"\n"
              "\"127 155\",\"127 155\",\"127 "
              "155\",\"0.35\",\"%\",\"23.50\",\"09:05:07\",\"1900/0123\",/dev/ttyUSB0\n"
              "\"127 155\",\"127 155\",\"127 "
              "155\",\"1\",\"%\",\"23.50\",\"09:05:17\",\"1900/0123\",/dev/ttyUSB0\n");
    appState().DataFolder.clear();
}

TEST_F(IrFiles, ARecordThatCannotBeWrittenIsReportedAndTheNextOneTried) {
    appState().DataFolder = folder.path();
    // A plain file takes the place of the results folder, so the folder cannot be made. Once it is
    // gone the next call succeeds, which shows that a failure does not switch recording off.
    writeTestFile(inFolder(QStringLiteral("results")), "a file where the folder belongs");
    EXPECT_FALSE(ir::AppendRecording({}));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("TxtMsg_061, Err:")) << prompts.shown[0].text.toStdString();
    EXPECT_TRUE(prompts.shown[0].text.contains(", Desc:"));
    QFile::remove(inFolder(QStringLiteral("results")));
    EXPECT_TRUE(ir::AppendRecording({}));
    appState().DataFolder.clear();
}

// The first call is due at once, and the count starts from there: of the next twelve readings only
// the fifth and the tenth are recorded.
TEST(RecordingCountdown, TheLoadingReadingAndThenEveryFifth) {
    ir::RecordingCountdown countdown;
    EXPECT_TRUE(countdown.due()); // the reading made while the window loads
    QList<int> recorded;
    for (int reading = 1; reading <= 12; ++reading)
        if (countdown.due())
            recorded << reading;
    EXPECT_EQ(recorded, (QList<int>{5, 10}));
}

} // namespace
