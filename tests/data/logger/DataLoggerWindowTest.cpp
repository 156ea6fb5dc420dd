// The data-logger window, offscreen, against the simulated "Fluvan" CPU: read, sessions, chart,
// values and export, with every box and file dialog scripted.
#include "modules/base/ModuleFixture.h"

#include "SimLogger.h"
#include "common/EnglishTexts.h"
#include "common/FileFixtures.h"
#include "core/SettingsFile.h"
#include "data/logger/LoggerSessions.h"
#include "data/logger/SessionDatabase.h"
#include "data/logger/frmDataLogger.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include <gtest/gtest.h>

namespace {

// Stamps are in UTC, so sums such as 10:00:00 plus 4490 s give 11:14:50 in whatever time zone the
// test runs.
const QDateTime Start(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);

// Each test gets a fresh data folder, a module that answers and an empty logger of size 1. Tests
// fill the logger with logValues() and then call open(), so that the window finds the serial and
// logger size already in place.
class DataLoggerWindow : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        LoadEnglishTexts();
        // The window reads from the module only while the link answers; the offline test sets this
        // flag back to true before it opens its second window.
        linkState().NoAnswer = false;
        linkState().ModuleTable[0][0] = {144, 0, 0};
        sim::InstallLogger(bus.module(0), 1);
    }
    void TearDown() override {
        // The window goes first, while the bus and the shared state set up by the base fixture are
        // still there.
        window.reset();
        // The export test changes the process-wide default locale; without this line the tests
        // after it would inherit the decimal comma.
        QLocale::setDefault(QLocale::system());
        ModuleFixture::TearDown();
    }

    // count values of 20.95 + i / 100 % from Start at 10 s, 50 a block from block `first` on.
    void logValues(int count, int first = 0, const QDateTime& from = Start) {
        // The loop runs once for each started block of 50: 120 values give blocks of 50, 50 and
        // 20.
        for (int b = 0; b * 50 < count; ++b) {
            sim::SimLoggerBlock d;
            // 50 values at 10 s last 500 s, so the next block starts exactly one interval after
            // the last value of the one before. That leaves no gap, and the values form one
            // session.
            d.stamp = from.addSecs(qint64(b) * 500);
            d.interval = 10;
            d.type = 5;
            d.unit = 1;
            // Two decimals turn the raw number 2095 into 20.95.
            d.decimals = 2;
            QList<int> v;
            for (int i = b * 50; i < std::min(count, b * 50 + 50); ++i)
                v << 2095 + i;
            d.words = sim::LoggedWords(v);
            // `first` moves only the place in the logger. The values start at 2095 again on each
            // call, and the stamps at `from`.
            sim::SetLoggerBlock(bus.module(0), first + b, d);
        }
    }

    void open() {
        window = std::make_unique<frmDataLogger>();
        window->show();
    }

    // A function that returns a value cannot use gtest's ASSERT macros, so a missing widget is
    // recorded with EXPECT and null is returned.
    template <typename Widget = QWidget> Widget* control(const char* name) const {
        auto* w = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString sessionCell(int row, int column) const {
        QAbstractItemModel* m = control<QTableView>("gridSession")->model();
        return m->index(row, column).data().toString();
    }
    int sessionRows() const { return control<QTableView>("gridSession")->model()->rowCount(); }
    // Looked up anew on each call. Tests ask again after turning a page and so hold no pointer to
    // a series the window may have replaced.
    QLineSeries* series() const {
        const QList<QAbstractSeries*> all = control<QChartView>("chartRecords")->chart()->series();
        return all.isEmpty() ? nullptr : qobject_cast<QLineSeries*>(all.first());
    }
    QStringList boxes() const {
        QStringList out;
        for (const auto& b : prompts.shown)
            out << b.text;
        return out;
    }

    // Declared before the window, so it is destroyed after it, and the folder with the database
    // outlives its user.
    QTemporaryDir dataFolder;
    std::unique_ptr<frmDataLogger> window;
};

