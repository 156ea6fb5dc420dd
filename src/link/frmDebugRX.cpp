/*
 * Keeps a live text box in step with frameLog() without rebuilding it for each arrival. linesAdded
 * starts a one-shot timer, whose timeout calls showNewLines(); that compares the log's
 * linesWritten() with shown_ and inserts just the difference. showLog() rebuilds the box in full
 * after a clear, or when the new lines make up the whole log. Both bring shown_ up to date, and
 * the next batch depends on that.
 */
#include "link/frmDebugRX.h"

#include "core/Twips.h"
#include "link/FrameLog.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int HeightTwips = 5400;

QFont logFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    // Replaces the single family set above with a list, so that the system's fixed-width font
    // steps in where Courier New is not installed.
    font.setFamilies(
        {QStringLiteral("Courier New"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setPointSizeF(8.25);
    return font;
}

// The button has no parent yet; it gets one when its layout belongs to a widget.
QPushButton* button(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}
} // namespace

frmDebugRX::frmDebugRX(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmDebugRX"));
    setWindowTitle(QStringLiteral("Debug RX"));
    // Closing also deletes the window, so an accepted close runs stopLog() twice: from
    // closeEvent() and from the destructor.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* columns = new QHBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QPlainTextEdit;
        box->setObjectName(QStringLiteral("txtDebug%1").arg(i));
        box->setReadOnly(true);
        // Lines inserted into the live box must not pile up as undo steps.
        box->setUndoRedoEnabled(false);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFont(logFont());
        boxes_[i] = box;
    }

    auto* live = new QGroupBox(QStringLiteral("Serial data (last on top)"));
    auto* liveLayout = new QVBoxLayout(live);
    liveLayout->addWidget(boxes_[0]);
    auto* liveButtons = new QHBoxLayout;
    QPushButton* clearLive = button(QStringLiteral("cmdClear0"), QStringLiteral("Clear"));
    more_ = button(QStringLiteral("cmdMore"), QStringLiteral("More>>"));
    liveButtons->addWidget(clearLive);
    liveButtons->addWidget(more_);
    liveLayout->addLayout(liveButtons);
    columns->addWidget(live, 1);
    // The live box is the log itself: clearing it clears the log.
    connect(clearLive, &QPushButton::clicked, this, [] { frameLog().clear(); });
    connect(more_, &QPushButton::clicked, this, [this] { setWide(!wide_); });

    // boxes_ keeps index 0 for the live box while copyFrames_ starts with the first copy, so k = 2
    // uses boxes_[2] and copyFrames_[1].
    for (int k = 1; k <= 2; ++k) {
        auto* frame = new QGroupBox(QStringLiteral("Copy #%1").arg(k));
        frame->setObjectName(QStringLiteral("fraCopy%1").arg(k));
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(boxes_[k]);
        auto* buttons = new QHBoxLayout;
        QPushButton* clear = button(QStringLiteral("cmdClear%1").arg(k), QStringLiteral("Clear"));
        QPushButton* snapButton = button(QStringLiteral("cmdSnap%1").arg(k), QStringLiteral("Snap"));
        buttons->addWidget(clear);
        buttons->addWidget(snapButton);
        layout->addLayout(buttons);
        columns->addWidget(frame, 1);
        copyFrames_[k - 1] = frame;
        connect(clear, &QPushButton::clicked, boxes_[k], &QPlainTextEdit::clear);
        connect(snapButton, &QPushButton::clicked, this, [this, k] { snap(k); });
    }

    // Arrivals are shown in batches: a stream of them costs a few lines' work, not a core.
    batch_ = new QTimer(this);
    batch_->setSingleShot(true);
    batch_->setInterval(BatchMs);
    connect(batch_, &QTimer::timeout, this, &frmDebugRX::showNewLines);
    // A running timer is left alone. Restarting it on each arrival would put the update off for as
    // long as lines kept coming less than 50 ms apart.
    connect(&frameLog(), &FrameLog::linesAdded, this, [this] {
        if (!batch_->isActive())
            batch_->start();
    });
    connect(&frameLog(), &FrameLog::cleared, this, &frmDebugRX::showLog);
    // Switching the log on empties it; the live box follows through cleared().
    frameLog().setOn(true);
    showLog();
    // Must follow the loop above, since it uses both copy frames and the More button.
    setWide(false);
}

// Covers a window that is destroyed without a close event, for example by its parent.
frmDebugRX::~frmDebugRX() {
    stopLog();
}

void frmDebugRX::closeEvent(QCloseEvent* event) {
    stopLog();
    QWidget::closeEvent(event);
}

void frmDebugRX::stopLog() {
    // The log lives only while its window is open.
    disconnect(&frameLog(), nullptr, this, nullptr);
    // The connections are gone by now, so clearing the log below cannot call showLog() on a window
    // that is going away.
    frameLog().setOn(false);
    frameLog().clear();
}

namespace {
// Lines as the box holds them: each ended by a line feed.
QString boxText(const std::deque<QString>& lines, std::size_t count) {
    // A count beyond the log's length is cut to it. Lines "a" and "b" give "a\nb\n"; the final
    // line feed keeps inserted text apart from the older line below it.
    QString text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
        text += lines[i];
        text += u'\n';
    }
    return text;
}
} // namespace

void frmDebugRX::showLog() {
    const FrameLog& log = frameLog();
    // A waiting batch has nothing left to add once the whole log is shown.
    batch_->stop();
    boxes_[0]->setPlainText(boxText(log.lines(), log.lines().size()));
    shown_ = log.linesWritten();
}

void frmDebugRX::showNewLines() {
    const FrameLog& log = frameLog();
    batch_->stop();
    const quint64 fresh = log.linesWritten() - shown_;
    if (fresh == 0)
        return;
    // More new lines than the log keeps: nothing of the box stays.
    if (fresh >= log.lines().size())
        return showLog();
    shown_ = log.linesWritten();
    QTextDocument* document = boxes_[0]->document();
    QTextCursor top(document);
    // Groups the insertion and the cut into one document change.
    top.beginEditBlock();
    top.movePosition(QTextCursor::Start);
    top.insertText(boxText(log.lines(), std::size_t(fresh)));
    // The box holds the kept lines and the empty block after the last line feed.
    const QTextBlock firstCut = document->findBlockByNumber(FrameLog::KeptLines);
    // Block numbers start at 0. If KeptLines were 100, a full box would have 101 blocks and three
    // new lines would make 104; cutting from the start of block 100 to the end leaves 100 lines
    // and the empty block.
    if (firstCut.isValid() && document->blockCount() > FrameLog::KeptLines + 1) {
        QTextCursor tail(document);
        tail.setPosition(firstCut.position());
        tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        tail.removeSelectedText();
    }
    top.endEditBlock();
}

void frmDebugRX::setWide(bool wide) {
    wide_ = wide;
    for (QGroupBox* frame : copyFrames_)
        frame->setVisible(wide);
    more_->setText(wide ? QStringLiteral("<<Less") : QStringLiteral("More>>"));
    // A fixed size keeps the user from resizing the window, so its width follows wide_ alone.
    setFixedSize(TwipsToPixels(wide ? WideTwips : NarrowTwips), TwipsToPixels(HeightTwips));
}

void frmDebugRX::snap(int copy) {
    // Fetches lines still waiting for the timer, so that the copy does not lag behind the log.
    showNewLines();
    boxes_[copy]->setPlainText(boxes_[0]->toPlainText());
}
