/*
 * Drives the logger window from the analyser to the screen. A read fills parsed_, the save
 * compares it with sessions_ and writes the database, and GridSessionReload then reads sessions_
 * back from there. Chart, table and export all take the chosen session's values from
 * sessionValues_, which SessionDataLoad fills and keeps for the row in loadedSessionRow_. Three
 * states steer it: coreState().Busy locks the controls, transferRunning_ turns the read button
 * into a stop, and working_ counts operations still on the call stack. Long steps let events run,
 * so a QPointer tells them afterwards whether the window still exists.
 */
#include "data/logger/frmDataLogger.h"

#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/FileRoutines.h"
#include "core/Fonts.h"
#include "core/FormPlacement.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "core/Twips.h"
#include "data/common/EventTurns.h"
#include "data/common/SingleWindow.h"
#include "data/logger/LoggerCsv.h"
#include "data/logger/LoggerMemory.h"
#include "data/logger/LoggerValuesModel.h"
#include "data/logger/LoggerViews.h"
#include "data/logger/SessionDatabase.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/PointerScope.h"
#include "link/WindowSequence.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace {

using datalogger::LoggerSession;
using modulewindow::Named;
using modulewindow::Text;

const QString LoggerSection = QStringLiteral("data_logger");
// Holds only the last export folder; placement and column widths are kept in LoggerSection.
const QString FluvanSection = QStringLiteral("Fluvan");
constexpr int FirstColumnWidth = 500; // twips
constexpr int ColumnWidth = 2500;
// One time label every so many points keeps the axis readable.
constexpr int PointsPerLabel = 25;

// Builds the settings key shared by loading and saving: "session" with column 3 gives
// "col_width_session3".
QString gridWidthKey(const char* grid, int column) {
    return QStringLiteral("col_width_%1%2").arg(QString::fromLatin1(grid)).arg(column);
}

// The selection behaviour also fixes the mode: a grid of rows lets one row be chosen, a grid of
// items lets a connected block of cells be marked.
QTableView* grid(const char* name, QWidget* parent, QAbstractItemView::SelectionBehavior selection) {
    auto* view = Named<QTableView>(name, parent);
    view->setSelectionBehavior(selection);
    view->setSelectionMode(selection == QAbstractItemView::SelectRows
                               ? QAbstractItemView::SingleSelection
                               : QAbstractItemView::ContiguousSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(true);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return view;
}

} // namespace

frmDataLogger* frmDataLogger::Open(QWidget* parent) {
    return ShowSingleWindow<frmDataLogger>(parent);
}

// The order matters. The models must exist before column widths are set, and the logger size must
// be read before the caption that shows it. Until loaded_ is set, tab and scroll signals are
// ignored, so that building the window does not start a chart or table fill.
frmDataLogger::frmDataLogger(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmDataLogger"));
    modMain::UseProgramTextFont(*this);
    buildControls();
    CheckDatabase();
    LoadWindowSettings();
    ResetChart();
    ReadDeviceIdentity();
    ApplyLanguage();
    selectedSessionRow_ = 0;
    tabData->setCurrentIndex(0);
    GridSessionReload();
    loaded_ = true;
    coreState().Busy = false;
    RefreshButtons();
}

