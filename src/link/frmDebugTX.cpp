/*
 * Sends eight typed bytes as one frame and shows the answer byte by byte and as whole numbers.
 * Opening the window reopens the serial port with settings for raw frames. SendRawFrame() then
 * checks the boxes, raises the program-wide Busy flag, waits for the answer in linkState() and
 * passes it to RawFrame::ReadingsOf. SEND is enabled only while both Busy and this window's own
 * sending_ are clear. The window can be closed during the wait, so the code after it must not
 * touch members before checking that the window still exists.
 */
#include "link/frmDebugTX.h"

#include "link/DetectionHooks.h"

#include "core/CoreState.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/CommandLayer.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/RawFrame.h"
#include "link/Transport.h"
#include "link/WindowSession.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {
// Listed in frame order: the index picks the label, the text box and the byte of the frame alike.
const char* const ByteLabels[8] = {"b0 (order#):",   "b1 (address):",  "b2 (CPA LSB):", "b3 (CPA MSB1):",
                                   "b4 (CPA MSB2):", "b5 (CPA MSB3):", "b6:",           "b7:"};

QLabel* field(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // Holds the cell open while it is still empty, before the first answer.
    label->setMinimumWidth(28);
    return label;
}

// A free function, so that SendRawFrame() can still call it after the window has been deleted.
void refreshMenusWithoutReRead() {
    callHook(detectionHooks().refreshMenus, false);
}
} // namespace

frmDebugTX::frmDebugTX(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmDebugTX"));
    setWindowTitle(QStringLiteral("Debug"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* frame = new QGroupBox(QStringLiteral("CPA (debug)"));
    auto* frameGrid = new QGridLayout(frame);
    for (int i = 0; i < 8; ++i) {
        bytes_[i] = new QLineEdit;
        bytes_[i]->setObjectName(QStringLiteral("txtByte%1").arg(i));
        frameGrid->addWidget(new QLabel(QString::fromLatin1(ByteLabels[i])), i, 0);
        frameGrid->addWidget(bytes_[i], i, 1);
    }
    dword_ = new QLineEdit;
    dword_->setObjectName(QStringLiteral("Text1"));
    frameGrid->addWidget(new QLabel(QStringLiteral("CPA dword (b5-b4-b3-b2):")), 8, 0);
    frameGrid->addWidget(dword_, 8, 1);
    rts_ = new QCheckBox(QStringLiteral("RTS"));
    rts_->setObjectName(QStringLiteral("chkRTS"));
    send_ = new QPushButton(QStringLiteral("SEND"));
    send_->setObjectName(QStringLiteral("cmdSend"));
    frameGrid->addWidget(rts_, 9, 0);
    frameGrid->addWidget(send_, 9, 1);

    auto* received = new QGroupBox(QStringLiteral("RECEIVED"));
    auto* grid = new QGridLayout(received);
    grid->addWidget(new QLabel(QStringLiteral("byte #: ")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("HEX bytes: ")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("DEC bytes:")), 2, 0);
    for (int i = 0; i < 8; ++i) {
        auto* head = new QLabel(QString::number(i));
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, i + 1);
        hex_[i] = field(QStringLiteral("lblHex%1").arg(i));
        dec_[i] = field(QStringLiteral("lblDec%1").arg(i));
        grid->addWidget(hex_[i], 1, i + 1);
        grid->addWidget(dec_[i], 2, i + 1);
    }
    dwordResult_ = field(QStringLiteral("lblDword"));
    int24Result_ = field(QStringLiteral("lblInt24"));
    int16Result_ = field(QStringLiteral("lblInt16"));
    const std::array<std::pair<const char*, QLabel*>, 3> numbers{
        {{"dword:", dwordResult_}, {"int24:", int24Result_}, {"int16:", int16Result_}}};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(QString::fromLatin1(numbers[row].first)), 3 + row, 0);
        // Three grid rows are taken by the byte numbers, hex and decimal values, so the dword
        // lands in row 3 and the int16 in row 5. Each result spans four byte columns.
        grid->addWidget(numbers[row].second, 3 + row, 1, 1, 4);
    }

    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(received);
    layout->addWidget(close, 0, Qt::AlignRight);
    // The window takes its size from the layout and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(send_, &QPushButton::clicked, this, &frmDebugTX::SendRawFrame);
    // clicked, unlike toggled, is not emitted by setChecked(). The tick set further down therefore
    // does not reopen the port and raise a message box during construction.
    connect(rts_, &QCheckBox::clicked, this, &frmDebugTX::onRtsReleased);
    connect(dword_, &QLineEdit::textChanged, this, &frmDebugTX::fillFromDword);
    // Other windows raise Busy without telling anyone; SEND follows it.
    auto* busyWatch = new QTimer(this);
    connect(busyWatch, &QTimer::timeout, this, &frmDebugTX::showEnabledState);
    // The button can trail Busy by up to 250 ms, which is why SendRawFrame() tests the flag again.
    busyWatch->start(250);

    const std::array<int, 8> initial{4, modMain::ComputeDeviceAddress(), 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        bytes_[i]->setText(QString::number(initial[i]));
    // Must come before the port is opened, because NastawaPortuCOM() takes the RTS state from this
    // box.
    rts_->setChecked(true);
    NastawaPortuCOM();
    showEnabledState();
}

