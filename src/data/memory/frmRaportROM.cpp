/*
 * Reads device memory into a grid of bytes and sends a CPA value, whose answer appears in
 * read-only boxes. chkFluvan chooses between two reads: a typed one by block address and memory
 * type, and a paged one of the logger, planned from the size the device reports. Both device
 * buttons pass through runClick, which makes them take turns with other windows' sequences. Events
 * can run while the device is awaited, so reading_ holds off a second read and a close, and a
 * QPointer is tested after each wait. Typing over a cell changes only the grid's text. Closing
 * goes from reject to done, which saves the choice and ends the window session.
 */
#include "data/memory/frmRaportROM.h"

#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/Twips.h"
#include "data/logger/LoggerMemory.h"
#include "data/memory/MemoryReadTool.h"
#include "link/LinkState.h"
#include "link/PointerScope.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using modulewindow::Named;

// Serves as the window title and as the title of each refusal.
const QString RomTitle = QStringLiteral("Memory contents read");
// The section and key under which the state of chkFluvan is kept from one opening to the next.
const QString RomFluvanSection = QStringLiteral("Fluvan");
const QString SerialEEKey = QStringLiteral("SerialEE");
constexpr int CellWidth = 600; // twips
// Fixes the column count of the logger grid; the typed read works out its own width from
// TxtIloscBlokow.
constexpr int LoggerRowBytes = 8;

QLineEdit* romBox(const char* name, const char* text, QWidget* parent) {
    auto* edit = Named<QLineEdit>(name, parent);
    edit->setText(QString::fromLatin1(text));
    return edit;
}

// Builds on romBox, so an answer box differs from an input only in being read-only and
// right-aligned.
QLineEdit* answerBox(const char* name, const char* text, QWidget* parent) {
    QLineEdit* edit = romBox(name, text, parent);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Looks at the module table anew at each call instead of keeping the answer, so the constructor
// and done() each go by the unit linked at that moment.
bool hasLogger() {
    return modulekind::isSingleSensorCpu(linkState().ModuleTable[0][0][0]);
}

} // namespace

void frmRaportROM::Open(QWidget* parent) {
    modulewindow::ShowDeviceWindow(new frmRaportROM(parent));
}

frmRaportROM::frmRaportROM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRaportROM"));
    setWindowTitle(RomTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Comes first, since the lines after it already use the controls.
    buildControls();
    // Without a logger the choice would hide the typed read with no box to take it back.
    chkFluvan->setVisible(hasLogger());
    // Only a stored "1" ticks the box; a missing entry reads as "0". Without a logger the box
    // stays clear whatever is stored.
    chkFluvan->setChecked(hasLogger() &&
                          modMain::ReadIniValue(RomFluvanSection, SerialEEKey, QStringLiteral("0")) == u'1');
    // setChecked does not emit clicked, the signal ShowMode is connected to, so the first display
    // has to be set by hand.
    ShowMode();
    // The grid has no cells until the first read, so neither the editor nor the clipboard copy has
    // anything to work on.
    MSFlexGrid1->setRowCount(0);
    MSFlexGrid1->setColumnCount(0);
    setFixedSize(TwipsToPixels(8790), TwipsToPixels(6795));
}