// Tab and button texts stay empty here; ApplyLanguage and RefreshButtons supply them later. The
// signals are connected last, after the tabs and models are in place.
void frmDataLogger::buildControls() {
    tabData = Named<QTabWidget>("tabData", this);
    auto* sessionsPage = new QWidget;
    gridSession = grid("gridSession", sessionsPage, QAbstractItemView::SelectRows);
    sessionModel_ = new QStandardItemModel(0, datalogger::SessionColumnCount, this);
    gridSession->setModel(sessionModel_);
    (new QVBoxLayout(sessionsPage))->addWidget(gridSession);
    auto* chartPage = new QWidget;
    chartRecords = Named<QChartView>("chartRecords", chartPage);
    scrollChart = Named<QScrollBar>("scrollChart", chartPage);
    scrollChart->setOrientation(Qt::Horizontal);
    scrollChart->setPageStep(1);
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->addWidget(chartRecords, 1);
    chartLayout->addWidget(scrollChart);
    auto* valuesPage = new QWidget;
    gridRecords = grid("gridRecords", valuesPage, QAbstractItemView::SelectItems);
    valuesModel_ = new LoggerValuesModel(this);
    gridRecords->setModel(valuesModel_);
    (new QVBoxLayout(valuesPage))->addWidget(gridRecords);
    tabData->addTab(sessionsPage, QString());
    tabData->addTab(chartPage, QString());
    tabData->addTab(valuesPage, QString());

    btnRead = Named<QPushButton>("btnRead", this);
    btnExport = Named<QPushButton>("btnExport", this);
    btnClose = Named<QPushButton>("btnClose", this);
    ProgressBar1 = Named<QProgressBar>("ProgressBar1", this);
    ProgressBar1->setTextVisible(false);
    lblInfo = Named<QLabel>("lblInfo", this);
    lblInfo->setText(QStringLiteral("---"));
    lblInfo->hide();
    auto* progress = new QVBoxLayout;
    progress->addWidget(ProgressBar1);
    progress->addWidget(lblInfo);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnRead, 0, Qt::AlignTop);
    bottom->addWidget(btnExport, 0, Qt::AlignTop);
    bottom->addLayout(progress, 1);
    bottom->addWidget(btnClose, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabData, 1);
    layout->addLayout(bottom);
    setMinimumSize(TwipsToPixels(11000), TwipsToPixels(7000));

    connect(btnRead, &QPushButton::clicked, this, &frmDataLogger::requestRead);
    connect(btnExport, &QPushButton::clicked, this, &frmDataLogger::btnExport_Click);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(tabData, &QTabWidget::currentChanged, this, &frmDataLogger::onTabChanged);
    // Rows are counted from 1 in this class, so that 0 can mean that no session is chosen.
    connect(gridSession->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                selectedSessionRow_ = current.isValid() ? current.row() + 1 : 0;
            });
    // The user's own scrolling redraws the chart at the new position, hence true for keeping it.
    connect(scrollChart, &QScrollBar::valueChanged, this, [this] {
        if (loaded_)
            ChartReload(true);
    });
}

// A failure is only reported: the window still opens and can read the analyser.
void frmDataLogger::CheckDatabase() {
    if (!modDatabase::DB_Initialize())
        prompter().information(modMain::DefaultTitle(), QStringLiteral("Database Disconnect!"));
}

void frmDataLogger::LoadWindowSettings() {
    modMain::RestoreFormPlacement(*this, LoggerSection, FormPlacement{2000, 2000, 10000, 6000});
    // A width that is missing, not a number, zero or negative falls back to 500 twips for the
    // first column and 2500 for the others, so that no column vanishes through a bad setting.
    const auto widths = [](QTableView* view, const char* name, int columns) {
        for (int c = 0; c < columns; ++c) {
            const QString fallback = QString::number(c == 0 ? FirstColumnWidth : ColumnWidth);
            bool ok = false;
            const int twips =
                modMain::ReadIniValue(LoggerSection, gridWidthKey(name, c), fallback).toInt(&ok);
            view->setColumnWidth(c, TwipsToPixels(ok && twips > 0 ? twips : fallback.toInt()));
        }
    };
    widths(gridSession, "session", datalogger::SessionColumnCount);
    widths(gridRecords, "record", datalogger::RecordColumnCount);
}

// The logger size and the serial number belong to the analyser read now; the window matches
// sessions with its own copy of that serial.
void frmDataLogger::ReadDeviceIdentity() {
    // Without an answering analyser nothing is read: the size stays 0 and the serial text already
    // held in the module state is used.
    if (!linkState().NoAnswer) {
        const sequences::WindowSequence identity;
        loggerSize_ = datalogger::ReadLoggerSize().value_or(0);
        moduleState().DeviceSerialText = modMain::ReadSerialNumber();
    }
    // The copy is taken after the read, so it holds the fresh serial when there was one.
    serialText_ = moduleState().DeviceSerialText;
    // serial_ stays empty when the text gives no serial number; btnRead_Click then refuses to
    // read, which lets the save use the value without a further test.
    serial_ = datalogger::SerialFromText(serialText_);
}

