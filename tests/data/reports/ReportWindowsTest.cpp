// The report list and the report grid, offscreen, with every box and file dialog scripted.
#include "ReportFolder.h"
#include "common/DecimalPoint.h"
#include "common/QtPrinters.h"
#include "core/ColumnMenu.h"
#include "core/HookInstallations.h"
#include "core/SettingsFile.h"
#include "core/Twips.h"
#include "core/frmDirSelect.h"
#include "data/reports/ReportRecordsModel.h"
#include "data/reports/clsReportsOrvix.h"
#include "data/reports/frmFlashCardGrid.h"
#include "data/reports/frmFlashCardReports.h"
#include "link/DetectionHooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

namespace {

// Runs act on the next modal window of type Window once it is up (a window may let events run
// before it shows itself).
template <typename Window> void whenModal(std::function<void(Window*)> act) {
    // Call this before the click that opens the window: a modal window holds that click until it
    // closes, and the timer ticks inside the window's own event loop. The timer has no parent and
    // deletes itself after its one hit.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            // The timer stops before act runs, because act may let events run itself and a further
            // tick would then start it a second time. deleteLater is used since the timer is still
            // delivering its signal.
            poll->stop();
            poll->deleteLater();
            act(window);
        }
    });
    poll->start(5);
}

// Five records: CO 12.3 .. 12.7 ppm as field 1, no value in field 2, CO2 on U1, an output
// without value text on I1, relay 1 switching, the phases warming up and purging in turn.
sim::ReportSpec fiveRecords() {
    // The expected texts in the tests below are worked out from these numbers, so a change here
    // has to be carried into them.
    sim::ReportSpec spec;
    for (int i = 0; i < 5; ++i) {
        sim::ReportRecordSpec r;
        r.number = std::uint16_t(i + 1);
        r.year = 2015;
        r.month = 2;
        r.day = 28;
        r.hour = 13;
        r.minute = 45;
        r.second = 30 + i;
        // Phase 0 reads "Warming up" and phase 1 "Purging", so records 1, 3 and 5 are warming up.
        r.phase = std::uint8_t(i % 2);
        // The raw number comes with its count of decimals: 123 with one decimal is 12.3, and the
        // fifth record's 127 is 12.7.
        r.fields[0] = sim::Quantity(3, 123 + i, 1, 0);
        r.fields[1].noValue = true;
        // 456 with two decimals shows as 4.56, and 2500 is the output's level in mV. Index 0 is U1
        // and index 1 is I1.
        r.outputs[0] = sim::Quantity(1, 456, 2, 1, 2500);
        r.outputs[1] = sim::Quantity(1, 0, 4, 0, 1234);
        r.relay1 = std::uint8_t(i % 2);
        r.pwm3 = 200;
        // 18 is 16 + 2, which the grid shows as the bits 00010010.
        r.inOuts1 = 18;
        spec.records.append(r);
    }
    return spec;
}