// Creates the controls, then arranges them, and connects the signals last, so that nothing reacts
// to the initial values being set.
void frmRaportROM::buildControls() {
    Label2 = modulewindow::Label(QStringLiteral("Label2"), QStringLiteral("Block address:"), this);
    TxtBlockNo = romBox("TxtBlockNo", "0", this);
    Label4 = modulewindow::Label(QStringLiteral("Label4"), QStringLiteral("Memory Type:"), this);
    TxtMemType = romBox("TxtMemType", "1", this);
    Label3 = modulewindow::Label(QStringLiteral("Label3"), QStringLiteral("Number of blocks:"), this);
    TxtIloscBlokow = romBox("TxtIloscBlokow", "4", this);
    cmdRead = modulewindow::Button(QStringLiteral("cmdRead"), QStringLiteral("Read Memory"), this);
    QFont bold = cmdRead->font();
    bold.setBold(true);
    cmdRead->setFont(bold);
    Command4 = modulewindow::Button(QStringLiteral("Command4"), QStringLiteral("Copy to Clipboard"), this);
    chkFluvan = Named<QCheckBox>("chkFluvan", this);
    chkFluvan->setText(QStringLiteral("Fluvan - memory SerialEE (1 block: 128 byte)"));
    ProgressBar1 = Named<QProgressBar>("ProgressBar1", this);
    ProgressBar1->setTextVisible(false);
    MSFlexGrid1 = Named<QTableWidget>("MSFlexGrid1", this);
    // The grid's own editing is off because txtEdit, laid over the current cell, does that work.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps the selection to one rectangle, the shape Command4_Click copies.
    MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    MSFlexGrid1->horizontalHeader()->setDefaultSectionSize(TwipsToPixels(CellWidth));
    MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A child of the viewport and not of the grid: visualItemRect gives viewport coordinates, so
    // openEditor can use them as they are, without allowing for the headers.
    txtEdit = Named<QLineEdit>("txtEdit", MSFlexGrid1->viewport());
    QPalette yellow = txtEdit->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    txtEdit->setPalette(yellow);
    txtEdit->setFont(bold);
    txtEdit->hide();
    Text6 = romBox("Text6", "0", this);
    Command1 = modulewindow::Button(QStringLiteral("Command1"), QStringLiteral("SEND CPA"), this);
    Text1 = answerBox("Text1", "---", this);
    Text2 = answerBox("Text2", "", this);
    Text3 = answerBox("Text3", "", this);
    Text4 = answerBox("Text4", "", this);
    Text5 = answerBox("Text5", "", this);
    Command3 = modulewindow::Button(QStringLiteral("Command3"), QStringLiteral("Close"), this);
    // Buttons in a QDialog are auto-default, and Enter in an input box would press one of them,
    // for instance to start a read.
    for (QPushButton* b : {cmdRead, Command4, Command1, Command3})
        b->setAutoDefault(false);

    auto* inputs = new QGridLayout;
    inputs->addWidget(Label2, 0, 0);
    inputs->addWidget(TxtBlockNo, 0, 1);
    inputs->addWidget(Label4, 1, 0);
    inputs->addWidget(TxtMemType, 1, 1);
    inputs->addWidget(Label3, 2, 0);
    inputs->addWidget(TxtIloscBlokow, 2, 1);
    inputs->addWidget(cmdRead, 0, 2);
    inputs->addWidget(Command4, 1, 2);
    inputs->addWidget(chkFluvan, 3, 0, 1, 3);
    inputs->addWidget(ProgressBar1, 4, 0, 1, 3);
    auto* cpa = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Text6, Command1, Text1, Text2, Text3, Text4, Text5})
        cpa->addWidget(w);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(cpa, 1);
    bottom->addWidget(Command3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(bottom);

    connect(chkFluvan, &QCheckBox::clicked, this, &frmRaportROM::ShowMode);
    // Reading and sending talk to the device and so go through runClick; copying and closing are
    // connected directly.
    connect(cmdRead, &QPushButton::clicked, this,
            [this] { runClick(cmdRead, &frmRaportROM::cmdRead_Click); });
    connect(Command4, &QPushButton::clicked, this, &frmRaportROM::Command4_Click);
    connect(Command1, &QPushButton::clicked, this,
            [this] { runClick(Command1, &frmRaportROM::Command1_Click); });
    connect(Command3, &QPushButton::clicked, this, &frmRaportROM::reject);
    // Fires for the arrow keys as well as the mouse, so moving through the grid carries the editor
    // along. It would also fire while a read fills the grid, which is why both reads block the
    // grid's signals.
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { openEditor(row, column); });
    // The two filters end an edit: this one on Enter, the viewport's on a mouse press.
    txtEdit->installEventFilter(this);
    MSFlexGrid1->viewport()->installEventFilter(this);
}