void frmDataLogger::ApplyLanguage() {
    QString caption = Text("txtFluv_001");
    // With size 0, as when offline, the caption carries no size.
    if (loggerSize_ > 0)
        caption += QStringLiteral(" (") + Text("txtFluv_003") + u' ' + QString::number(loggerSize_) + u')';
    setWindowTitle(caption);
    tabData->setTabText(0, Text("txtFluv_026"));
    tabData->setTabText(1, Text("txtFluv_027"));
    tabData->setTabText(2, Text("txtFluv_028"));
    btnExport->setText(Text("txtFluv_005"));
    btnClose->setText(Text("Txt_Close"));
    sessionModel_->setHorizontalHeaderLabels(
        {QStringLiteral("#"), Text("Txt_StatusSerialNo"), Text("txtFluv_031"), Text("txtFluv_032"),
         Text("txtFluv_033"), Text("txtFluv_034") + QStringLiteral(" [s]"), Text("txtFluv_035")});
    valuesModel_->setCaptions(
        {QStringLiteral("#"), Text("frm_flashMMC_026"), Text("Txt_Results_001"), Text("frm_flashMMC_027")});
}

// Derives the button states from the shared flags, so it has to run after a change to them. The
// read button is the exception to the busy lock: during a transfer it must stay enabled, because
// it is then the stop button.
void frmDataLogger::RefreshButtons() {
    const bool busy = coreState().Busy;
    // After a cancel the transfer still ends its last page: no second one starts inside it.
    // Nor while a read waits for another window's sequence to end.
    const bool readIdle = !linkState().NoAnswer && !busy && working_ == 0 && !sequences::ActionWaiting(this);
    btnRead->setEnabled(transferRunning_ || readIdle);
    btnRead->setText(Text(transferRunning_ ? "txtFluv_029" : "txtFluv_004"));
    btnExport->setEnabled(selectedSessionRow_ > 0 && !busy);
    tabData->setEnabled(!busy);
    btnClose->setEnabled(!busy);
    ProgressBar1->setVisible(busy);
}

// Busy is program-wide state, not a member: other code that looks at coreState() sees it too.
void frmDataLogger::setBusy(bool busy) {
    coreState().Busy = busy;
    RefreshButtons();
}

void frmDataLogger::showProgress(int maximum, const QString& info) {
    // The label first: the bar's first step already belongs to the new text.
    lblInfo->setText(info);
    lblInfo->setVisible(!info.isEmpty());
    // The maximum is at least 1, because a Qt progress bar with the range 0 to 0 shows an endless
    // animation instead of an empty bar.
    ProgressBar1->setRange(0, std::max(maximum, 1));
    ProgressBar1->setValue(0);
}

void frmDataLogger::endProgress() {
    ProgressBar1->setValue(0);
    lblInfo->clear();
    lblInfo->hide();
}

void frmDataLogger::warning(const char* key) {
    prompter().warning(modMain::DefaultTitle(), Text(key));
}

void frmDataLogger::critical(const QString& message) {
    prompter().error(modMain::DefaultTitle(), message);
}

void frmDataLogger::requestRead() {
    // Stop acts at once; a read waits for another window's running sequence.
    if (transferRunning_) {
        btnRead_Click();
        return;
    }
    // The last callback refreshes the buttons because readIdle depends on whether an action of
    // this window is waiting.
    sequences::RunUserAction(
        this, "read", [this] { btnRead_Click(); }, [this](bool) { RefreshButtons(); });
}

// A second call during a transfer is the stop. It only clears the flag; the running loop sees that
// at its next progress callback and unwinds by itself. Meanwhile working_ is still above zero, so
// neither a new read nor closing the window gets through.
void frmDataLogger::btnRead_Click() {
    if (transferRunning_) {
        transferRunning_ = false;
        setBusy(false);
        return;
    }
    if (working_ > 0 || coreState().Busy)
        return;
    // Sessions are matched by serial number, so without one the values could not be assigned and
    // nothing is read.
    if (!serial_) {
        critical(Text("txtFluv_036") + QStringLiteral(" (") + serialText_ + u')');
        return;
    }
    PointerScope hourglass(Qt::WaitCursor);
    // The calls below let events run, and the window may be destroyed in them. After each one self
    // is tested before a member is touched.
    const QPointer<frmDataLogger> self(this);
    ++working_;
    // Only a complete read is saved; a cancelled or broken one leaves the database alone.
    if (ResultReadFromDevice() && self)
        ResultSaveToDataBase();
    if (!self)
        return;
    // Lowered before the reload, whose final RefreshButtons enables the read button only when the
    // count is zero.
    --working_;
    tabData->setCurrentIndex(0);
    GridSessionReload();
}

