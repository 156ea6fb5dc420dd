/*
 * Shows the loaded records of one report in a window with three pages: a grid, a chart of the
 * visible value columns, and check boxes that choose the columns. It also copies cells to the
 * clipboard and exports records to a CSV file. The pages share the table columns_: check boxes,
 * header menu and dragged widths change it, and opening a page or leaving the menu rebuilds the
 * view from it. Texts come from the report reader, through the model for the grid and directly for
 * the chart. Placement, separator and columns are read in the constructor and written in done().
 */
#include "data/reports/frmFlashCardGrid.h"

#include "core/AppState.h"
#include "core/Fonts.h"
#include "core/FormPlacement.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "core/Twips.h"
#include "data/common/EventTurns.h"
#include "data/reports/ReportCsvFile.h"
#include "data/reports/ReportExport.h"
#include "data/reports/ReportRecordsModel.h"
#include "data/reports/clsReportsOrvix.h"
#include "link/PointerScope.h"
#include "link/WindowSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace {

const QString SeparatorKey = QStringLiteral("separator");

QString gridText(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

template <typename Widget> Widget* gridNamed(const char* name, QWidget* parent = nullptr) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The chart's number of a value text: "---" and texts that are no number (the empty value
// text of decimal codes 4..7) count as 0.
double chartValue(const QString& text) {
    bool ok = false;
    const double value = QLocale::system().toDouble(text, &ok);
    return ok ? value : 0.0;
}

} // namespace

frmFlashCardGrid::frmFlashCardGrid(clsReportsOrvix& reports, QWidget* parent)
    : QDialog(parent), reports_(reports) {
    setObjectName(QStringLiteral("frmFlashCardGrid"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    setModal(true);
    modMain::UseProgramTextFont(*this);

    tabData = gridNamed<QTabWidget>("tabData", this);
    tabData->addTab(buildGridPage(), QString());
    auto* chartPage = new QWidget;
    chartRecords = gridNamed<QChartView>("chartRecords", chartPage);
    // The chart's own legend shows only as many series as its height holds; this list names
    // every charted series in its colour and scrolls when they are many.
    lstChartLegend = gridNamed<QListWidget>("lstChartLegend", chartPage);
    lstChartLegend->setSelectionMode(QAbstractItemView::NoSelection);
    lstChartLegend->setFocusPolicy(Qt::NoFocus);
    lstChartLegend->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    lstChartLegend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* chartLayout = new QHBoxLayout(chartPage);
    chartLayout->addWidget(chartRecords, 1);
    chartLayout->addWidget(lstChartLegend);
    tabData->addTab(chartPage, QString());
    tabData->addTab(buildColumnsPage(), QString());
    frmExport = buildExportFrame();
    btnClose = gridNamed<QPushButton>("btnClose", this);
    // Qt makes push buttons in a dialog auto-default; without this, Enter in the separator box
    // could press one of them.
    btnClose->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frmExport);
    bottom->addStretch();
    bottom->addWidget(btnClose, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabData, 1);
    layout->addLayout(bottom);
    setMinimumSize(TwipsToPixels(10500), TwipsToPixels(5000));

    // Runs after the pages and the export frame are built, as it writes to their widgets.
    ApplyLanguage();
    modMain::RestoreFormPlacement(*this, ReportColumns::Section, FormPlacement{2000, 2000, 10000, 6000});
    txtSeparator->setText(modMain::ReadIniValue(ReportColumns::Section, SeparatorKey, QStringLiteral(";")));
    // Loaded before the model is made, since the model reads this table.
    columns_.Load();
    progressCopy->hide();

    model_ = new ReportRecordsModel(reports_, columns_, this);
    gridRecords->setModel(model_);
    // Dragging a header edge stores the new width in twips. While ReloadGrid sets the widths
    // itself, reloading_ is true, so a stored width is not overwritten by its own rounded
    // conversion to pixels and back.
    connect(gridRecords->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) {
                const int entry = columns_.EntryOfGridColumn(column);
                if (!reloading_ && entry >= 0)
                    columns_.setWidth(entry, PixelsToTwips(size));
            });
    // Connected after the pages are added: the first addTab already changes the current page, and
    // onPageChanged needs the export frame and the model.
    connect(tabData, &QTabWidget::currentChanged, this, &frmFlashCardGrid::onPageChanged);
    connect(btnCopy, &QPushButton::clicked, this, &frmFlashCardGrid::CopyToClipboard);
    connect(btnExport, &QPushButton::clicked, this, &frmFlashCardGrid::exportRecords);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    tabData->setCurrentIndex(0);
    setWindowTitle(gridText("frm_flashMMC_017") + QStringLiteral(": ") + reports_.ReportFileName());
}