// One long path through the window: read 450 values, then look at the same session in the list,
// the chart and the table of values, and read once more. The values are 20.95 to 25.44 in nine
// full blocks.
TEST_F(DataLoggerWindow, ReadMemoryStoresTheValuesAsASessionAndShowsThemInEveryView) {
    logValues(450);
    open();
    // Drops the frames sent while the window opened, so that the count after the read holds the
    // page requests alone.
    bus.clearReceived();
    EXPECT_EQ(window->windowTitle(), "Data logger (Logger size 1)");
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_FALSE(control<QPushButton>("btnExport")->isEnabled());

    control<QPushButton>("btnRead")->click();
    // A logger of size 1 has 256 pages, and all of them are asked for even though the data fill
    // only nine blocks.
    EXPECT_EQ(framesOf(12).size(), 256);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
    ASSERT_EQ(sessionRows(), 1);
    // Cells 2, 3 and 6 are left empty here because their text depends on the system locale; their
    // endings are checked below.
    const QStringList row{"1", "12345678", "", "", "450", "10", ""};
    for (int c : {0, 1, 4, 5})
        EXPECT_EQ(sessionCell(0, c), row[c]) << c;
    EXPECT_TRUE(sessionCell(0, 2).endsWith("10:00:00"));
    // The last of 450 values comes 449 intervals after the first: 4490 s, or 1 h 14 min 50 s after
    // 10:00:00.
    EXPECT_TRUE(sessionCell(0, 3).endsWith("11:14:50"));
    EXPECT_TRUE(sessionCell(0, 6).endsWith("]")) << sessionCell(0, 6).toStdString();
    // The selected row is counted from 1, while sessionCell() counts from 0.
    EXPECT_EQ(window->SelectedSessionRow(), 1);
    EXPECT_TRUE(control<QPushButton>("btnExport")->isEnabled());
    EXPECT_EQ(control<QPushButton>("btnRead")->text(), "Read memory");

    // The chart: pages 0..2 of 200 points, page 2 with the last 50.
    auto* tabs = control<QTabWidget>("tabData");
    auto* scroll = control<QScrollBar>("scrollChart");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(scroll->minimum(), 0);
    // 450 values make pages for 0..199, 200..399 and 400..449, so the highest scroll position is
    // 2.
    EXPECT_EQ(scroll->maximum(), 2);
    EXPECT_FALSE(scroll->isHidden());
    ASSERT_NE(series(), nullptr);
    EXPECT_EQ(series()->count(), 200);
    scroll->setValue(2);
    // The series is fetched again, because the page has changed since the last check.
    ASSERT_NE(series(), nullptr);
    EXPECT_EQ(series()->count(), 50);
    // Point 49 of page 2 is value 449: 2095 + 449 = 2544, shown as 25.44.
    EXPECT_DOUBLE_EQ(series()->at(49).y(), 25.44);
    const QString title =
        control<QChartView>("chartRecords")->chart()->axes(Qt::Horizontal).first()->titleText();
    EXPECT_TRUE(title.endsWith("Points: 50")) << title.toStdString();

    // The values.
    tabs->setCurrentIndex(2);
    QAbstractItemModel* values = control<QTableView>("gridRecords")->model();
    ASSERT_EQ(values->rowCount(), 450);
    EXPECT_EQ(values->index(0, 0).data().toString(), "1");
    // The window writes the number with the system's decimal sign, so the expected text is adapted
    // rather than fixed to a point.
    EXPECT_EQ(values->index(0, 2).data().toString(),
              QString("20.95 %").replace(u'.', QLocale::system().decimalPoint()));
    EXPECT_EQ(values->index(0, 3).data().toString(), "OK");

    // A second read finds nothing new.
    tabs->setCurrentIndex(0);
    // The logger still holds the same 450 values. They are recognised as stored, so neither the
    // number of sessions nor the count in the row grows.
    control<QPushButton>("btnRead")->click();
    ASSERT_EQ(sessionRows(), 1);
    EXPECT_EQ(sessionCell(0, 4), "450");
}

// The upper edge of a single page: the 200th value must still fit on page 0, and a 201st would
// open page 1. With one page there is nothing to scroll to, so the bar is hidden.
TEST_F(DataLoggerWindow, ASessionOf200ValuesHasOnePageAndNoScrollBar) {
    logValues(200);
    open();
    control<QPushButton>("btnRead")->click();
    control<QTabWidget>("tabData")->setCurrentIndex(1);
    EXPECT_EQ(control<QScrollBar>("scrollChart")->maximum(), 0);
    EXPECT_TRUE(control<QScrollBar>("scrollChart")->isHidden());
    ASSERT_NE(series(), nullptr);
    EXPECT_EQ(series()->count(), 200);
}