// Returns true only when the whole memory was read. Cancel, no answer and a logger that is too
// large all give false, and all but the loss of the window itself run through the same cleanup at
// the end.
bool frmDataLogger::ResultReadFromDevice() {
    transferRunning_ = true;
    // Drops the choice, so the reload after the read selects the first session.
    selectedSessionRow_ = 0;
    setBusy(true);
    const QPointer<frmDataLogger> self(this);
    bool complete = false;
    if (!linkState().NoAnswer) {
        const sequences::WindowSequence read;
        const int pages = loggerSize_ * datalogger::PagesPerLoggerUnit;
        showProgress(pages + 1, Text("txtFluv_013") + QStringLiteral(" (") + Text("txtFluv_014") +
                                    QStringLiteral(": ") +
                                    QString::number(loggerSize_ * datalogger::BlocksPerLoggerUnit) + u')');
        // The callback runs as pages arrive and returns false to end the read, either because the
        // window is gone or because the stop button cleared transferRunning_.
        const datalogger::LoggerReadOutcome outcome = datalogger::ReadAndParseLogger(
            loggerSize_,
            [this, &self](int page) {
                if (!self)
                    return false;
                ProgressBar1->setValue(page);
                return transferRunning_;
            },
            parsed_);
        if (!self)
            return false;
        complete = outcome.complete;
        // A logger that is too large and a page without an answer each get their own message,
        // while a cancel by the user gets none. Pages count from 0 inside and from 1 in the text:
        // stopping at page 4 of 64 shows "(5 / 64)".
        if (outcome.tooLarge)
            critical(Text("txtFluv_037") +
                     QStringLiteral(" (%1 > %2)").arg(loggerSize_).arg(datalogger::MaxLoggerSize));
        else if (!complete && !outcome.cancelled && outcome.stoppedAtPage >= 0)
            critical(sequences::UnansweredText(
                Text("txtFluv_038") +
                QStringLiteral(" (%1 / %2)").arg(outcome.stoppedAtPage + 1).arg(pages)));
        if (complete) {
            // Forgets which session's values are held, so that the next view fetches them from the
            // database again.
            loadedSessionRow_ = 0;
            if (parsed_.Records.isEmpty())
                prompter().information(modMain::DefaultTitle(), Text("txtFluv_015"));
        }
    }
    // Tested once more, since a message box above also runs events.
    if (!self)
        return false;
    transferRunning_ = false;
    endProgress();
    setBusy(false);
    return complete;
}

// Expects serial_ to hold a value, which btnRead_Click has checked. An empty logger ends here
// without opening the database.
void frmDataLogger::ResultSaveToDataBase() {
    if (parsed_.Records.isEmpty())
        return;
    // The read has just cleared this flag. It is set again so that the same button can stop the
    // save.
    transferRunning_ = true;
    setBusy(true);
    const QList<datalogger::LoggerRecord> records = datalogger::RecordsInRingOrder(parsed_);
    const QString recordCount = QStringLiteral(" (") + Text("txtFluv_018") + QStringLiteral(": ") +
                                QString::number(records.size()) + u')';
    const QPointer<frmDataLogger> self(this);
    // Each phase runs the bar over its own items; the button stays "Stop reading" to the end,
    // so that a stop during the session update also leaves the database as it was.
    const auto phaseStarts = [&](datalogger::SavePhase phase, int items) {
        if (!self)
            return;
        switch (phase) {
        case datalogger::SavePhase::Assigning:
            showProgress(items, Text("txtFluv_020") + recordCount);
            break;
        case datalogger::SavePhase::Inserting:
            showProgress(items, Text("txtFluv_017") + recordCount);
            break;
        case datalogger::SavePhase::UpdatingSessions:
            showProgress(items, Text("txtFluv_019"));
            break;
        }
    };
    EventTurns turns;
    // Called by the save as it advances. It lets pending events in first, so that a click on stop
    // can arrive, and then answers whether to go on; false makes the save end as cancelled.
    const auto keepGoing = [&] {
        turns();
        if (!self)
            return false;
        // Capped at the maximum, so that more calls than announced items do not push the bar past
        // its end.
        ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
        return transferRunning_;
    };
    // Works against the sessions loaded last; the new ones appear in sessions_ only after
    // GridSessionReload.
    const datalogger::SaveResult result =
        datalogger::ResultSaveToDataBase(sessions_, *serial_, records, keepGoing, phaseStarts);
    if (!self)
        return;
    switch (result) {
    case datalogger::SaveResult::Saved:
        break;
    case datalogger::SaveResult::Cancelled:
        warning("txtFluv_016");
        break;
    case datalogger::SaveResult::NoDatabase:
        critical(QStringLiteral("No connection to database!"));
        break;
    case datalogger::SaveResult::Failed:
        critical(Text("txtFluv_039"));
        break;
    }
    if (!self)
        return;
    transferRunning_ = false;
    endProgress();
    setBusy(false);
}