// Converts only the first character, through the local 8-bit encoding: "A" is 65 and gives "41",
// "k" gives "6B". Empty text gives the single digit "0", not "00".
QString frmRaportROM::Char2Hex(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("0");
    const QByteArray code = text.left(1).toLocal8Bit();
    return QStringLiteral("%1")
        .arg(std::uint8_t(code.isEmpty() ? 0 : code.at(0)), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Swaps the controls that belong to one kind of read only: the progress bar for the logger, the
// memory type for the typed read. The box turns red while the logger is chosen.
void frmRaportROM::ShowMode() {
    const bool logger = chkFluvan->isChecked();
    QPalette palette = chkFluvan->palette();
    palette.setColor(QPalette::WindowText, logger ? QColor(255, 0, 0) : QColor(0, 0, 0));
    chkFluvan->setPalette(palette);
    ProgressBar1->setVisible(logger);
    TxtMemType->setVisible(!logger);
    Label4->setVisible(!logger);
}

void frmRaportROM::refuse(const QString& message) {
    prompter().error(RomTitle, message);
}

// Choosing the read happens here, at the time the click's work runs. A second call while a read is
// waiting for the device returns at once.
void frmRaportROM::cmdRead_Click() {
    if (reading_)
        return;
    reading_ = true;
    const QPointer<frmRaportROM> self(this);
    if (chkFluvan->isChecked())
        ReadFluvan();
    else
        ReadTypedMemory();
    // The flag is a member, so it may be lowered only if the window outlived the read.
    if (self)
        reading_ = false;
}

// Checks the inputs before anything is sent, and touches the grid only after the read has
// returned, so a refused input leaves the former contents standing.
void frmRaportROM::ReadTypedMemory() {
    // Closes the open editor while its cell still exists; the grid is cleared further down.
    commitEdit();
    const std::optional<int> start = romtool::NumberFromText(TxtBlockNo->text(), 0, romtool::MaxTypedStart);
    if (!start) {
        refuse(QStringLiteral("The block address must be a whole number from 0 to %1.")
                   .arg(romtool::MaxTypedStart));
        return;
    }
    const std::optional<int> type = romtool::NumberFromText(TxtMemType->text(), -999999999, 999999999);
    if (!type) {
        refuse(QStringLiteral("The memory type must be a whole number."));
        return;
    }
    PointerScope hourglass(Qt::WaitCursor);
    const QPointer<frmRaportROM> self(this);
    // Folds any whole number into one byte. The remainder of a negative number is negative in C++,
    // hence the added 256: -1 becomes 255, 257 becomes 1 and 300 becomes 44.
    const romtool::ReadBytes data =
        romtool::ReadTypedMemory(*start, std::uint8_t(((*type % 256) + 256) % 256));
    if (!self)
        return;
    // In this mode the box sets the bytes per row, not a number of blocks. The amount read is
    // fixed at TypedReadBytes, so a wider row only means fewer rows.
    const int n = romtool::BytesPerRow(TxtIloscBlokow->text());
    const int rows = romtool::TypedReadBytes / n;
    // Clearing and resizing can change the current cell, which would open the editor in the middle
    // of the fill. The blocker lasts to the end of the method.
    const QSignalBlocker quiet(MSFlexGrid1);
    MSFlexGrid1->clear();
    MSFlexGrid1->setColumnCount(n);
    MSFlexGrid1->setRowCount(rows);
    for (int c = 0; c < n; ++c)
        MSFlexGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("R %1").arg(c + 1)));
    for (int r = 0; r < rows; ++r) {
        MSFlexGrid1->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("B %1").arg(r + 1)));
        for (int c = 0; c < n; ++c) {
            // The bytes lie row after row: with 4 columns, row 2 and column 1 take data[9]. The
            // headers count from 1, so that cell stands under "R 2" beside "B 3".
            auto* cell = new QTableWidgetItem(romtool::ByteCellText(data[n * r + c]));
            cell->setTextAlignment(Qt::AlignCenter);
            MSFlexGrid1->setItem(r, c, cell);
        }
    }
}