// Each test starts with a.qrx loaded and its grid on screen. The grid is built on the fixture's
// reader, so both have to live through the whole test.
class ReportGrid : public ReportFolder {
protected:
    // The base set-up comes first because it makes the folder the report is written to. The reader
    // then lists, selects and loads before the grid is built on it.
    void SetUp() override {
        ReportFolder::SetUp();
        writeReport("a.qrx", fiveRecords());
        reader = std::make_unique<clsReportsOrvix>();
        ASSERT_TRUE(reader->LoadReportsFromDirectory());
        int index = 0;
        reader->SetReportIndex(index);
        ASSERT_TRUE(reader->LoadReportValues());
        grid = std::make_unique<frmFlashCardGrid>(*reader);
        grid->ReloadGrid();
        grid->show();
        table = grid->findChild<QTableView*>("gridRecords");
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override {
        // The grid goes before the reader it was given by reference, and both go before the base
        // class resets the application state.
        grid.reset();
        reader.reset();
        ReportFolder::TearDown();
    }
    // The model is asked for at each use instead of being kept, so a test sees the one in place
    // after the grid was rebuilt.
    QAbstractItemModel* model() const { return table->model(); }
    QString header(int column) const { return model()->headerData(column, Qt::Horizontal).toString(); }
    // Rows and columns count from 0 and both ends are included. The current cell moves first with
    // NoUpdate, which leaves the selection alone; the block then replaces whatever was selected.
    void selectBlock(int firstRow, int lastRow, int firstColumn, int lastColumn) {
        table->selectionModel()->setCurrentIndex(model()->index(firstRow, firstColumn),
                                                 QItemSelectionModel::NoUpdate);
        table->selectionModel()->select(
            QItemSelection(model()->index(firstRow, firstColumn), model()->index(lastRow, lastColumn)),
            QItemSelectionModel::ClearAndSelect);
    }
    void rightPress(QWidget* on, const QPoint& at) { QTest::mousePress(on, Qt::RightButton, {}, at); }
    // The middle of the column's header in the coordinates of the header's viewport, so it stays
    // right when the table is scrolled sideways.
    QPoint headerPoint(int column) const {
        QHeaderView* h = table->horizontalHeader();
        return {h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2};
    }

    std::unique_ptr<clsReportsOrvix> reader;
    std::unique_ptr<frmFlashCardGrid> grid;
    QTableView* table = nullptr;
};

TEST_F(ReportGrid, ShowsTheVisibleColumnsOfEveryRecord) {
    EXPECT_EQ(grid->windowTitle(), "Report: a.qrx");
    // The grid has 24 entries, 0 to 23, and four of them are hidden. From the first hidden field
    // on, a visible column is therefore four less than its entry: AnaOut U1 is entry 11 but column
    // 7.
    ASSERT_EQ(model()->columnCount(), 20); // report fields 5..8 hidden
    ASSERT_EQ(model()->rowCount(), 5);
    EXPECT_EQ(header(3), "Field 1");
    EXPECT_EQ(header(7), "AnaOut U1");
    EXPECT_EQ(header(11), "AnaOut I1");
    // Row 1 is the second record: second 30 + 1, phase 1, raw value 124 and a second field without
    // a value.
    const QStringList row{"2", "2015-02-28 13:45:31", "Purging", "CO: " + dec("12.4") + " ppm", "---"};
    for (int c = 0; c < row.size(); ++c)
        EXPECT_EQ(model()->index(1, c).data().toString(), row[c]) << c;
    EXPECT_EQ(model()->index(0, 7).data().toString(), "CO2: " + dec("4.56") + " %; 2500 mV");
    // Column 15 is relay 1, which is off in the first record, and column 18 holds the first group
    // of inputs and outputs.
    EXPECT_EQ(model()->index(0, 15).data().toString(), "0");
    EXPECT_EQ(model()->index(0, 18).data().toString(), "00010010");
}

TEST_F(ReportGrid, TheHeaderRowPopsUpTheColumnMenu) {
    struct Popup {
        int column;
        bool hideOffered;
    };
    QList<Popup> popups;
    HookInstallations hooks;
    // This hook takes the place of the popup menu and answers at once. Whether hiding is offered
    // is noted before the column is hidden, as hiding could change the answer.
    hooks.install(modMain::ColumnMenuPopup(), [&popups](ColumnMenuClient& client, int column, const QPoint&) {
        popups.append({column, client.CanHideColumn(column)});
        if (client.CanHideColumn(column))
            client.HideColumn(column); // "Hide column" chosen
    });
    QWidget* headerArea = table->horizontalHeader()->viewport();
    rightPress(headerArea, headerPoint(0)); // over "#": nothing
    rightPress(headerArea, headerPoint(1));
    rightPress(table->viewport(), table->visualRect(model()->index(2, 3)).center()); // a record: nothing
    // A right press on a record must not select it either.
    EXPECT_FALSE(table->selectionModel()->hasSelection());
    rightPress(headerArea, headerPoint(2));
    // Four presses give two popups: the one over "#" and the one on a record are not passed on.
    ASSERT_EQ(popups.size(), 2);
    EXPECT_EQ(popups[0].column, 1);
    EXPECT_FALSE(popups[0].hideOffered);
    EXPECT_EQ(popups[1].column, 2);
    EXPECT_TRUE(popups[1].hideOffered);
    // The grid was rebuilt after the menu closed: the status column is gone.
    EXPECT_EQ(model()->columnCount(), 19);
    EXPECT_EQ(header(2), "Field 1");
    // columns() counts entries, hidden ones included, while header() counts visible columns. That
    // is why index 2 is still the status here although Field 1 now stands in column 2.
    EXPECT_FALSE(grid->columns()[2].visible);
}

TEST_F(ReportGrid, CopiesTheSelectedCellsWithTheirCaptions) {
    // Rows 2 and 3 are records 3 and 4, with 12.5 and 12.6 ppm. The copy puts "#" in front
    // although the block starts at column 2, and ends each line with a tab before the line break.
    selectBlock(2, 3, 2, 3); // grid rows 3..4 below the header, columns 2..3
    const QString expected = "#\tStatus\tField 1\t\r\n"
                             "3\tWarming up\tCO: " +
                             dec("12.5") + " ppm\t\r\n4\tPurging\tCO: " + dec("12.6") + " ppm\t\r\n";
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // Without clearing, the second shortcut would pass on the text that the first one left behind.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // The key A selects every record and every column but "#".
    QTest::keyClick(table, Qt::Key_A, Qt::ShiftModifier);
    const QItemSelection all = table->selectionModel()->selection();
    // A single range is expected: rows 0 to 4 and columns 1 to 19, the last of the 20 visible
    // columns.
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ((QList<int>{all[0].top(), all[0].bottom(), all[0].left(), all[0].right()}),
              (QList<int>{0, 4, 1, 19}));
    // Once the copy is done, the progress display has to be gone and the window usable again.
    EXPECT_TRUE(grid->findChild<QWidget*>("progressCopy")->isHidden());
    EXPECT_TRUE(grid->isEnabled());
}

TEST_F(ReportGrid, ConvertsRecordsIntoTheChosenCsvFile) {
    const QString path = reportPath("out.csv");
    // The answer has to be in place before the click, because the file dialog is asked for while
    // the click is being handled.
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, path}};
    // A selection within one record does not limit the conversion, and its single column does not
    // either: the lines checked below start at "#".
    selectBlock(1, 1, 4, 4); // one record: all of them
    grid->findChild<QPushButton*>("btnExport")->click();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    const Prompter::FileRequest& asked = prompts.fileDialogs[0].request;
    EXPECT_EQ(prompts.fileDialogs[0].kind, Prompter::FileDialog::Save);
    EXPECT_EQ(asked.proposedName, "ConvertFlashMMC_" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    EXPECT_EQ(asked.startFolder, reportsPath());
    EXPECT_EQ(asked.filter, "(*.csv)|*.csv");
    EXPECT_EQ(asked.defaultExtension, "csv");
    EXPECT_TRUE(asked.confirmOverwrite);
    const QStringList lines = QString::fromUtf8(readTestFile(path)).split("\r\n");
    ASSERT_EQ(lines.size(), 8); // two headings, five records, the empty end
    EXPECT_TRUE(lines[0].startsWith("\"#\";\"Date and time\";\"Status\";\"Field 1\";\"Field 2\";"));
    // The second heading carries gas and unit, so the cells under it hold the bare number: "CO:
    // ppm" here and 12.3 below. Columns without a unit to show get a single space.
    EXPECT_TRUE(lines[1].startsWith("\" \";\" \";\" \";\"CO: ppm\";\" \";")) << lines[1].toStdString();
    EXPECT_TRUE(
        lines[2].startsWith("\"1\";\"2015-02-28 13:45:30\";\"Warming up\";\"" + dec("12.3") + "\";\"---\";"))
        << lines[2].toStdString();
    // U1 and I1: value and level, the output without value text an empty value item.
    EXPECT_TRUE(lines[2].contains(";\"" + dec("4.56") + "\";\"2500\";\"---\";\"---\";"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(";\"\";\"1234\";")) << lines[2].toStdString();
    EXPECT_TRUE(lines[6].startsWith("\"5\";"));
    EXPECT_TRUE(prompts.shown.isEmpty());

    // A block of records converts those only.
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, path}};
    selectBlock(2, 3, 0, 5);
    grid->findChild<QPushButton*>("btnExport")->click();
    const QStringList some = QString::fromUtf8(readTestFile(path)).split("\r\n");
    // Two headings, records 3 and 4, and the empty piece after the last line break make five. The
    // earlier file of eight pieces was replaced, not added to.
    ASSERT_EQ(some.size(), 5);
    EXPECT_TRUE(some[2].startsWith("\"3\";"));
    EXPECT_TRUE(some[3].startsWith("\"4\";"));
}

