/*
 * Polls the input/output states once a second, draws them as LEDs and runs timed tests of single
 * outputs. A timer calls Tick, which reads the states into states_ and redraws. A test button goes
 * through requestTest, which starts the test at once or after a running sequence; the test stops
 * the timer, sends its command and restarts the timer with the count at 0. The ticks then count
 * the test down and end it. Reads and commands may let events run, so the window can vanish during
 * them, and a QPointer is tested before members are used again.
 */
#include "io/frmServiceStatus.h"

#include "core/AppState.h"
#include "core/Prompter.h"
#include "io/WindowSupport.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using modulewindow::Text;
using namespace iolines;

namespace {

// IoTestSeconds counts ticks and is shown as seconds, so the countdown is right only while a tick
// lasts one second.
constexpr int TickMs = 1000;
const char* const TestedStyle = "background-color: rgb(255, 128, 128)";

// Stands in for a missing LED picture, so the window still shows the states.
QPixmap drawnLed(bool on) {
    QPixmap led(16, 16);
    led.fill(Qt::transparent);
    QPainter p(&led);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::darkGray);
    p.setBrush(on ? QColor(0, 220, 0) : QColor(40, 70, 40));
    p.drawEllipse(1, 1, 14, 14);
    return led;
}

QString secondsText(const char* key, int seconds) {
    return Text(key) + u' ' + QString::number(seconds) + u's';
}

} // namespace

// The first read comes before the timer starts, so the LEDs have a state when the window appears.
// If it gets no answer, the window still opens with the default states, and a later tick that is
// not answered either reports it and closes.
frmServiceStatus::frmServiceStatus(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmServiceStatus"));
    buildWindow();
    IoTestRunning = false;
    ApplyLanguage();
    const QPointer<frmServiceStatus> self(this);
    ReadIoStates();
    if (!self)
        return;
    DrawLeds();
    Timer1.setInterval(TickMs);
    connect(&Timer1, &QTimer::timeout, this, &frmServiceStatus::Tick);
    Timer1.start();
}

void frmServiceStatus::buildWindow() {
    Frame1 = modulewindow::Group("Frame1", "PCF8574B", this);
    auto* grid = new QGridLayout(Frame1);
    for (int n = 0; n < Lines; ++n) {
        const auto i = std::size_t(n);
        Command2[i] =
            modulewindow::Button(modulewindow::ElementName("Command2", n), QStringLiteral("Test"), Frame1);
        imgLed[i] = iowindow::Element<QLabel>("imgLed", n, Frame1);
        Label1[i] = modulewindow::Label(modulewindow::ElementName("Label1", n), QString(), Frame1);
        grid->addWidget(Command2[i], n, 0);
        grid->addWidget(imgLed[i], n, 1);
        grid->addWidget(Label1[i], n, 2);
        // The line number is captured by value, because the loop variable is gone when the button
        // is clicked.
        connect(Command2[i], &QPushButton::clicked, this,
                [this, n] { requestTest("line", [this, n] { TestLine(n); }); });
    }
    btnBlowBackTest = modulewindow::Button(QStringLiteral("btnBlowBackTest"), QString(), this);
    imgBlowBackLed = modulewindow::Named<QLabel>("imgBlowBackLed", this);
    Label2 = modulewindow::Named<QLabel>("Label2", this);
    Command1 = modulewindow::Button(QStringLiteral("Command1"), QStringLiteral("Zamknij"), this);
    connect(btnBlowBackTest, &QPushButton::clicked, this,
            [this] { requestTest("valve", [this] { TestValve(); }); });
    connect(Command1, &QPushButton::clicked, this, &frmServiceStatus::close);
    auto* valve = new QHBoxLayout;
    valve->addWidget(btnBlowBackTest);
    valve->addWidget(imgBlowBackLed);
    valve->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label2, 1);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(valve);
    layout->addLayout(buttons);
}

// The captions are matched by object name, so the names given in buildWindow must stay the same as
// here. Each line gets a button caption, but only the first two test buttons are shown.
void frmServiceStatus::ApplyLanguage() {
    using namespace modulewindow;
    std::vector<Caption> captions{{objectName(), {Key("frmServStat_001")}},
                                  {QStringLiteral("Frame1"), {Key("frmServStat_002")}},
                                  {QStringLiteral("btnBlowBackTest"), {Key("frmServStat_013")}}};
    static const char* const lineKeys[Lines] = {"frmServStat_003", "frmServStat_004", "frmServStat_005",
                                                "frmServStat_006", "frmServStat_007", "frmServStat_008",
                                                "frmServStat_009", "frmServStat_010"};
    for (int n = 0; n < Lines; ++n) {
        captions.push_back({ElementName("Command2", n), {Key("frmServStat_011")}});
        captions.push_back({ElementName("Label1", n), {Key(lineKeys[n])}});
    }
    ApplyCaptions(*this, captions);
    Label2->setText(Text("frmServStat_011") + QStringLiteral(": ") + QString::number(TestSeconds) + u's');
    for (int n = 0; n < Lines; ++n)
        Command2[std::size_t(n)]->setVisible(n < 2);
}