TEST_F(DataLoggerWindow, ExportWritesTheSessionWithTheLocalesDecimalComma) {
    // Set before the window opens, so that both the window and its export work with the German
    // form of numbers.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    logValues(1);
    open();
    control<QPushButton>("btnRead")->click();
    ASSERT_EQ(sessionRows(), 1);
    const QString path = QDir(dataFolder.path()).filePath("export/one.csv");
    // The export does not create folders, as the second half of the test shows, so this one must
    // exist beforehand.
    QDir(dataFolder.path()).mkpath("export");
    // The script answers the file dialog with this path; without an entry here there would be no
    // choice for the export to use.
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, path}};
    control<QPushButton>("btnExport")->click();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    // The proposed name is made of the serial and the session's number, here 12345678 and 1.
    EXPECT_EQ(prompts.fileDialogs[0].request.proposedName, "DataLogger_12345678_1.csv");
    EXPECT_EQ(prompts.fileDialogs[0].request.startFolder, dataFolder.path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    // The header, one value, and the empty rest after the last CR LF make three parts.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "#;DateTime;Value;Status;");
    EXPECT_TRUE(lines[1].startsWith("1;")) << lines[1].toStdString();
    // Only the end of the line is compared, because the form of the date depends on the locale.
    // The raw 2095 becomes 20,95 and the status is 0.
    EXPECT_TRUE(lines[1].endsWith(" 10:00:00;20,95;0;")) << lines[1].toStdString();
    // The folder of the chosen file is remembered in the settings with a slash at its end.
    EXPECT_EQ(modMain::ReadIniValue("Fluvan", "csv_dir", ""), QFileInfo(path).absolutePath() + "/");

    // A folder that cannot be written: the access message, and no file.
    const QString nowhere = QDir(dataFolder.path()).filePath("missing/two.csv");
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, nowhere}};
    // Forgets earlier boxes, so the count below belongs to the second export alone.
    prompts.shown.clear();
    control<QPushButton>("btnExport")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Don't access to folder or file!"));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// The read button doubles as the stop button while a transfer runs. A stop must leave the records,
// the session list and the button as they were, and show no box.
TEST_F(DataLoggerWindow, ASecondPressCancelsTheTransferAndKeepsWhatWasThere) {
    logValues(60);
    open();
    auto* read = control<QPushButton>("btnRead");
    // Pressed again while the first pages are on their way.
    QTimer::singleShot(0, read, [&] {
        // This runs inside the outer click: the transfer lets events through between pages, and
        // the zero timer fires at the first chance. The button must stay enabled then, or the
        // second press would be lost.
        EXPECT_TRUE(window->TransferRunning());
        EXPECT_EQ(read->text(), "Stop reading");
        EXPECT_TRUE(read->isEnabled());
        read->click();
    });
    // The call returns only when the transfer has ended, so the checks after it see the final
    // state.
    read->click();
    EXPECT_FALSE(window->TransferRunning());
    // Some pages may have been asked for before the stop, so only the upper limit is fixed.
    EXPECT_LT(framesOf(12).size(), 256);
    EXPECT_TRUE(window->Parsed().Records.isEmpty());
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
    EXPECT_EQ(read->text(), "Read memory");
    EXPECT_TRUE(read->isEnabled());
}