// Replaces list and grid with the database's state and keeps the chosen row number where it still
// exists. It runs at start and after each read, whether or not anything was saved.
void frmDataLogger::GridSessionReload() {
    PointerScope hourglass(Qt::WaitCursor);
    setBusy(true);
    // Emptying the grid moves its current row: the choice is taken first.
    int chosen = selectedSessionRow_;
    sessionModel_->removeRows(0, sessionModel_->rowCount());
    // The list is replaced, so the same row number may now mean another session and the held
    // values no longer count.
    loadedSessionRow_ = 0;
    showProgress(0, Text("txtFluv_021"));
    const std::optional<QList<LoggerSession>> loaded = datalogger::LoadSessions();
    if (!loaded)
        critical(QStringLiteral("Database Disconnect!"));
    // When the database cannot be read the list becomes empty, so that no stale sessions stay
    // selectable.
    sessions_ = loaded.value_or(QList<LoggerSession>{});
    const bool sessionsExist = datalogger::SessionAssigner(sessions_, 0).SessionsExist();
    // A row that is gone with deleted sessions is no choice any more.
    if (!sessionsExist || chosen > sessions_.size())
        chosen = 0;
    // Set back after the grid was emptied, and before setBusy(false), which enables the export
    // button only for a chosen row.
    selectedSessionRow_ = chosen;
    if (sessionsExist) {
        for (const LoggerSession& s : sessions_) {
            QList<QStandardItem*> cells;
            for (const QString& cell : datalogger::SessionRowTexts(s, sessionTypeText(s), QLocale())) {
                auto* item = new QStandardItem(cell);
                item->setTextAlignment(Qt::AlignCenter);
                cells.append(item);
            }
            sessionModel_->appendRow(cells);
        }
        // Without an earlier choice the first row is taken, so a filled grid always has a selected
        // session.
        selectSessionRow(std::max(chosen, 1));
    }
    endProgress();
    setBusy(false);
}

// Takes a row counted from 1; the model counts from 0, so row 3 selects model row 2.
void frmDataLogger::selectSessionRow(int row) {
    gridSession->selectRow(row - 1);
    gridSession->selectionModel()->setCurrentIndex(
        sessionModel_->index(row - 1, 0), QItemSelectionModel::Rows | QItemSelectionModel::ClearAndSelect);
    // Set directly as well, because the selection signal stays silent when the current row does
    // not change.
    selectedSessionRow_ = row;
}

QString frmDataLogger::unitName(int unitCode) const {
    return modMain::GetUnitName(unitCode, linkState().ModuleType);
}

QString frmDataLogger::sessionTypeText(const LoggerSession& session) const {
    const QString block = BlockCatalogueTable::isEntry(session.Type)
                              ? blockState().BlockTable[session.Type].ShortName
                              : QStringLiteral("???");
    return datalogger::SessionTypeText(session, block, unitName(session.Unit));
}