frmFlashCardGrid::~frmFlashCardGrid() {
    // The model reads the column table, which goes before the base class hides the grid.
    gridRecords->setModel(nullptr);
    delete model_;
}

QWidget* frmFlashCardGrid::buildGridPage() {
    auto* page = new QWidget;
    gridRecords = gridNamed<QTableView>("gridRecords", page);
    gridRecords->setSelectionBehavior(QAbstractItemView::SelectItems);
    gridRecords->setSelectionMode(QAbstractItemView::ContiguousSelection);
    gridRecords->setWordWrap(true);
    gridRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridRecords->verticalHeader()->hide();
    gridRecords->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gridRecords->horizontalHeader()->setHighlightSections(false);
    // Keys arrive at the view itself, mouse presses at the viewports of the records and of the
    // header, so eventFilter has to watch all three.
    gridRecords->installEventFilter(this);
    gridRecords->viewport()->installEventFilter(this);
    gridRecords->horizontalHeader()->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gridRecords);
    return page;
}

QWidget* frmFlashCardGrid::buildColumnsPage() {
    auto* page = new QWidget;
    frmColumns = gridNamed<QGroupBox>("frmColumns", page);
    auto* boxes = new QGridLayout(frmColumns);
    constexpr int rows = 8;
    for (int i = 0; i < ReportColumns::Count; ++i) {
        Check1[i] = new QCheckBox(frmColumns);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        // Filled downwards, eight boxes to a column: entry 10 goes to row 2 of column 1, both
        // counted from 0.
        boxes->addWidget(Check1[i], i % rows, i / rows);
        // Unlike toggled, clicked is not sent by setChecked, so onPageChanged can set the boxes
        // from the table without writing back to it.
        connect(Check1[i], &QCheckBox::clicked, this,
                [this, i](bool ticked) { columns_.setVisible(i, ticked); });
    }
    // These two boxes show the state of their columns, but the user cannot tick or clear them.
    Check1[0]->setEnabled(false);
    Check1[1]->setEnabled(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frmColumns);
    layout->addStretch();
    return page;
}

QGroupBox* frmFlashCardGrid::buildExportFrame() {
    auto* frame = gridNamed<QGroupBox>("frmExport", this);
    btnCopy = gridNamed<QPushButton>("btnCopy", frame);
    progressCopy = gridNamed<QProgressBar>("progressCopy", frame);
    progressCopy->setTextVisible(false);
    lblSeparator = gridNamed<QLabel>("lblSeparator", frame);
    txtSeparator = gridNamed<QLineEdit>("txtSeparator", frame);
    txtSeparator->setMaximumWidth(TwipsToPixels(600));
    btnExport = gridNamed<QPushButton>("btnExport", frame);
    for (QPushButton* b : {btnCopy, btnExport})
        b->setAutoDefault(false);
    auto* row = new QHBoxLayout(frame);
    // The progress bar stands in the copy button's place while it copies.
    row->addWidget(btnCopy);
    row->addWidget(progressCopy);
    row->addSpacing(TwipsToPixels(300));
    row->addWidget(lblSeparator);
    row->addWidget(txtSeparator);
    row->addWidget(btnExport);
    return frame;
}

void frmFlashCardGrid::ApplyLanguage() {
    tabData->setTabText(0, gridText("frm_flashMMC_017"));
    tabData->setTabText(1, gridText("TxtSIR_007"));
    tabData->setTabText(2, gridText("frm_flashMMC_021"));
    frmColumns->setTitle(gridText("frm_flashMMC_016"));
    frmExport->setTitle(gridText("frm_flashMMC_018"));
    btnCopy->setText(gridText("frm_flashMMC_019"));
    lblSeparator->setText(gridText("frm_flashMMC_022"));
    btnExport->setText(gridText("frm_flashMMC_020"));
    btnClose->setText(gridText("Txt_Close"));
}