// Goes from the inputs to the logger's size, from the size to a plan, and from the plan to the
// pages. The grid is emptied and labelled before the pages are read, and its cells are filled only
// after all of them were answered.
void frmRaportROM::ReadFluvan() {
    commitEdit();
    // These limits only keep the numbers sensible; the real bound depends on the logger and is
    // applied by the plan.
    const std::optional<int> first = romtool::NumberFromText(TxtBlockNo->text(), 0, 999999999);
    const std::optional<int> count = romtool::NumberFromText(TxtIloscBlokow->text(), 1, 999999999);
    if (!first || !count) {
        refuse(QStringLiteral(
            "The first block and the number of blocks must be whole numbers, the number at least 1."));
        return;
    }
    PointerScope hourglass(Qt::WaitCursor);
    const QPointer<frmRaportROM> self(this);
    // Asked of the device for each read, and empty when there is no answer. The plan cannot be
    // made without it.
    const std::optional<int> size = datalogger::ReadLoggerSize();
    if (!self)
        return;
    if (!size) {
        refuse(sequences::UnansweredText(QStringLiteral("The logger size (cell 14) was not answered.")));
        return;
    }
    if (*size > datalogger::MaxLoggerSize) {
        refuse(QStringLiteral("The logger is larger than %1 units: its blocks cannot be addressed.")
                   .arg(datalogger::MaxLoggerSize));
        return;
    }
    // Empty when the first block lies beyond the logger's end. A plan may also cover fewer blocks
    // than were asked for.
    const std::optional<romtool::LoggerReadPlan> plan = romtool::PlanLoggerRead(*first, *count, *size);
    if (!plan) {
        refuse(QStringLiteral("No block is left from block %1: the logger holds %2 blocks.")
                   .arg(*first)
                   .arg(*size * datalogger::BlocksPerLoggerUnit));
        return;
    }
    // If the plan allows 4 blocks where 10 were asked for, the box is set to 4, so that it agrees
    // with the rows shown.
    if (plan->count != *count)
        TxtIloscBlokow->setText(QString::number(plan->count));
    // Five pages give the range 0 to 6, and each callback moves the bar by one. The added step
    // also rules out the range 0 to 0, which Qt draws as a busy indicator.
    ProgressBar1->setRange(0, int(plan->pageAddresses.size()) + 1);
    ProgressBar1->setValue(0);
    {
        // Signals are blocked only while the headers are built. During the page reads they work
        // again, but the grid then has no items, so openEditor finds nothing to edit.
        const QSignalBlocker quiet(MSFlexGrid1);
        MSFlexGrid1->clear();
        MSFlexGrid1->setColumnCount(LoggerRowBytes);
        MSFlexGrid1->setRowCount(plan->rows);
        for (int c = 0; c < LoggerRowBytes; ++c)
            MSFlexGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("B%1").arg(c + 1)));
        for (int r = 0; r < plan->rows; ++r)
            MSFlexGrid1->setVerticalHeaderItem(
                r, new QTableWidgetItem(QStringLiteral("Block %1").arg(romtool::BlockOfRow(*plan, r))));
    }
    // The callback runs between pages, when the window may already be gone, so it tests self
    // before moving the bar. Capturing self by reference works because this method is still on the
    // stack.
    const romtool::LoggerDump dump = romtool::ReadLoggerPages(*plan, [this, &self] {
        if (self)
            ProgressBar1->setValue(ProgressBar1->value() + 1);
    });
    if (!self)
        return;
    // An incomplete dump is not shown in part: the grid keeps its labels with empty cells, and the
    // message names the block where the answers ended.
    if (!dump.complete()) {
        ProgressBar1->setValue(0);
        refuse(sequences::UnansweredText(
            QStringLiteral("The logger page at block %1 was not answered: the read stopped there.")
                .arg(dump.stoppedAtAddress)));
        return;
    }
    const QSignalBlocker quiet(MSFlexGrid1);
    // Painting is held back during the fill, so that the grid is drawn once and not for each cell.
    MSFlexGrid1->setUpdatesEnabled(false);
    for (int r = 0; r < plan->rows; ++r)
        for (int c = 0; c < LoggerRowBytes; ++c) {
            auto* cell =
                new QTableWidgetItem(romtool::ByteCellText(romtool::ShownLoggerByte(*plan, dump, r, c)));
            cell->setTextAlignment(Qt::AlignCenter);
            MSFlexGrid1->setItem(r, c, cell);
        }
    MSFlexGrid1->setUpdatesEnabled(true);
    ProgressBar1->setValue(0);
}

// Ends the edit of the former cell before moving the editor, because commitEdit still needs the
// old editRow_ and editColumn_.
void frmRaportROM::openEditor(int row, int column) {
    commitEdit();
    // Null when there is no current cell, given as -1, or when the grid has labels but no data
    // yet. The editor then stays hidden.
    QTableWidgetItem* cell = MSFlexGrid1->item(row, column);
    if (!cell)
        return;
    editRow_ = row;
    editColumn_ = column;
    txtEdit->setGeometry(MSFlexGrid1->visualItemRect(cell));
    txtEdit->setText(cell->text());
    txtEdit->show();
    txtEdit->setFocus();
}

// Puts the typed text back into its cell as it stands, without checking that it is a byte. Other
// methods call this freely, since it does nothing while the editor is hidden.
void frmRaportROM::commitEdit() {
    if (!txtEdit->isVisible())
        return;
    // The cell is looked up again by its position; if it no longer exists, the typed text is
    // dropped.
    if (QTableWidgetItem* cell = MSFlexGrid1->item(editRow_, editColumn_))
        cell->setText(txtEdit->text());
    // The grid takes the focus first: handed on by the hidden editor, it would move the grid's
    // current cell as a Tab does.
    if (txtEdit->hasFocus())
        MSFlexGrid1->setFocus();
    txtEdit->hide();
    // No cell is being edited now; -1 matches no row or column.
    editRow_ = editColumn_ = -1;
}

