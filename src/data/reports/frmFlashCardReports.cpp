/*
 * Lists the report files of one folder in a table and opens the picked one in a modal grid, with a
 * single reader object doing the file work for both. An application-wide event filter notes which
 * kind of window was activated last, and this window's own activation queues a Refresh when that
 * was another window of the program. Refresh and OpenReport both run inside runBusy, which keeps a
 * second run out while window events are processed. A close is turned away during such a run;
 * otherwise it stores the layout, destroys the reader and ends the session.
 */
#include "data/reports/frmFlashCardReports.h"

#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/Fonts.h"
#include "core/FormPlacement.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/Twips.h"
#include "core/Waits.h"
#include "core/frmDirSelect.h"
#include "data/common/SingleWindow.h"
#include "data/reports/clsReportsOrvix.h"
#include "data/reports/frmFlashCardGrid.h"
#include "link/PointerScope.h"
#include "link/WindowSession.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString FlashCardSection = QStringLiteral("FlashCard");
// The "#" column plus the seven headers set in the constructor. FillRow's cells follow the same
// order, and the loops that read and save the widths run to this count, so all of them change
// together.
constexpr int ListColumns = 8;

QString reportsText(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

template <typename Widget> Widget* reportsNamed(const char* name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Column 3 gives "col_width_3". The constructor reads and closeEvent writes under this key, so a
// new spelling would lose the stored widths.
QString reportsWidthKey(int column) {
    return QStringLiteral("col_width_") + QString::number(column);
}

// Size / 1024 as it comes, without rounding, with the system's decimal separator.
QString kilobytes(qint64 size) {
    // 1536 bytes give "1.5 KB" where the decimal separator is a point, and 1000 bytes give
    // "0.9765625 KB".
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(size) / 1024.0, 'g', QLocale::FloatingPointShortest) +
           QStringLiteral(" KB");
}

} // namespace

frmFlashCardReports* frmFlashCardReports::Open(QWidget* parent) {
    return ShowSingleWindow<frmFlashCardReports>(parent);
}

frmFlashCardReports::frmFlashCardReports(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmFlashCardReports"));
    modMain::UseProgramTextFont(*this);

    frmReports = reportsNamed<QGroupBox>("frmReports", this);
    txtDirSelect = reportsNamed<QLineEdit>("txtDirSelect", frmReports);
    // Stands until the first Refresh puts the reader's folder here. The field is more than
    // display: ChooseFolder takes the new folder from its text.
    txtDirSelect->setText(QStringLiteral("---"));
    txtDirSelect->setReadOnly(true);
    btnDirSelect = reportsNamed<QPushButton>("btnDirSelect", frmReports);
    btnDirRefresh = reportsNamed<QPushButton>("btnDirRefresh", frmReports);
    gridReports = reportsNamed<QTableView>("gridReports", frmReports);
    reportsModel_ = new QStandardItemModel(0, ListColumns, this);
    QStringList headers{QStringLiteral("#")};
    for (const char* key : {"frm_flashMMC_008", "frm_flashMMC_009", "frm_flashMMC_010", "frm_flashMMC_011",
                            "frm_flashMMC_012", "frm_flashMMC_013", "frm_flashMMC_014"})
        headers.append(reportsText(key));
    reportsModel_->setHorizontalHeaderLabels(headers);
    gridReports->setModel(reportsModel_);
    gridReports->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridReports->setSelectionMode(QAbstractItemView::SingleSelection);
    gridReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridReports->setWordWrap(true);
    gridReports->verticalHeader()->hide();
    gridReports->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    btnOpenReport = reportsNamed<QPushButton>("btnOpenReport", frmReports);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtDirSelect, 1);
    folderRow->addWidget(btnDirSelect);
    folderRow->addWidget(btnDirRefresh);
    auto* frameLayout = new QVBoxLayout(frmReports);
    frameLayout->addLayout(folderRow);
    frameLayout->addWidget(gridReports, 1);
    frameLayout->addWidget(btnOpenReport, 0, Qt::AlignLeft);

    lblInfo = reportsNamed<QLabel>("lblInfo", this);
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    QPalette blue = lblInfo->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblInfo->setPalette(blue);
    lblInfo->hide();
    btnCancel = reportsNamed<QPushButton>("btnCancel", this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblInfo, 1);
    // Right-aligned, so that the button keeps its own width while the info line is hidden.
    bottom->addWidget(btnCancel, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmReports, 1);
    layout->addLayout(bottom);
    setMinimumSize(TwipsToPixels(8000), TwipsToPixels(4000));

    connect(btnDirSelect, &QPushButton::clicked, this, &frmFlashCardReports::ChooseFolder);
    connect(btnDirRefresh, &QPushButton::clicked, this, &frmFlashCardReports::Refresh);
    connect(btnOpenReport, &QPushButton::clicked, this, &frmFlashCardReports::OpenReport);
    // selectedRow_ counts from 1, so that 0 can mean that no row was clicked yet: a click on the
    // top row stores 1.
    connect(gridReports, &QTableView::clicked, this,
            [this](const QModelIndex& index) { selectedRow_ = index.row() + 1; });
    connect(gridReports, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        selectedRow_ = index.row() + 1;
        OpenReport();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    // A plain QWidget does not close on Escape as a QDialog does. Going through close() keeps
    // closeEvent in charge, so Escape is also refused during a busy run.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    ApplyLanguage();
    modMain::RestoreFormPlacement(*this, FlashCardSection, FormPlacement{2000, 2000, 10000, 6000});
    // Widths are stored in twips and converted to pixels here. A stored text that is no number
    // leaves ok false, and the design width takes over: 500 twips for "#", 1500 for the others.
    for (int c = 0; c < ListColumns; ++c) {
        const int design = c == 0 ? 500 : 1500;
        bool ok = false;
        const int twips =
            modMain::ReadIniValue(FlashCardSection, reportsWidthKey(c), QString::number(design)).toInt(&ok);
        gridReports->setColumnWidth(c, TwipsToPixels(ok ? twips : design));
    }
    // The reader has to exist before the window is first activated, because the Refresh queued
    // then uses it without a null check.
    cReports_ = std::make_unique<clsReportsOrvix>();
    // Other windows' activations are not delivered to this window, so the filter sits on the
    // application object. Qt drops it by itself when this window is destroyed.
    qApp->installEventFilter(this);
}