// Brings the grid in line with columns_. The table is renumbered first, because gridColumn is used
// below; the model is reloaded next, and the widths come last, since setColumnWidth needs the
// columns to be in the model already.
void frmFlashCardGrid::ReloadGrid() {
    PointerScope hourglass(Qt::WaitCursor);
    setEnabled(false);
    reloading_ = true;
    columns_.Renumber();
    model_->Reload();
    for (int entry = 0; entry < ReportColumns::Count; ++entry)
        if (columns_[entry].visible)
            gridRecords->setColumnWidth(columns_[entry].gridColumn, TwipsToPixels(columns_[entry].width));
    reloading_ = false;
    setEnabled(true);
}

// Changes the table alone. For the header menu, eventFilter runs ReloadGrid afterwards, which
// makes the change visible.
void frmFlashCardGrid::HideColumn(int intColumnIndex) {
    columns_.HideColumn(intColumnIndex);
}

void frmFlashCardGrid::ShowAllColumns() {
    columns_.ShowAllColumns();
}

void frmFlashCardGrid::HideAllColumns() {
    columns_.HideAllColumns();
}

void frmFlashCardGrid::setExportEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{frmExport, lblSeparator, txtSeparator, btnCopy, btnExport})
        w->setEnabled(enabled);
}

// A page is rebuilt when it is opened, so a column switched on the third page reaches grid and
// chart at the next change of page. Copy and export take their rows from the grid's selection and
// are therefore enabled on its page alone.
void frmFlashCardGrid::onPageChanged(int page) {
    setExportEnabled(page == 0);
    if (page == 0) {
        ReloadGrid();
    } else if (page == 1) {
        ReloadChart();
    } else {
        for (int i = 0; i < ReportColumns::Count; ++i) {
            Check1[i]->setText(columns_[i].caption);
            Check1[i]->setChecked(columns_[i].visible);
        }
    }
}

void frmFlashCardGrid::ReloadChart() {
    PointerScope hourglass(Qt::WaitCursor);
    setEnabled(false);
    auto* chart = new QChart;
    lstChartLegend->clear();
    const int records = reports_.RecordCount();
    for (int entry = ReportColumns::FirstValue; entry < ReportColumns::Count; ++entry) {
        const ReportColumn& column = columns_[entry];
        if (!column.visible)
            continue;
        // Relay, PWM and line fields give no text for ValueOnDP and would be drawn as 0
        // throughout, so the byte from Value is charted for them. Measured values use ValueOnDP:
        // 125 with one decimal is drawn as 12.5.
        const auto type =
            entry >= ReportColumns::FirstState ? report::ResultType::Value : report::ResultType::ValueOnDP;
        QList<QPointF> points;
        points.reserve(records);
        // The x value is the record's place in the table counted from 1, not the number stored in
        // the record.
        for (int i = 0; i < records; ++i)
            points.append(QPointF(i + 1, chartValue(reports_.RecordValueAt(i, column.field, type))));
        auto* series = new QLineSeries;
        series->setName(column.caption);
        // Setting all points at once spares a signal and an update per point.
        series->replace(points);
        chart->addSeries(series);
        QPixmap colour(12, 12);
        // Read after addSeries, since the chart's theme gives the series its colour at that
        // moment.
        colour.fill(series->color());
        lstChartLegend->addItem(new QListWidgetItem(QIcon(colour), column.caption));
    }
    // Default axes are made from the series already in the chart, so this has to follow the loop.
    chart->createDefaultAxes();
    // Record numbers along the bottom.
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
        if (auto* numbers = qobject_cast<QValueAxis*>(axis))
            numbers->setLabelFormat(QStringLiteral("%d"));
    chart->legend()->hide();
    // Wide enough for the longest caption plus frame and scroll bar, so captions are not cut when
    // the bar appears.
    lstChartLegend->setFixedWidth(lstChartLegend->sizeHintForColumn(0) + 2 * lstChartLegend->frameWidth() +
                                  lstChartLegend->verticalScrollBar()->sizeHint().width() + 4);
    // The view takes the new chart and gives the old one back.
    QChart* shown = chartRecords->chart();
    chartRecords->setChart(chart);
    delete shown;
    setEnabled(true);
}