bool frmRaportROM::eventFilter(QObject* watched, QEvent* event) {
    // A press on the empty area below the cells does not change the current cell, so without this
    // the edit would stay open. The press itself goes on to the grid.
    if (watched == MSFlexGrid1->viewport() && event->type() == QEvent::MouseButtonPress)
        commitEdit();
    // Enter ends the edit and goes no further, to no button of the dialog.
    if (watched == txtEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commitEdit();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the rectangle that encloses the current cell and the selection. With the current cell at
// row 2, column 1 and rows 0 to 3, columns 1 to 2 selected, it takes rows 0 to 3 of both columns.
void frmRaportROM::Command4_Click() {
    const QList<QTableWidgetSelectionRange> ranges = MSFlexGrid1->selectedRanges();
    int top = MSFlexGrid1->currentRow(), bottom = top, left = MSFlexGrid1->currentColumn(), right = left;
    for (const QTableWidgetSelectionRange& r : ranges) {
        // Without a current cell top is -1, which std::min would keep, so the first range replaces
        // it. bottom and right need no such care, since std::max drops the -1.
        top = std::min(top < 0 ? r.topRow() : top, r.topRow());
        bottom = std::max(bottom, r.bottomRow());
        left = std::min(left < 0 ? r.leftColumn() : left, r.leftColumn());
        right = std::max(right, r.rightColumn());
    }
    // With neither a current cell nor a selection the clipboard keeps what it had.
    if (top < 0 || left < 0)
        return;
    QString copied;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const QTableWidgetItem* cell = MSFlexGrid1->item(r, c);
            // A tab follows each cell, the last of a row included, so a row reads 0A, tab, 0B,
            // tab, line end. A missing cell leaves an empty field and the columns stay aligned.
            copied += (cell ? cell->text() : QString()) + u'\t';
        }
        copied += QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(copied);
}

// Sends one value and spreads the answer over five boxes: Text1 for the value as a whole, the
// other four for its bytes. A value out of range is refused before anything is sent.
void frmRaportROM::Command1_Click() {
    const std::optional<int> value = romtool::NumberFromText(Text6->text(), 0, romtool::MaxCpaValue);
    if (!value) {
        refuse(QStringLiteral("The value must be a whole number from 0 to %1.").arg(romtool::MaxCpaValue));
        return;
    }
    const QPointer<frmRaportROM> self(this);
    const romtool::CpaAnswer answer = romtool::SendCpa(*value);
    if (!self)
        return;
    Text1->setText(romtool::CpaText(answer.value));
    QLineEdit* const bytes[] = {Text2, Text3, Text4, Text5};
    // The bytes are tested one by one. An answer of 10, nothing, 3, 4 shows as 10, ---, 3, 4, in
    // decimal.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i]->setText(answer.bytes[i] ? QString::number(*answer.bytes[i]) : QStringLiteral("---"));
}

void frmRaportROM::runClick(QPushButton* button, void (frmRaportROM::*work)()) {
    // Greyed while it waits for another window's sequence; dropped when a close was asked for.
    sequences::RunUserAction(
        this, qPrintable(button->objectName()),
        [this, work] {
            // Tested when the work starts and not at the click, because a close can be asked for
            // while the click waits its turn.
            if (!closing_)
                (this->*work)();
        },
        sequences::GreyWhileWaiting(button));
}

// May run twice for one close: PutOffClose can hold it back and call it again later. closing_ must
// be false again by that second call, or the guard at the top would turn it away.
void frmRaportROM::reject() {
    // A read lets window events run while it waits: the window goes after it.
    if (reading_ || closing_)
        return;
    // The window session's refresh waits for a running sequence, so that it is not turned away;
    // a click that waits for its turn is dropped.
    if (sequences::PutOffClose(
            this, [this] { reject(); }, &closing_))
        return;
    // The base class calls the virtual done(), which saves the choice and ends the session.
    QDialog::reject();
}

void frmRaportROM::done(int result) {
    // The choice belongs to units with a logger: another unit leaves it as it was.
    if (hasLogger())
        modMain::SaveIniValue(RomFluvanSection, SerialEEKey,
                              chkFluvan->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    {
        // No other window's poll starts inside the session's refresh.
        const sequences::WindowSequence ending;
        // Runs inside its own scope, so the sequence is over before the dialog itself is finished
        // below.
        modMain::EndFormSession(true);
    }
    // Comes last: the window is hidden and its result set only after the session has ended.
    QDialog::done(result);
}