// Defined here, where clsReportsOrvix is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
frmFlashCardReports::~frmFlashCardReports() = default;

void frmFlashCardReports::ApplyLanguage() {
    setWindowTitle(reportsText("frm_flashMMC_001"));
    frmReports->setTitle(reportsText("frm_flashMMC_002"));
    btnDirSelect->setText(reportsText("frm_flashMMC_003"));
    btnDirRefresh->setText(reportsText("Txt_Refresh"));
    btnOpenReport->setText(reportsText("frm_flashMMC_004"));
    btnCancel->setText(reportsText("Txt_Close"));
}

// Removes the rows only; clearing the whole model would take the column headers with it.
void frmFlashCardReports::PrepareGrid() {
    gridReports->setEnabled(false);
    reportsModel_->removeRows(0, reportsModel_->rowCount());
    gridReports->setEnabled(true);
}

void frmFlashCardReports::showInfo(const char* key) {
    lblInfo->setText(reportsText(key));
    lblInfo->show();
}

// SetReportIndex moves the reader's current report, and the getters below answer for that one, so
// it must come first. After a listing the reader is left on the last row, which is why OpenReport
// sets the index again.
void frmFlashCardReports::FillRow(int row) {
    int index = row;
    cReports_->SetReportIndex(index);
    const clsReportsOrvix& r = *cReports_;
    const QStringList cells{QString::number(row + 1),
                            r.ReportFileName(),
                            QLocale::system().toString(r.ReportFileCreate(), QLocale::ShortFormat),
                            kilobytes(r.ReportFileSize()),
                            QString::number(r.ReportRecordsCount()),
                            r.ReportRecordsStart(),
                            r.ReportRecordsEnd(),
                            r.ReportSerialNo()};
    QList<QStandardItem*> items;
    for (const QString& cell : cells)
        items.append(new QStandardItem(cell));
    // The model takes ownership of the items.
    reportsModel_->appendRow(items);
}

void frmFlashCardReports::runBusy(const char* infoKey, const std::function<void()>& work) {
    // Never twice at once: both let window events run.
    if (busy_ || closing_)
        return;
    busy_ = true;
    // work lets window events run, and these may destroy this window. self turns null then, and no
    // member, not even busy_, may be touched afterwards.
    const QPointer<frmFlashCardReports> self(this);
    {
        PointerScope hourglass(Qt::WaitCursor);
        showInfo(infoKey);
        setEnabled(false);
        work();
    }
    if (!self)
        return;
    lblInfo->clear();
    lblInfo->hide();
    setEnabled(true);
    busy_ = false;
}