// Gives the smallest rectangle around the whole selection: rows 2..4 of columns 1..2 together with
// row 6 of column 3 become rows 2..6 of columns 1..3, the cells in between included. Without a
// selection it is the current cell, and without a current cell all four numbers are -1, which
// callers have to expect.
frmFlashCardGrid::Block frmFlashCardGrid::selectedBlock() const {
    const QItemSelection selection = gridRecords->selectionModel()->selection();
    if (selection.isEmpty()) {
        const QModelIndex current = gridRecords->currentIndex();
        return {current.row(), current.row(), current.column(), current.column()};
    }
    // Starts from the first range and not from zeros, which would pull the minimum down to row and
    // column 0.
    Block b{selection.front().top(), selection.front().bottom(), selection.front().left(),
            selection.front().right()};
    for (const QItemSelectionRange& range : selection)
        b = {std::min(b.firstRow, range.top()), std::max(b.lastRow, range.bottom()),
             std::min(b.firstColumn, range.left()), std::max(b.lastColumn, range.right())};
    return b;
}

void frmFlashCardGrid::CopyToClipboard() {
    const Block b = selectedBlock();
    // -1 means neither a selection nor a current cell: nothing is copied and the clipboard keeps
    // its content.
    if (b.firstRow < 0 || b.firstColumn < 0)
        return;
    const QPointer<frmFlashCardGrid> self(this);
    // Disabled while copying, so that input handled in between cannot start a second copy or
    // switch the page.
    setEnabled(false);
    btnCopy->hide();
    // Ends one past the last row because the bar is set to row + 1: for rows 10..19 it runs from
    // 10 to 20.
    progressCopy->setRange(b.firstRow, b.lastRow + 1);
    progressCopy->setValue(b.firstRow);
    progressCopy->show();
    // Captions of all grid columns, not just the block's, so that an index in the list equals the
    // grid's column number.
    QList<QString> captions;
    for (int c = 0; c < model_->columnCount(); ++c)
        captions.append(model_->caption(c));
    EventTurns turns;
    const QString copied = report::CopyText(
        captions, b.firstRow, b.lastRow, b.firstColumn, b.lastColumn,
        [this](int row, int column) { return model_->cellText(row, column); },
        [this, &turns](int row) {
            progressCopy->setValue(row + 1);
            turns();
        });
    if (!self)
        return;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(copied);
    progressCopy->hide();
    btnCopy->show();
    setEnabled(true);
}

void frmFlashCardGrid::SelectAllRecords() {
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    // Column 0 is left out of the selection, so at least two columns are needed.
    if (rows < 1 || columns < 2)
        return;
    // Moves the current cell without touching the selection; the next call then replaces the
    // selection in one step.
    gridRecords->selectionModel()->setCurrentIndex(model_->index(0, 1), QItemSelectionModel::NoUpdate);
    gridRecords->selectionModel()->select(
        QItemSelection(model_->index(0, 1), model_->index(rows - 1, columns - 1)),
        QItemSelectionModel::ClearAndSelect);
}