TEST_F(ReportGrid, CancelWritesNothingAndAFailedWriteSaysWhy) {
    grid->findChild<QPushButton*>("btnExport")->click(); // the script is empty: Cancel
    EXPECT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_TRUE(prompts.shown.isEmpty());
    // Only the report from the set-up is there, so a cancelled dialog leaves no empty file behind.
    EXPECT_EQ(QDir(reportsPath()).entryList(QDir::Files), QStringList{"a.qrx"});

    // The folder "missing" was never made, so the file cannot be created. The message names the
    // path, and the reason after the colon is left unchecked.
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, reportsPath() + "/missing/out.csv"}};
    grid->findChild<QPushButton*>("btnExport")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Don't access to folder or file!\r\n" + reportsPath() +
                                                 "/missing/out.csv: "))
        << prompts.shown[0].text.toStdString();
    // The dialog can also end with an unusable name, which has a message of its own. The boxes add
    // up within a test, hence two of them now.
    prompts.fileChoices = {{Prompter::FileOutcome::InvalidName, "?"}};
    grid->findChild<QPushButton*>("btnExport")->click();
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(prompts.shown[1].text.startsWith("Error: SelectFileCSV"))
        << prompts.shown[1].text.toStdString();
    // After a cancelled and two failed conversions the window must accept input again.
    EXPECT_TRUE(grid->isEnabled());
}