// Ends in one of three ways: a failed listing shows a message and leaves the table empty, an empty
// folder shows another message, and otherwise there is one row for each report.
void frmFlashCardReports::Refresh() {
    runBusy("frm_flashMMC_005", [this] {
        PrepareGrid();
        // Lets the emptied table and the info line be painted before the folder is read, which
        // holds up this thread.
        modMain::RunQueuedEvents();
        txtDirSelect->setText(cReports_->ReportDirectory());
        const bool listed = cReports_->LoadReportsFromDirectory();
        if (!listed)
            prompter().information(windowTitle(), reportsText("frm_flashMMC_006"));
        else if (cReports_->ReportCount() == 0)
            prompter().information(windowTitle(), reportsText("frm_flashMMC_007"));
        btnOpenReport->setEnabled(listed && cReports_->ReportCount() > 0);
        // listed is part of the loop condition, so after a failed listing no row is filled,
        // whatever count the reader gives.
        for (int row = 0; listed && row < cReports_->ReportCount(); ++row)
            FillRow(row);
    });
}

// The early returns leave only the lambda; runBusy still restores the cursor, the info line and
// the enabled state after them.
void frmFlashCardReports::OpenReport() {
    runBusy("frm_flashMMC_037", [this] {
        if (selectedRow_ <= 0)
            return;
        // Back from counting from 1 to the reader's index: the third row, stored as 3, is index 2.
        int index = selectedRow_ - 1;
        cReports_->SetReportIndex(index);
        if (!cReports_->LoadReportValues()) {
            prompter().error(windowTitle(), reportsText("frm_flashMMC_038"));
            return;
        }
        // The grid keeps a reference to the reader, which therefore has to outlive it. closeEvent,
        // which destroys the reader, is refused while busy_ is set, and that covers the grid's
        // whole life.
        const QPointer<frmFlashCardGrid> grid = new frmFlashCardGrid(*cReports_, this);
        modMain::RunQueuedEvents();
        if (!grid)
            return;
        grid->ReloadGrid();
        {
            // The user works in the grid while runBusy's hourglass is still set, so an arrow
            // covers it until exec returns.
            PointerScope arrow(Qt::ArrowCursor);
            grid->exec();
        }
        // If the grid went away during exec, the pointer is null and the delete does nothing.
        delete grid;
    });
}

// Stays outside runBusy: with busy_ set, the Refresh at the end would return at once and the new
// folder would not be listed.
void frmFlashCardReports::ChooseFolder() {
    if (closing_)
        return;
    const QPointer<frmFlashCardReports> self(this);
    dialogOpener().CallerForm = this;
    {
        frmDirSelect picker(this);
        picker.openFolderAt(cReports_->ReportDirectory());
        picker.exec();
    }
    if (!self)
        return;
    // The folder comes from the text field and not from the result of exec, so the list is read
    // again however the picker was left.
    cReports_->SetReportDirectory(txtDirSelect->text());
    Refresh();
}

// The report grid is a dialog of this window too, but is counted as another window. The whole
// parent chain is walked, so a box opened by the folder picker is still found to belong here.
bool frmFlashCardReports::isOwnBox(const QWidget* window) const {
    if (!qobject_cast<const QDialog*>(window) || qobject_cast<const frmFlashCardGrid*>(window))
        return false;
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

bool frmFlashCardReports::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched != this && watched->isWidgetType()) {
        const auto* window = static_cast<QWidget*>(watched);
        // Qt passes WindowActivate on to the child widgets of a window as well. Without this test
        // this window's own buttons would be taken for another window, and the next activation
        // would refresh needlessly.
        if (window->isWindow())
            activatedFrom_ = isOwnBox(window) ? ActivatedFrom::OwnBox : ActivatedFrom::OtherWindow;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmFlashCardReports::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Queued, so that the listing and its message boxes start after the activation event is
        // finished. With this as context, the call is dropped if the window is destroyed first.
        if (activatedFrom_ == ActivatedFrom::OtherWindow && !busy_ && !closing_)
            QTimer::singleShot(0, this, &frmFlashCardReports::Refresh);
        // Until another window of the program is activated, coming back (from another
        // program) refreshes nothing.
        activatedFrom_ = ActivatedFrom::Nowhere;
    }
    return QWidget::event(event);
}

void frmFlashCardReports::closeEvent(QCloseEvent* event) {
    // A refresh or an open in progress runs window events; the window goes after it.
    if (busy_) {
        event->ignore();
        return;
    }
    QList<IniKeyValue> values = modMain::FormPlacementValues(*this);
    for (int c = 0; c < ListColumns; ++c)
        values.append({reportsWidthKey(c), QString::number(PixelsToTwips(gridReports->columnWidth(c)))});
    modMain::SaveIniValues(FlashCardSection, values);
    // Set before the reader goes: from here on runBusy and ChooseFolder return before they would
    // use the null pointer.
    closing_ = true;
    cReports_.reset(); // writes the report folder
    modMain::EndFormSession(true);
    event->accept();
}