// Makes sessionValues_ hold the chosen session and returns false when it cannot. It reports empty
// sessions and database errors itself; the callers add their own message.
bool frmDataLogger::SessionDataLoad() {
    if (selectedSessionRow_ < 1 || selectedSessionRow_ > sessions_.size())
        return false;
    // Going from the chart to the table, or scrolling the chart, needs no new query for the same
    // row.
    if (selectedSessionRow_ == loadedSessionRow_)
        return true;
    const LoggerSession& session = sessions_[selectedSessionRow_ - 1];
    // A session with neither a number nor a count above zero is treated as having no values.
    if (session.Number <= 0 && session.Count <= 0) {
        warning("txtFluv_025");
        return false;
    }
    const std::optional<QList<datalogger::LoggerRecord>> values = datalogger::SessionDataLoad(session);
    if (!values) {
        critical(QStringLiteral("Database Disconnect!"));
        return false;
    }
    sessionValues_ = *values;
    // Marked as loaded only after success, so a failed load is tried again next time.
    loadedSessionRow_ = selectedSessionRow_;
    return true;
}

void frmDataLogger::GridRecordReload() {
    PointerScope hourglass(Qt::WaitCursor);
    setBusy(true);
    // Cleared first, so that a failed load leaves an empty table and not the values of the
    // previous session.
    valuesModel_->setRecords({}, {});
    if (selectedSessionRow_ > 0) {
        if (!SessionDataLoad())
            warning("txtFluv_022");
        else
            valuesModel_->setRecords(
                sessionValues_, sessionValues_.isEmpty() ? QString() : unitName(sessionValues_.first().Unit));
    }
    setBusy(false);
}

// Shows a single point at the origin labelled "---", which takes the same path as a real page.
void frmDataLogger::ResetChart() {
    showChartPage({{QPointF(0, 0)}, {QStringLiteral("---")}, QString()});
    scrollChart->hide();
}

void frmDataLogger::showChartPage(const datalogger::ChartPage& page) {
    auto* chart = new QChart;
    auto* series = new QLineSeries;
    series->replace(page.points);
    chart->addSeries(series);
    auto* times = new QCategoryAxis;
    times->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // With 60 points the labels stand at 0, 25 and 50.
    for (qsizetype i = 0; i < page.labels.size(); i += PointsPerLabel)
        times->append(page.labels[i], double(i));
    // 100 points give the range 0 to 99. A single point would give 0 to 0, which is no usable
    // axis, so the end is at least 1.
    times->setRange(0, std::max<double>(1, double(page.points.size() - 1)));
    times->setTitleText(page.axisTitle);
    // An axis has to belong to the chart before a series can be attached to it.
    chart->addAxis(times, Qt::AlignBottom);
    series->attachAxis(times);
    auto* values = new QValueAxis;
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->hide();
    // The view takes the new chart and gives the old one back.
    QChart* shown = chartRecords->chart();
    chartRecords->setChart(chart);
    // The old chart owns its series and axes, so they go with it.
    delete shown;
}

// Opening the tab passes false and starts at the first page; moving the scroll bar passes true.
void frmDataLogger::ChartReload(bool keepScrollPosition) {
    PointerScope hourglass(Qt::WaitCursor);
    setBusy(true);
    if (selectedSessionRow_ < 1 || !SessionDataLoad()) {
        // No warning when no session is chosen: that is an empty view, not a failed load.
        if (selectedSessionRow_ > 0)
            warning("txtFluv_022");
        ResetChart();
        setBusy(false);
        return;
    }
    const int lastPage = datalogger::LastChartPage(sessionValues_.size());
    {
        // Changing the range or value would emit valueChanged and call this method again from
        // within itself.
        const QSignalBlocker quiet(scrollChart);
        scrollChart->setRange(0, lastPage);
        if (!keepScrollPosition)
            scrollChart->setValue(0);
    }
    scrollChart->setVisible(lastPage > 0);
    // The position is read after setRange, which pulls it back into the new range if the session
    // has fewer pages.
    showChartPage(datalogger::ChartPageOf(sessionValues_, scrollChart->value(), QLocale()));
    setBusy(false);
}

void frmDataLogger::onTabChanged(int tab) {
    if (!loaded_)
        return;
    // Counted as work, so that the window cannot close during the fill, not even from a message
    // box.
    ++working_;
    if (tab == 1)
        ChartReload(false);
    else if (tab == 2)
        GridRecordReload();
    --working_;
    // Needed although the fills end with setBusy(false): at that moment working_ was still above
    // zero, which kept the read button disabled.
    RefreshButtons();
}