bool frmFlashCardGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons pass through, as the widgets need them for selecting cells and dragging
        // header edges.
        if (mouse->button() != Qt::RightButton)
            return QDialog::eventFilter(watched, event);
        QHeaderView* header = gridRecords->horizontalHeader();
        if (watched == header->viewport()) {
            // This is -1 beside the last column. Like column 0, which gets no menu, it fails the
            // test below.
            const int column = header->logicalIndexAt(mouse->position().toPoint());
            if (column > 0 && modMain::ColumnMenuPopup()) {
                // The window may be gone when the menu returns, so members are used afterwards
                // just if the pointer still holds. ReloadGrid then applies what the menu changed
                // in the column table.
                const QPointer<frmFlashCardGrid> self(this);
                modMain::ColumnMenuPopup()(*this, column, mouse->globalPosition().toPoint());
                if (self)
                    ReloadGrid();
            }
        }
        // Right button presses do nothing else: no selection, no pop-up over the records.
        return watched == header->viewport() || watched == gridRecords->viewport();
    }
    if (event->type() == QEvent::KeyPress && watched == gridRecords) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // An exact comparison: Ctrl+Shift+C is not taken as copy.
        const bool onlyCtrl = key->modifiers() == Qt::ControlModifier;
        if (onlyCtrl && (key->key() == Qt::Key_C || key->key() == Qt::Key_Insert)) {
            CopyToClipboard();
            return true;
        }
        // A selects the records with or without Ctrl. The cells cannot be edited, and the view
        // would otherwise use the letter for its keyboard search.
        if (key->key() == Qt::Key_A) {
            SelectAllRecords();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFlashCardGrid::exportRecords() {
    // The file is chosen while the window is still enabled; a cancelled or invalid choice ends
    // here and nothing is written.
    if (!SelectFileCSV())
        return;
    const QPointer<frmFlashCardGrid> self(this);
    setEnabled(false);
    ExportCsv();
    if (self)
        setEnabled(true);
}

bool frmFlashCardGrid::SelectFileCSV() {
    Prompter::FileRequest request;
    request.filter = QStringLiteral("(*.csv)|*.csv");
    request.proposedName = QStringLiteral("ConvertFlashMMC_") +
                           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
    request.startFolder = reports_.ReportDirectory();
    request.defaultExtension = QStringLiteral("csv");
    request.confirmOverwrite = true;
    const Prompter::FileChoice choice = prompter().saveFile(request);
    switch (choice.outcome) {
    case Prompter::FileOutcome::Chosen:
        // Kept for ExportCsv; the other outcomes leave the former path as it was.
        csvPath_ = choice.path;
        return true;
    case Prompter::FileOutcome::InvalidName:
        // A name that is not valid is reported, while cancelling stays silent.
        modMain::ReportError(QStringLiteral("SelectFileCSV"),
                             {20477, QStringLiteral("CommonDialog"),
                              QStringLiteral("The file name is not valid: ") + choice.path});
        return false;
    case Prompter::FileOutcome::Cancelled:
        break;
    }
    return false;
}

void frmFlashCardGrid::ExportCsv() {
    PointerScope hourglass(Qt::WaitCursor);
    // The rows of this block decide what is exported; its columns are not used.
    const Block b = selectedBlock();
    // Without a selection or a current cell the rows are -1: first becomes 0, last stays -1, and
    // the test below turns that into all records. Rows 5..8 are exported as they are, while 5..5
    // widens to the whole table.
    int first = std::max(b.firstRow, 0);
    int last = b.lastRow;
    if (first >= last) {
        // One record selected: all of them.
        first = 0;
        last = model_->rowCount() - 1;
    }
    EventTurns turns;
    const QPointer<frmFlashCardGrid> self(this);
    // The separator goes in as typed, spaces included; the trimming in done() applies to the saved
    // value. The callback answers whether the window still exists, as it may be gone once turns()
    // has run.
    const QString failure = report::WriteReportCsv(reports_, columns_, txtSeparator->text(), first, last,
                                                   csvPath_, [&turns, &self] {
                                                       turns();
                                                       return !self.isNull();
                                                   });
    if (self && !failure.isEmpty())
        prompter().error(modMain::DefaultTitle(),
                         QStringLiteral("Don't access to folder or file!\r\n") + failure);
}

// The way out for the close button, Esc and the title bar alike, as QDialog turns them into
// reject() and that into done(). The settings are gathered before the base class hides the window,
// while its placement can still be read.
void frmFlashCardGrid::done(int result) {
    QList<IniKeyValue> values = modMain::FormPlacementValues(*this);
    values.append({SeparatorKey, txtSeparator->text().trimmed()});
    values.append(columns_.Values());
    modMain::SaveIniValues(ReportColumns::Section, values);
    modMain::EndFormSession(true);
    QDialog::done(result);
}