// Follows the progress bar through the three steps of a save, then stops in the last step and
// checks that the database is unchanged, and at last lets the same read finish.
TEST_F(DataLoggerWindow, TheSessionUpdateShowsItsProgressAndStopReadingThereStoresNothing) {
    // Three sessions of another analyser are in the database already.
    ASSERT_TRUE(modDatabase::DB_Initialize());
    QList<datalogger::LoggerSession> none;
    QList<datalogger::LoggerRecord> others;
    for (int i = 0; i < 3; ++i) {
        datalogger::LoggerRecord r;
        // The values are an hour apart while their interval is 10 s, so each of them becomes a
        // session of its own.
        r.Time = Start.addSecs(3600 * i);
        r.Avr = 10;
        others << r;
    }
    ASSERT_EQ(datalogger::ResultSaveToDataBase(none, 87654321, others, nullptr),
              datalogger::SaveResult::Saved);
    // Two sessions of ours: 100 values from 10:00, 50 from 12:00.
    logValues(100);
    // The first 100 values fill blocks 0 and 1, so block 4 is free. These start at 12:00, long
    // after the last value at 10:16:30, and so form a second session.
    logValues(50, 4, Start.addSecs(7200));
    open();
    struct Shown {
        QString info;
        int value = 0;
        int maximum = 0;
        QString button;
    };
    QList<Shown> shown;
    // Empty at first, so the first read only records. The slot below holds a reference to it,
    // which lets the test set a reaction later without connecting again.
    std::function<void(const Shown&)> onStep;
    auto* bar = control<QProgressBar>("ProgressBar1");
    // The slot runs directly inside the bar's change of value, so label, maximum and button text
    // are caught as they stand at that very step. Qt sends the signal only when the value really
    // changes.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        shown.append({control<QLabel>("lblInfo")->text(), value, bar->maximum(),
                      control<QPushButton>("btnRead")->text()});
        if (onStep)
            onStep(shown.last());
    });
    // Gives the values the bar took under one label. Zeros are left out, as they come from setting
    // the bar back and not from an item done.
    const auto steps = [&shown](const QString& info) {
        QList<int> values;
        for (const Shown& s : shown)
            if (s.info == info && s.value > 0) {
                EXPECT_EQ(s.button, "Stop reading") << info.toStdString();
                values << s.value;
            }
        return values;
    };
    // Gives the final state under a label. If the label was never shown, the result has maximum 0
    // and value 0, and the comparisons fail.
    const auto lastOf = [&shown](const QString& info) {
        Shown last;
        for (const Shown& s : shown)
            if (s.info == info)
                last = s;
        return last;
    };
    // Asks the database itself rather than the window, through a connection of its own. A failed
    // query gives -1, which no COUNT can return.
    const auto stored = [](const char* sql) {
        modDatabase::DbConnection c(true);
        QSqlQuery q(c.database());
        return q.exec(QString::fromLatin1(sql)) && q.next() ? q.value(0).toLongLong() : -1;
    };

    control<QPushButton>("btnRead")->click();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
    // Each step runs the bar over its own items; the update over our two sessions only.
    EXPECT_EQ(lastOf("Assigning the values to sessions (Records: 150)").maximum, 150);
    EXPECT_EQ(lastOf("Assigning the values to sessions (Records: 150)").value, 150);
    EXPECT_EQ(lastOf("Saving the values (Records: 150)").value, 150);
    // Two steps and not five: the three sessions of the other analyser are not touched by the
    // update.
    EXPECT_EQ(steps("Updating the sessions"), (QList<int>{1, 2}));
    EXPECT_EQ(lastOf("Updating the sessions").maximum, 2);
    // Three sessions of the other analyser and two of ours are listed together.
    EXPECT_EQ(sessionRows(), 5);

    // A third session of ours; "Stop reading" while the sessions are updated.
    logValues(50, 6, Start.addSecs(4 * 3600));
    // Clears the steps of the first read, which used the same labels.
    shown.clear();
    // Presses the button while the bar stands at the first updated session. By then the new values
    // are inserted but not yet committed, which is the latest point at which a stop can still undo
    // them.
    onStep = [this](const Shown& s) {
        if (s.info == "Updating the sessions" && s.value == 1)
            control<QPushButton>("btnRead")->click();
    };
    control<QPushButton>("btnRead")->click();
    // Unlike a stop during the transfer, a stop during the save tells the user that nothing was
    // stored.
    EXPECT_EQ(boxes(), QStringList{"Saving was cancelled: nothing was stored."});
    EXPECT_EQ(steps("Updating the sessions"), QList<int>{1});
    // 3 values of the other analyser and our 150 from the first read; the 50 new ones are gone
    // again.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_Result"), 153);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_Session"), 5);
    EXPECT_EQ(sessionRows(), 5);
    EXPECT_EQ(control<QPushButton>("btnRead")->text(), "Read memory");

    // Without this the next read would be stopped at the same step.
    onStep = nullptr;
    control<QPushButton>("btnRead")->click();
    // 153 + 50 values, and one session more: the cancelled save left nothing behind that would
    // hide the new values.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_Result"), 203);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_Session"), 6);
    EXPECT_EQ(sessionRows(), 6);
}

// A full read comes first, so that there are records to lose; the second read then breaks off and
// must leave them and the stored session alone.
TEST_F(DataLoggerWindow, AnUnansweredPageSaysWhereTheReadStopped) {
    logValues(60);
    open();
    control<QPushButton>("btnRead")->click();
    ASSERT_EQ(window->Parsed().Records.size(), 60);
    // 100 pages of 256 bytes remain, so pages 0 to 99 answer and page 100 does not.
    bus.module(0).logger.truncate(100 * 256);
    bus.clearReceived();
    control<QPushButton>("btnRead")->click();
    // Page 100 (block address 200) was the last asked for.
    EXPECT_EQ(framesOf(12).last(), bytes({12, 0, 200, 0, 0, 0, 0, 0}));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].contains("a page was not answered")) << boxes()[0].toStdString();
    // The message counts pages from 1: page index 100 is the 101st of 256.
    EXPECT_TRUE(boxes()[0].endsWith("(101 / 256)")) << boxes()[0].toStdString();
    EXPECT_EQ(window->Parsed().Records.size(), 60);
    EXPECT_EQ(sessionRows(), 1);
}