TEST_F(ReportGrid, PagesShowTheChartAndTheChoiceOfColumns) {
    auto* tabs = grid->findChild<QTabWidget*>("tabData");
    auto* exportButton = grid->findChild<QPushButton*>("btnExport");
    tabs->setCurrentIndex(1);
    // Converting is offered on the record page, not on the chart; the button comes back with page
    // 0 below.
    EXPECT_FALSE(exportButton->isEnabled());
    const QList<QAbstractSeries*> series = grid->findChild<QChartView*>("chartRecords")->chart()->series();
    // The 20 visible columns without "#", the time and the status leave 17, so a series' index is
    // three less than its visible column. Series 16 is column 19.
    ASSERT_EQ(series.size(), 17); // visible entries 3..23
    const auto* field1 = static_cast<QLineSeries*>(series[0]);
    EXPECT_EQ(field1->name(), "Field 1");
    ASSERT_EQ(field1->count(), 5);
    // A point's x is the record number and its y the value, so the fifth record stands at x = 5.
    // Records without a value are drawn as 0 and keep their point.
    EXPECT_EQ(field1->at(0), QPointF(1, 12.3));
    EXPECT_EQ(static_cast<QLineSeries*>(series[1])->at(4), QPointF(5, 0));  // no value: 0
    EXPECT_EQ(static_cast<QLineSeries*>(series[5])->at(0), QPointF(1, 0));  // no value text: 0
    EXPECT_EQ(static_cast<QLineSeries*>(series[16])->at(0), QPointF(1, 0)); // InOuts2
    // The legend names every series, however many the chart's height would hold.
    auto* legend = grid->findChild<QListWidget*>("lstChartLegend");
    ASSERT_EQ(legend->count(), series.size());
    for (int i = 0; i < legend->count(); ++i)
        EXPECT_EQ(legend->item(i)->text(), series[i]->name()) << i;
    // The list has to be at least as wide as its longest name, or names would be cut off.
    EXPECT_GE(legend->viewport()->width(), legend->sizeHintForColumn(0));

    tabs->setCurrentIndex(2);
    // The number in a check box's name is the entry number, hidden entries included: Check1_2 is
    // the status and Check1_8 is Field 6, which starts hidden. Check1_1 is disabled because the
    // time column cannot be hidden.
    auto* status = grid->findChild<QCheckBox*>("Check1_2");
    EXPECT_EQ(status->text(), "Status");
    EXPECT_TRUE(status->isChecked());
    EXPECT_FALSE(grid->findChild<QCheckBox*>("Check1_1")->isEnabled());
    EXPECT_FALSE(grid->findChild<QCheckBox*>("Check1_8")->isChecked());
    status->click();
    grid->findChild<QCheckBox*>("Check1_8")->click();
    // Going back to the records applies the choice. Without the status the fields start at column
    // 2, and Field 6 follows Field 4 at column 6 because Field 5 is still hidden.
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(exportButton->isEnabled());
    EXPECT_EQ(header(2), "Field 1");
    EXPECT_EQ(header(6), "Field 6");
}