void frmDebugTX::closeEvent(QCloseEvent* event) {
    // A window may receive more than one close event; the exchange lets only the first end the
    // session.
    if (!std::exchange(sessionEnded_, true))
        modMain::EndFormSession(true);
    QWidget::closeEvent(event);
}

void frmDebugTX::showEnabledState() {
    send_->setEnabled(!coreState().Busy && !sending_);
}

void frmDebugTX::NastawaPortuCOM() {
    LinkState& s = linkState();
    // Written to the shared link state, so the setting outlasts this window until other code
    // replaces it.
    s.ComSettings = QStringLiteral("115200,N,8,1");
    linkIo().line().close();
    // RTS is handed over between closing and reopening, so the line state is set before the port
    // is opened again.
    linkIo().line().setRts(rts_->isChecked());
    modMain::OpenSerialPort(true);
    RedrawStatusBar();
}

void frmDebugTX::onRtsReleased() {
    NastawaPortuCOM();
    prompter().message(Prompter::Icon::None, modMain::DefaultTitle(),
                       QStringLiteral("COM: ") + linkState().ComSettings + QStringLiteral("\r\nRTS: ") +
                           (rts_->isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF")),
                       Prompter::Buttons::Ok);
}

void frmDebugTX::fillFromDword(const QString& text) {
    // The first part goes to b2, the least significant byte. By the labels, 66051 = 1*65536 +
    // 2*256 + 3 belongs in b2 to b5 as 3, 2, 1, 0. Each edit of the dword overwrites those four
    // boxes, while editing them does not change the dword.
    const std::array<QString, 4> parts = RawFrame::SplitDword(text);
    for (int i = 0; i < 4; ++i)
        bytes_[2 + i]->setText(parts[i]);
}

void frmDebugTX::SendRawFrame() {
    // sending_ also stops a second call that arrives while this window still waits for its answer.
    if (coreState().Busy || sending_)
        return;
    std::array<std::uint8_t, 8> frame{};
    // All eight boxes are checked before any state changes. The first bad one ends the call with
    // nothing sent, and its text is selected for retyping.
    for (int i = 0; i < 8; ++i) {
        const RawFrame::ByteCheck check = RawFrame::CheckByteText(bytes_[i]->text(), &frame[i]);
        if (check == RawFrame::ByteCheck::Ok)
            continue;
        prompter().warning(modMain::DefaultTitle(),
                           check == RawFrame::ByteCheck::NotANumber
                               ? QStringLiteral("Entered value is not a valid number")
                               : QStringLiteral("Entered value must be an integer "
                                                "between 0 and 255"));
        bytes_[i]->setFocus();
        bytes_[i]->selectAll();
        return;
    }

    // Both flags go up before the refresh, so that the menus and SEND already reflect them during
    // the wait.
    coreState().Busy = true;
    sending_ = true;
    refreshMenusWithoutReRead();
    showEnabledState();
    QPointer<frmDebugTX> self(this);
    // The address (b1) is passed before the order number (b0), so the first two arguments are
    // swapped against the frame order.
    modRozkazy::SendCommand(frame[1], frame[0], frame[2], frame[3], frame[4], frame[5], frame[6], frame[7],
                            true, 3, 0, modRozkazy::AnalyserFrameLength, false, true);
    // Busy belongs to the whole program and has to come down even when this window is gone, so
    // this stands before the check of self and uses no member.
    coreState().Busy = false;
    refreshMenusWithoutReRead();
    // The window may have been closed while the answer was awaited.
    if (!self)
        return;
    sending_ = false;
    const LinkState& s = linkState();
    // Without an answer nullopt is passed, so that bytes in s.Answer are not presented as a reply
    // to this frame.
    const RawFrame::Readings r = RawFrame::ReadingsOf(
        s.NoAnswer ? std::nullopt : std::optional<std::array<std::uint8_t, 8>>(s.Answer));
    for (int i = 0; i < 8; ++i) {
        hex_[i]->setText(r.hex[i]);
        dec_[i]->setText(r.dec[i]);
    }
    dwordResult_->setText(r.dword);
    int24Result_->setText(r.int24);
    int16Result_->setText(r.int16);
    // Enables SEND at once instead of at the next timer tick.
    showEnabledState();
}
