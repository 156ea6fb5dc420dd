/*
 * Builds a modal window that polls the analyser. The constructor creates the controls, makes one
 * full read through ReadBuffer and starts Timer1; the ticks then renew only the duration, the
 * minimum and the clock, while the list of averages is read again only after a clear. Calls that
 * wait for the analyser may outlast the window, so their callers hold a QPointer to it and check
 * that before touching a control. Timer1 is stopped for the length of a tick or a clear, so that
 * the reads do not overlap.
 */
#include "settings/frmBuforSmartZeroing.h"

#include "core/AppState.h"
#include "core/Fonts.h"
#include "core/Prompter.h"
#include "link/WindowSequence.h"
#include "settings/SmartZeroingBuffer.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using modMain::DictText;

namespace {

// The parent owns the new widget, so nothing here deletes it.
template <typename Widget> Widget* named(const char* name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Gives dashes when there is no reading. Only "#0" is recognised as a format; with any other
// string the value goes to FormatThousands, and the string itself is not interpreted.
QString minimumText(const QString& format) {
    const auto minimum = modSettings::ReadSmartZeroingMinimum();
    if (!minimum)
        return QStringLiteral("---");
    // Rounding -0.3 gives negative zero, which could be printed as "-0"; adding 0.0 turns it into
    // a plain 0.
    return format == u"#0" ? QString::number(std::round(*minimum) + 0.0, 'f', 0)
                           : modSettings::FormatThousands(*minimum);
}

} // namespace

frmBuforSmartZeroing::frmBuforSmartZeroing(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBuforSmartZeroing"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Frame1 = named<QGroupBox>("Frame1", this);
    Text1 = named<QPlainTextEdit>("Text1", Frame1);
    Text1->setReadOnly(true);
    Text1->setMinimumHeight(Text1->fontMetrics().lineSpacing() * 12);
    Label2 = named<QLabel>("Label2", Frame1);
    Text3 = named<QLineEdit>("Text3", Frame1);
    Text3->setReadOnly(true);
    Text3->setAlignment(Qt::AlignRight);
    Label3 = named<QLabel>("Label3", Frame1);
    Text4 = named<QLineEdit>("Text4", Frame1);
    Text4->setReadOnly(true);
    Label4 = named<QLabel>("Label4", Frame1);
    txtZegarUrzadzenia = named<QLineEdit>("txtZegarUrzadzenia", Frame1);
    txtZegarUrzadzenia->setReadOnly(true);
    Command1 = named<QPushButton>("Command1", Frame1);
    Command2 = named<QPushButton>("Command2", this);
    Timer1 = named<QTimer>("Timer1", this);
    Timer1->setInterval(250);

    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(Text1, 0, 0, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Text3, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Text4, 2, 1);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(txtZegarUrzadzenia, 3, 1);
    grid->addWidget(Command1, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] {
        sequences::RunUserAction(
            this, "clear", [this] { clear(); }, sequences::GreyWhileWaiting(this));
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Timer1, &QTimer::timeout, this, &frmBuforSmartZeroing::refresh);

    ApplyLanguage();
    // The window may go while ReadBuffer waits, even though its constructor is still running;
    // Timer1 must not be touched then.
    const QPointer<frmBuforSmartZeroing> self(this);
    ReadBuffer();
    if (self)
        Timer1->start();
}

void frmBuforSmartZeroing::ApplyLanguage() {
    modMain::UseProgramTextFont(*this);
    setWindowTitle(DictText(QStringLiteral("TxtSmB_001")));
    Frame1->setTitle(DictText(QStringLiteral("TxtSmB_002")));
    Label2->setText(DictText(QStringLiteral("TxtSmB_003")));
    Label3->setText(DictText(QStringLiteral("TxtSmB_004")));
    Label4->setText(DictText(QStringLiteral("TxtSmB_006")));
    Command1->setText(DictText(QStringLiteral("TxtSmB_005")));
    Command2->setText(DictText(QStringLiteral("Txt_Close")));
}

// Reads duration and minimum first, then the list. The list goes into a local, so that the window
// can be checked between the answer and the write to Text1.
void frmBuforSmartZeroing::ReadBuffer() {
    const QPointer<frmBuforSmartZeroing> self(this);
    if (!showDurationAndMinimum(QStringLiteral("#0")))
        return;
    const QString lines = modSettings::ReadSmartZeroingLines();
    if (self)
        Text1->setPlainText(lines);
}

// Both texts are fetched before either box is written, so one check of the window covers both
// writes.
bool frmBuforSmartZeroing::showDurationAndMinimum(const QString& minimumFormat) {
    const QPointer<frmBuforSmartZeroing> self(this);
    const QString duration = modSettings::CycleDurationText();
    const QString minimum = minimumText(minimumFormat);
    if (!self)
        return false;
    Text4->setText(duration);
    Text3->setText(minimum);
    return true;
}

void frmBuforSmartZeroing::refresh() {
    // No tick inside another sequence, nor before a click that waits for its turn.
    if (!sequences::PollMayStart())
        return;
    // A tick that waits for answers must not meet the next one.
    Timer1->stop();
    const QPointer<frmBuforSmartZeroing> self(this);
    std::optional<QTime> time;
    {
        // The sequence lives only in this block, so it has ended before the message below opens
        // and before the timer starts again. The early return may leave the timer stopped, because
        // false means that the window no longer exists.
        const sequences::WindowSequence tick;
        if (!showDurationAndMinimum(QStringLiteral("# ### ##0")))
            return;
        time = modSettings::ReadAnalyserTime();
    }
    if (!self)
        return;
    if (time) {
        txtZegarUrzadzenia->setText(time->toString(QStringLiteral("HH:mm:ss")));
    } else {
        txtZegarUrzadzenia->setText(QStringLiteral("00:00:00"));
        // The refresh waits while the message is open, so that it is shown once.
        prompter().error(DictText(QStringLiteral("TxtMsg_012")),
                         sequences::UnansweredText(DictText(QStringLiteral("TxtMsg_076"))));
        if (!self)
            return;
    }
    // The window may have been hidden while the tick waited or the message was open; starting the
    // timer then would undo the stop made in hideEvent.
    if (isVisible())
        Timer1->start();
}

// Ticks do not fetch the list of averages, so it is read again here to show the emptied buffer.
// The button stays locked and the timer stopped until that read is over.
void frmBuforSmartZeroing::clear() {
    Command1->setEnabled(false);
    Timer1->stop();
    const QPointer<frmBuforSmartZeroing> self(this);
    {
        modSettings::ClearSmartZeroingBuffer();
        if (!self)
            return;
        ReadBuffer();
        if (!self)
            return;
    }
    Timer1->start();
    Command1->setEnabled(true);
}

// The callback enters reject again, so a close that was put off passes the same test when it is
// carried out.
void frmBuforSmartZeroing::reject() {
    // Closing waits for a running refresh or clear.
    if (!sequences::PutOffClose(this, [this] { reject(); }))
        QDialog::reject();
}

void frmBuforSmartZeroing::hideEvent(QHideEvent* event) {
    Timer1->stop();
    QDialog::hideEvent(event);
}