TEST_F(ReportGrid, ClosingWritesItsSettings) {
    // The blanks around the separator are dropped when it is stored.
    grid->findChild<QLineEdit*>("txtSeparator")->setText("  ,  ");
    // Hiding all columns still spares the time column, so col_visible1 is stored as 1 and the
    // status as 0.
    grid->HideAllColumns();
    grid->close();
    EXPECT_EQ(modMain::ReadIniValue("report_qrx", "separator", ""), ",");
    EXPECT_EQ(modMain::ReadIniValue("report_qrx", "col_visible1", ""), "1");
    EXPECT_EQ(modMain::ReadIniValue("report_qrx", "col_visible2", ""), "0");
    EXPECT_EQ(modMain::ReadIniValue("report_qrx", "form_state", ""), "0");
    // The empty default stands for a missing key, so any text here shows that the width was
    // written.
    EXPECT_FALSE(modMain::ReadIniValue("report_qrx", "form_width", "").isEmpty());
}

// The list window is not opened by the set-up: a test first writes the files it wants listed and
// then calls show().
class ReportList : public ReportFolder {
protected:
    void TearDown() override {
        // The pointer turns null if the window has already been destroyed, and deleting null does
        // nothing. The window goes before the application state is reset.
        delete list;
        ReportFolder::TearDown();
    }
    void show() {
        list = new frmFlashCardReports;
        list->show();
        list->activateWindow();
        settle();
    }
    // Handling one event can queue others, so a single round may not be enough for a window to
    // finish its work.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QTableView* table() const { return list->findChild<QTableView*>("gridReports"); }
    QString cell(int row, int column) const { return table()->model()->index(row, column).data().toString(); }
    QPushButton* button(const char* name) const { return list->findChild<QPushButton*>(name); }
    void clickRow(int row) {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table around it.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()->visualRect(table()->model()->index(row, 1)).center());
    }

    QPointer<frmFlashCardReports> list;
};

TEST_F(ReportList, ListsTheFolderAndOpensAReportInTheGrid) {
    writeReport("a.qrx", fiveRecords());
    writeReport("b.qrx", sim::DemoReport(8, 20150002, 11)); // 2,560 bytes
    // 700 bytes are the 512-byte header and 188 more, too few for a record of 256. The file is
    // listed all the same, with an error text in place of the time.
    writeBytes("c.qrx", sim::BuildReport(fiveRecords()).left(700));
    show();
    ASSERT_EQ(table()->model()->rowCount(), 3);
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_EQ(cell(1, 1), "b.qrx");
    // The header and eight records make 512 + 8 * 256 = 2560 bytes, shown as 2.5 KB.
    EXPECT_EQ(cell(1, 3), dec("2.5") + " KB");
    EXPECT_EQ(cell(1, 4), "8");
    // Columns 5 and 6 are the times of the first and the last record.
    EXPECT_EQ(cell(1, 5), "2015-02-11 08:00:00");
    EXPECT_EQ(cell(1, 6), "2015-02-11 08:07:00");
    EXPECT_EQ(cell(1, 7), "20150002");
    EXPECT_EQ(cell(2, 6), "error file info");
    EXPECT_TRUE(button("btnOpenReport")->isEnabled());
    EXPECT_EQ(list->findChild<QLineEdit*>("txtDirSelect")->text(), reportsPath());

    // Before a row was clicked nothing opens.
    button("btnOpenReport")->click();
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(prompts.shown.isEmpty());

    // A report too short for a record.
    clickRow(2);
    button("btnOpenReport")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(
        prompts.shown[0].text,
        "The report cannot be opened: it holds no whole record, or its file is too large or cannot be read.");
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);

    // The first report through the grid, its chart page and a CSV conversion.
    const QString csv = reportPath("converted.csv");
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, csv}};
    QStringList seen;
    // This runs while the click on btnOpenReport below is still waiting for the grid to close, so
    // seen is filled by the time that click returns.
    whenModal<frmFlashCardGrid>([&seen](frmFlashCardGrid* grid) {
        seen << grid->windowTitle();
        auto* tabs = grid->findChild<QTabWidget*>("tabData");
        tabs->setCurrentIndex(1);
        seen << QString::number(grid->findChild<QChartView*>("chartRecords")->chart()->series().size());
        tabs->setCurrentIndex(0);
        grid->findChild<QPushButton*>("btnExport")->click();
        // The grid has to be closed from in here, or the click that opened it would not return.
        grid->findChild<QPushButton*>("btnClose")->click();
    });
    clickRow(0);
    button("btnOpenReport")->click();
    EXPECT_EQ(seen, (QStringList{"Report: a.qrx", "17"}));
    const QStringList lines = QString::fromUtf8(readTestFile(csv)).split("\r\n");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[1].startsWith("\" \";\" \";\" \";\"CO: ppm\";"));
    EXPECT_TRUE(lines[2].startsWith("\"1\";\"2015-02-28 13:45:30\";\"Warming up\";\"" + dec("12.3") + "\";"));
    EXPECT_TRUE(list->isEnabled());
    // The grid stores its columns when it closes, so the key shows that closing by its button
    // saves as well.
    EXPECT_EQ(modMain::ReadIniValue("report_qrx", "col_visible0", ""), "1"); // the grid closed
}