// A failed read clears answered_ and keeps the last known states. The namespace must be named in
// the call: the plain name would find this method first and recurse without end.
void frmServiceStatus::ReadIoStates() {
    const auto read = iolines::ReadIoStates();
    answered_ = read.has_value();
    if (read)
        states_ = *read;
}

void frmServiceStatus::showLed(QLabel* led, bool on) {
    // The pixmap is null when the picture is missing or cannot be loaded; the drawn LED then takes
    // its place.
    const QString path = LedPicturePath(modMain::ProgramFolder(), on);
    QPixmap picture(path);
    led->setPixmap(picture.isNull() ? drawnLed(on) : picture);
    led->setProperty("picturePath", path);
}

// Brings the LEDs and buttons in line with states_ and IoTestRunning. While a test runs, the
// colour and text that startTest gave the pressed button are kept; the first call after the test
// resets them.
void frmServiceStatus::DrawLeds() {
    for (int n = 0; n < Lines; ++n)
        showLed(imgLed[std::size_t(n)], LedOn(states_, n));
    for (QPushButton* button : Command2) {
        button->setEnabled(!IoTestRunning);
        if (!IoTestRunning) {
            button->setStyleSheet(QString());
            button->setText(Text("frmServStat_011"));
        }
    }
    Label2->setVisible(IoTestRunning);
    btnBlowBackTest->setEnabled(!IoTestRunning);
    if (!IoTestRunning) {
        btnBlowBackTest->setStyleSheet(QString());
        btnBlowBackTest->setText(Text("frmServStat_013"));
    }
    showLed(imgBlowBackLed, ValveLedOn(states_));
}

void frmServiceStatus::Tick() {
    // The status command lets events run while it waits: a tick that comes meanwhile is dropped,
    // and none starts inside another sequence or before a test click that waits for its turn.
    if (ticking_ || !sequences::PollMayStart())
        return;
    // With TestSeconds at 8, startTest shows 8, the first tick shows 7 and the eighth reaches 0;
    // the check below then sees 8 > 7 and ends the test. A dropped tick is not counted, so the
    // test may show for longer.
    if (IoTestRunning) {
        ++IoTestSeconds;
        Label2->setText(secondsText("frmServStat_012", TestSeconds - IoTestSeconds));
    }
    const QPointer<frmServiceStatus> self(this);
    ticking_ = true;
    {
        const sequences::WindowSequence tick;
        ReadIoStates();
    }
    if (!self)
        return;
    ticking_ = false;
    if (!answered_) {
        // Stopped before the message, whose event loop would otherwise let further ticks run and
        // stack up more messages.
        Timer1.stop();
        prompter().message(Prompter::Icon::Information, Text("TxtMsg_018"), Text("TxtMsg_078"),
                           Prompter::Buttons::Ok);
        if (self)
            close();
        return;
    }
    if (IoTestSeconds > TestSeconds - 1)
        IoTestRunning = false;
    DrawLeds();
}

// The timer stops first, because IoTestSeconds still holds the count of the previous test and a
// tick could end the new one at once. IoTestRunning must be set before DrawLeds, which would
// otherwise wipe the colour and caption just given to the button.
void frmServiceStatus::startTest(QPushButton* pressed, const char* captionKey) {
    Timer1.stop();
    pressed->setStyleSheet(QString::fromLatin1(TestedStyle));
    pressed->setText(Text(captionKey));
    IoTestRunning = true;
    Label2->setText(secondsText("frmServStat_012", TestSeconds));
    DrawLeds();
}

void frmServiceStatus::requestTest(const char* tag, std::function<void()> test) {
    // A test waits for a running status tick, so that its command reaches the analyser; the
    // test buttons are greyed meanwhile.
    sequences::RunUserAction(this, tag, std::move(test), [this](bool waiting) {
        if (!waiting)
            return;
        for (QPushButton* button : Command2)
            button->setEnabled(false);
        btnBlowBackTest->setEnabled(false);
    });
}

// Passes on the line's state as last read. The count is reset and the timer restarted only after
// the command has returned, so the time spent sending is not taken from the countdown.
void frmServiceStatus::TestLine(int n) {
    startTest(Command2[std::size_t(n)], "frmServStat_011a");
    const QPointer<frmServiceStatus> self(this);
    {
        const sequences::WindowSequence test;
        StartLineTest(n, states_.LineStates[std::size_t(n)]);
    }
    if (!self)
        return;
    IoTestSeconds = 0;
    Timer1.start();
}

void frmServiceStatus::TestValve() {
    startTest(btnBlowBackTest, "frmServStat_013a");
    const QPointer<frmServiceStatus> self(this);
    {
        const sequences::WindowSequence test;
        StartValveTest();
    }
    if (!self)
        return;
    IoTestSeconds = 0;
    Timer1.start();
}

void frmServiceStatus::closeEvent(QCloseEvent* event) {
    // The window session ends after a running tick, so that its refresh is not turned away.
    if (sequences::DeferClose(*this, event))
        return;
    // No tick may start a new read once the session is ended below.
    Timer1.stop();
    modMain::EndFormSession(true);
    event->accept();
}

// Escape would otherwise just hide the dialog, leaving the timer running and the session open.
void frmServiceStatus::reject() {
    close();
}

void frmServiceStatus::Open(QWidget* parent) {
    frmServiceStatus window(parent);
    modulewindow::RunDialog(window);
}