// Each case spoils one condition, the serial or the size, and expects one box with the matching
// reason and not a single page request.
TEST_F(DataLoggerWindow, ReadingIsRefusedWithoutAUsableSerialOrLoggerSize) {
    struct Case {
        quint32 serial;
        int size;
        const char* box;
    };
    // In the first case the size is valid and the serial is not, in the second the other way
    // round. 129 is the first size above the limit.
    for (const Case& c : {Case{0xFFFFFFFFu, 1, "serial number could not be read"},
                          Case{12345678, 129, "larger than 128 units"}}) {
        // Serial and size are set before the window opens, because it takes them over then.
        bus.module(0).setCellValue(3, c.serial);
        sim::InstallLogger(bus.module(0), c.size);
        open();
        // Frames and boxes from opening are dropped, so that what follows comes from the press
        // alone.
        bus.clearReceived();
        prompts.shown.clear();
        control<QPushButton>("btnRead")->click();
        EXPECT_TRUE(framesOf(12).isEmpty()) << c.box;
        ASSERT_EQ(boxes().size(), 1) << c.box;
        EXPECT_TRUE(boxes()[0].contains(c.box)) << boxes()[0].toStdString();
        // Closes this window before the next case changes the module and opens another.
        window.reset();
    }
}

// The first window stores a session with the link up; the second opens without a link and lives on
// the database alone.
TEST_F(DataLoggerWindow, OfflineItShowsTheStoredSessionsAndReadsNothing) {
    logValues(10);
    open();
    control<QPushButton>("btnRead")->click();
    // The first window must be gone before the link is cut, so that the frames counted below are
    // those of the second.
    window.reset();
    linkState().NoAnswer = true;
    bus.clearReceived();
    open();
    EXPECT_TRUE(frames().isEmpty());
    // The title names no logger size, as none could be read.
    EXPECT_EQ(window->windowTitle(), "Data logger");
    EXPECT_FALSE(control<QPushButton>("btnRead")->isEnabled());
    ASSERT_EQ(sessionRows(), 1);
    // Export needs only the stored values, so it stays available while reading is disabled.
    EXPECT_TRUE(control<QPushButton>("btnExport")->isEnabled());
}

// The file is put in place before the window opens. The window must report it and must not replace
// it, since it may hold someone's data.
TEST_F(DataLoggerWindow, ADatabaseThatIsNoSessionDatabaseIsLeftAlone) {
    writeTestFile(modDatabase::DbFilePath(), "not a database");
    open();
    EXPECT_TRUE(boxes().contains("Database Disconnect!"));
    QFile file(modDatabase::DbFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a database");
}

// Checks both answers of close(): refused while the Busy flag is set, with the window still
// visible, and accepted once it is cleared, when size and column widths go to the settings.
TEST_F(DataLoggerWindow, ClosingIsRefusedWhileBusyAndKeepsThePlaceOtherwise) {
    open();
    coreState().Busy = true;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    coreState().Busy = false;
    // A size above the minimum is one the window can really take.
    window->resize(window->minimumSize() + QSize(40, 30));
    EXPECT_TRUE(window->close());
    // Only the presence of the entries is checked, as their numbers depend on fonts and platform.
    EXPECT_NE(modMain::ReadIniValue("data_logger", "form_width", ""), "");
    EXPECT_NE(modMain::ReadIniValue("data_logger", "col_width_session0", ""), "");
}

} // namespace

namespace {

// The serial text is shared by all windows, so it can change while this one is open. The session
// must be filed under the serial that belongs to the logger, or its values would join another
// analyser's.
TEST_F(DataLoggerWindow, SessionsTakeTheSerialReadWithTheLoggerWhateverOtherWindowsWriteLater) {
    logValues(10);
    open();
    // Another window writes another analyser's serial while this one stays open.
    moduleState().DeviceSerialText = QStringLiteral("87654321");
    control<QPushButton>("btnRead")->click();
    ASSERT_EQ(sessionRows(), 1);
    EXPECT_EQ(sessionCell(0, 1), "12345678");
    // The number kept in the session is checked too, not just the text in the cell.
    EXPECT_EQ(window->Sessions().first().Serial, 12345678u);
}

} // namespace