TEST_F(ReportList, TheCloseButtonKeepsItsWidthAtTheRightWhileTheInfoLineIsHidden) {
    show();
    // The window is made wide to leave spare room, which the button must not take up while the
    // label is hidden.
    list->resize(TwipsToPixels(12000), list->height());
    settle();
    QPushButton* close = button("btnCancel");
    EXPECT_FALSE(list->findChild<QLabel*>("lblInfo")->isVisible());
    // One pixel is allowed for rounding.
    EXPECT_LE(close->width(), close->sizeHint().width() + 1);
    EXPECT_GT(close->x(), list->width() / 2);
}

TEST_F(ReportList, AnEmptyFolderSaysSoAndOpensNothing) {
    show();
    EXPECT_EQ(table()->model()->rowCount(), 0);
    EXPECT_FALSE(button("btnOpenReport")->isEnabled());
    // Opening the window lists the folder at once, so the box is there before anything was
    // clicked.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "There are no report files (*.qrx) in this folder.");
    // A missing folder: the reader's message, then the list's.
    list->cReports().SetReportDirectory(reportsPath() + "/gone");
    button("btnDirRefresh")->click();
    ASSERT_EQ(prompts.shown.size(), 3);
    EXPECT_EQ(prompts.shown[1].text, "The report folder does not exist.");
    EXPECT_EQ(prompts.shown[2].text, "There are no report files (*.qrx) in this folder.");
}

TEST_F(ReportList, TheFolderPickerChoosesTheFolder) {
    writeReport("a.qrx", fiveRecords());
    ASSERT_TRUE(QDir().mkpath(dataFolder.path() + "/other"));
    // These files are written directly because writeReport() only writes to the reports folder.
    sim::WriteReport(dataFolder.path() + "/other/x.qrx", fiveRecords());
    sim::WriteReport(dataFolder.path() + "/other/y.qrx", fiveRecords());
    show();
    ASSERT_EQ(table()->model()->rowCount(), 1);
    // Cancel: the same folder again.
    whenModal<frmDirSelect>(
        [](frmDirSelect* picker) { picker->findChild<QPushButton*>("Command2")->click(); });
    button("btnDirSelect")->click();
    EXPECT_EQ(list->findChild<QLineEdit*>("txtDirSelect")->text(), reportsPath());
    EXPECT_EQ(table()->model()->rowCount(), 1);
    // OK on another folder.
    const QString other = dataFolder.path() + "/other";
    whenModal<frmDirSelect>([other](frmDirSelect* picker) {
        picker->openFolderAt(other);
        picker->findChild<QPushButton*>("Command1")->click();
    });
    button("btnDirSelect")->click();
    // Two rows where there was one: OK lists the new folder at once, without a click on the
    // refresh button.
    EXPECT_EQ(table()->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), "x.qrx");
    list->close();
    // The chosen folder is stored when the list closes and not the one it started with.
    EXPECT_EQ(modMain::ReadIniValue("reportsQRX", "ReportDir", ""), other);
    EXPECT_FALSE(modMain::ReadIniValue("FlashCard", "col_width_7", "").isEmpty());
}