void frmDataLogger::btnExport_Click() {
    if (FileSelect())
        ExportToCSV();
}

// Returns true only with a path in exportFilePath_. An invalid name gets a message, a cancel none.
bool frmDataLogger::FileSelect() {
    if (selectedSessionRow_ < 1 || selectedSessionRow_ > sessions_.size())
        return false;
    Prompter::FileRequest request;
    request.filter = QStringLiteral("(*.csv)|*.csv");
    request.proposedName = datalogger::ExportFileName(sessions_[selectedSessionRow_ - 1]);
    request.startFolder =
        modMain::ReadIniValue(FluvanSection, QStringLiteral("csv_dir"), appState().DataFolder);
    request.defaultExtension = QStringLiteral("csv");
    request.confirmOverwrite = true;
    const Prompter::FileChoice choice = prompter().saveFile(request);
    switch (choice.outcome) {
    case Prompter::FileOutcome::Chosen:
        if (choice.path.isEmpty())
            return false;
        exportFilePath_ = choice.path;
        // The folder is remembered as soon as it is chosen, before the export has been tried.
        modMain::SaveIniValue(FluvanSection, QStringLiteral("csv_dir"),
                              modMain::GetFolderOrDataFolder(choice.path));
        return true;
    case Prompter::FileOutcome::InvalidName:
        critical(QStringLiteral("Don't access to folder or file!"));
        return false;
    case Prompter::FileOutcome::Cancelled:
        break;
    }
    return false;
}

// Writes the values of the chosen session. They come through SessionDataLoad, so the export works
// without opening the chart or table first; a session without values writes nothing.
void frmDataLogger::ExportToCSV() {
    PointerScope hourglass(Qt::WaitCursor);
    const QPointer<frmDataLogger> self(this);
    ++working_;
    setBusy(true);
    if (!SessionDataLoad()) {
        warning("txtFluv_022");
    } else if (!sessionValues_.isEmpty()) {
        const QString path = exportFilePath_.isEmpty()
                                 ? QDir(appState().DataFolder).filePath(QStringLiteral("DataLogger.csv"))
                                 : exportFilePath_;
        showProgress(int(sessionValues_.size()), QString());
        EventTurns turns;
        int line = 0;
        // The callback moves the bar by one and stops the writing only when the window is gone.
        // The result is an error text, empty on success.
        const QString failure = datalogger::WriteLoggerCsv(sessionValues_, path, QLocale(), [&] {
            turns();
            if (!self)
                return false;
            ProgressBar1->setValue(++line);
            return true;
        });
        if (self && !failure.isEmpty())
            critical(QStringLiteral("Don't access to folder or file!\r\n") + failure);
    }
    if (!self)
        return;
    // Lowered before setBusy(false), so that its button refresh finds no work left.
    --working_;
    endProgress();
    setBusy(false);
}

// Writes the widths in twips under the keys that LoadWindowSettings reads, together with the
// placement in one call.
void frmDataLogger::SaveWindowSettings() {
    QList<IniKeyValue> values = modMain::FormPlacementValues(*this);
    for (int c = 0; c < datalogger::SessionColumnCount; ++c)
        values.append(
            {gridWidthKey("session", c), QString::number(PixelsToTwips(gridSession->columnWidth(c)))});
    for (int c = 0; c < datalogger::RecordColumnCount; ++c)
        values.append(
            {gridWidthKey("record", c), QString::number(PixelsToTwips(gridRecords->columnWidth(c)))});
    modMain::SaveIniValues(LoggerSection, values);
}

void frmDataLogger::closeEvent(QCloseEvent* event) {
    // Both tests are needed: a stop clears Busy at once, but working_ stays above zero until the
    // cancelled operation has returned.
    if (coreState().Busy || working_ > 0) {
        event->ignore();
        return;
    }
    SaveWindowSettings();
    event->accept();
}

void frmDataLogger::keyPressEvent(QKeyEvent* event) {
    // Goes through closeEvent, so Escape is refused during work like the close button.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