TEST_F(ReportList, ComingBackFromAnotherWindowRefreshesButABoxDoesNot) {
    writeReport("a.qrx", fiveRecords());
    show();
    ASSERT_EQ(table()->model()->rowCount(), 1);
    // The test depends on real activation changes between windows, which some platforms do not
    // give.
    if (!list->isActiveWindow())
        GTEST_SKIP() << "this platform activates no window";
    QWidget other;
    other.show();
    other.activateWindow();
    settle();
    // The file appears while the other window is active, so only a refresh on coming back can
    // bring the second row.
    writeReport("b.qrx", fiveRecords());
    list->activateWindow();
    settle();
    EXPECT_EQ(table()->model()->rowCount(), 2);

    // A box of the list window itself gives the activation back without a refresh.
    writeReport("c.qrx", fiveRecords());
    // The box has the list as its parent, unlike the window above, and that is what tells the two
    // cases apart.
    auto* box = new QMessageBox(QMessageBox::Information, "t", "x", QMessageBox::Ok, list);
    box->show();
    box->activateWindow();
    settle();
    delete box;
    list->activateWindow();
    settle();
    // Three files are in the folder by now; two rows show that no refresh took place.
    EXPECT_EQ(table()->model()->rowCount(), 2);
}

TEST_F(ReportList, AHugeReportIsRefusedAndTheNextOneStillOpens) {
    writeReport("a.qrx", fiveRecords());
    // The cast makes the shift 64 bits wide, as 64 << 30 does not fit an int. The 64 GB hold 2^36
    // / 256 = 268435456 blocks, and the header takes two of them, which leaves the 268435454
    // records listed below.
    writeSparseReport("huge.qrx", qint64(64) << 30);
    show();
    ASSERT_EQ(table()->model()->rowCount(), 2);
    EXPECT_EQ(cell(1, 4), "268435454");
    clickRow(1);
    button("btnOpenReport")->click();
    // Two boxes come up in this order: first the exact reason, then the general message of the
    // list.
    EXPECT_EQ(shownTexts(),
              (QStringList{
                  "The report cannot be opened: its file is larger than 256 MB, the most this program opens.",
                  "The report cannot be opened: it holds no whole record, or its file is too large or cannot "
                  "be read."}));
    EXPECT_TRUE(list->isEnabled());

    // This stays false unless the grid really opens with the five records of a.qrx, so a refusal
    // that blocked later loads would be noticed.
    bool shown = false;
    whenModal<frmFlashCardGrid>([&shown](frmFlashCardGrid* grid) {
        shown = grid->findChild<QTableView*>("gridRecords")->model()->rowCount() == 5;
        grid->reject();
    });
    clickRow(0);
    button("btnOpenReport")->click();
    EXPECT_TRUE(shown);
}

// Coming back to the list from another window queues a refresh; the close that follows ends
// the window session, whose refresh of the main window lets events run: the queued refresh
// must not run on the reader the close has released.
TEST_F(ReportList, ARefreshQueuedBeforeTheCloseNeverRuns) {
    writeReport("a.qrx", fiveRecords());
    show();
    ASSERT_EQ(table()->model()->rowCount(), 1);
    int sessionEnds = 0;
    HookInstallations hooks;
    // Letting events run inside the hook gives the queued refresh its chance in the middle of the
    // close, the moment this test is about.
    hooks.install(detectionHooks().refreshStatusBar, [&sessionEnds](bool) {
        ++sessionEnds;
        settle();
    });
    QWidget other;
    // The activations are sent straight to the windows, so the test needs no platform that
    // activates them. No events run in between, which leaves the refresh queued until the close.
    for (QWidget* w : {&other, static_cast<QWidget*>(list)}) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
    }
    // Boxes from before are forgotten, so one found below can only come from the close or a late
    // refresh.
    prompts.shown.clear();
    button("btnCancel")->click();
    settle();
    EXPECT_EQ(sessionEnds, 1);
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(modMain::ReadIniValue("reportsQRX", "ReportDir", ""), reportsPath());
}

TEST_F(ReportList, OneWindowServesEveryOpening) {
    QWidget main;
    // The same pointer from the second call shows that the open window was reused. It is closed
    // while main, which was handed to both calls, still exists.
    auto* first = frmFlashCardReports::Open(&main);
    settle();
    EXPECT_EQ(frmFlashCardReports::Open(&main), first);
    first->close();
    settle();
}

} // namespace
