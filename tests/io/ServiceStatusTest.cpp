// The input/output-line test: the plain rules, the simulated lines and the window through its
// named controls.
#include "io/OutputsFixture.h"

#include "SimDisplays.h"
#include "common/WindowUnderTest.h"
#include "io/IoLineTest.h"
#include "io/frmServiceStatus.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <chrono>

namespace {

using namespace iolines;

TEST(IoLineRules, LedsWithLine8Inverted) {
    struct Case {
        std::uint8_t byte7;
        std::array<bool, 8> lit;
    };
    const Case cases[] = {
        {0x80, {false, false, false, false, false, false, false, false}},
        {0x00, {false, false, false, false, false, false, false, true}},
        {0x41, {true, false, false, false, false, false, true, true}},
        {0xFF, {true, true, true, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        IoStates s;
        for (int n = 0; n < Lines; ++n)
            s.LineStates[std::size_t(n)] = (c.byte7 >> n) & 1;
        for (int n = 0; n < Lines; ++n)
            EXPECT_EQ(LedOn(s, n), c.lit[std::size_t(n)]) << int(c.byte7) << " line " << n + 1;
    }
}

// A line that is off gets 8 plus a bit for its row, 64 for row 0 (72) and 128 for row 1 (136). A
// line that is on gets 8 alone. Rows outside these two, negative ones included, give no value.
TEST(IoLineRules, TestValuesByRowAndState) {
    EXPECT_EQ(LineTestValue(0, false), 72);
    EXPECT_EQ(LineTestValue(0, true), 8);
    EXPECT_EQ(LineTestValue(1, false), 136);
    EXPECT_EQ(LineTestValue(1, true), 8);
    for (int row : {2, 7, -1})
        EXPECT_FALSE(LineTestValue(row, false)) << row;
}

// Fixture for the line-test window. fitLines() sets the simulated line states, open() loads the
// window from them, and the tests then click buttons and call Tick() themselves.
class ServiceStatus : public OutputsFixture {
protected:
    void SetUp() override {
        OutputsFixture::SetUp();
        // Counts the calls that mark the end of a session. The lambda holds this fixture's
        // address, so TearDown() has to clear the hook.
        detectionHooks().refreshMenus = [this](bool) { ++sessionsEnded; };
    }
    // The window is destroyed first, while the hook it may call is still set.
    void TearDown() override {
        window.destroy();
        detectionHooks().refreshMenus = nullptr;
        OutputsFixture::TearDown();
    }
    sim::SimModule& fitLines(std::uint8_t byte7, std::chrono::milliseconds length = std::chrono::seconds(8)) {
        // The identify answer's byte 4 holds the valve bit: a third firmware part of 0 keeps it clear.
        sim::SimModule& cpu = fitCpu(230, {14, 2, 0});
        sim::installIoLineTests(cpu, length);
        cpu.status[3] = byte7;
        return cpu;
    }
    frmServiceStatus& open() {
        window.open(new frmServiceStatus);
        bus.clearReceived();
        prompts.shown.clear();
        return *window.window;
    }
    template <typename Control> Control* control(const QString& name) const {
        return window.control<Control>(name);
    }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    // Judges the LED by the file name of its picture, so a label without a picture path counts as
    // off.
    bool ledOn(const QString& name) const {
        return control<QLabel>(name)->property("picturePath").toString().endsWith(QStringLiteral("_on.gif"));
    }
    // The frame expected for one byte written into a cell: writeByte(15, 3, 72) gives 16, 0, 15,
    // 0, 3, 72, 0, 0.
    static QByteArray writeByte(int cell, int index, int value) {
        return bytes({16, 0, cell, 0, index, value, 0, 0});
    }

    WindowUnderTest<frmServiceStatus> window;
    int sessionsEnded = 0;
};

TEST_F(ServiceStatus, LoadingShowsTheLinesAndOnlyTwoTestButtons) {
    fitLines(0x81);
    frmServiceStatus& w = open();
    EXPECT_TRUE(w.statusAnswered());
    EXPECT_TRUE(w.Timer1.isActive());
    EXPECT_EQ(w.Timer1.interval(), 1000);
    EXPECT_TRUE(ledOn(QStringLiteral("imgLed_0")));
    EXPECT_FALSE(ledOn(QStringLiteral("imgLed_1")));
    EXPECT_FALSE(ledOn(QStringLiteral("imgLed_7")));
    EXPECT_FALSE(ledOn(QStringLiteral("imgBlowBackLed")));
    // isHidden() reports a control's own hidden flag, whether or not its parent is on screen.
    for (int n = 0; n < Lines; ++n)
        EXPECT_EQ(button(QStringLiteral("Command2_%1").arg(n))->isHidden(), n >= 2) << n;
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label1_7"))->text(), "Line 8");
    EXPECT_TRUE(control<QLabel>(QStringLiteral("Label2"))->isHidden());
    EXPECT_EQ(button(QStringLiteral("Command1"))->text(), QStringLiteral("Zamknij"));
}

TEST_F(ServiceStatus, LineTestWritesByStateAndRunsEightTicks) {
    sim::SimModule& cpu = fitLines(0x02); // line 1 off, line 2 on
    frmServiceStatus& w = open();
    button(QStringLiteral("Command2_0"))->click();
    EXPECT_EQ(framesOf(16), (QList<QByteArray>{writeByte(15, 3, 72)}));
    // The simulated line 1 is on for the test.
    EXPECT_EQ(cpu.status[3] & 0x01, 0x01);
    for (const char* name : {"Command2_0", "Command2_1", "btnBlowBackTest"})
        EXPECT_FALSE(button(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(button(QStringLiteral("Command2_0"))->styleSheet(),
              QStringLiteral("background-color: rgb(255, 128, 128)"));
    EXPECT_EQ(button(QStringLiteral("Command2_0"))->text(), "Testing");
    EXPECT_FALSE(control<QLabel>(QStringLiteral("Label2"))->isHidden());
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label2"))->text(), "Test ends in 8s");
    QStringList countdown;
    // Tick() is called directly instead of waiting for the 1000 ms timer. The count goes from 8 to
    // 1 over seven ticks with the test still running, and the eighth tick ends it.
    for (int tick = 1; tick <= 7; ++tick) {
        w.Tick();
        countdown << control<QLabel>(QStringLiteral("Label2"))->text();
        EXPECT_TRUE(w.IoTestRunning) << tick;
        EXPECT_FALSE(button(QStringLiteral("Command2_1"))->isEnabled()) << tick;
        EXPECT_FALSE(button(QStringLiteral("Command2_0"))->styleSheet().isEmpty()) << tick;
    }
    EXPECT_EQ(countdown,
              (QStringList{"Test ends in 7s", "Test ends in 6s", "Test ends in 5s", "Test ends in 4s",
                           "Test ends in 3s", "Test ends in 2s", "Test ends in 1s"}));
    EXPECT_TRUE(ledOn(QStringLiteral("imgLed_0")));
    // The eighth tick must restore the buttons, the caption and the colour and hide the countdown.
    w.Tick();
    EXPECT_FALSE(w.IoTestRunning);
    EXPECT_TRUE(button(QStringLiteral("Command2_1"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("Command2_0"))->styleSheet().isEmpty());
    EXPECT_EQ(button(QStringLiteral("Command2_0"))->text(), "Test");
    EXPECT_TRUE(control<QLabel>(QStringLiteral("Label2"))->isHidden());
    // Line 2 is on: its test writes 8.
    bus.clearReceived();
    button(QStringLiteral("Command2_1"))->click();
    EXPECT_EQ(framesOf(16), (QList<QByteArray>{writeByte(15, 3, 8)}));
}

// The valve test shares the lock-out of the line tests but writes byte 0 of cell 33. Its LED is
// checked after a tick because it follows the status read from the device, not the click.
TEST_F(ServiceStatus, ValveTestWritesCell33AndItsLedFollowsTheStatus) {
    fitLines(0x00);
    frmServiceStatus& w = open();
    EXPECT_FALSE(ledOn(QStringLiteral("imgBlowBackLed")));
    button(QStringLiteral("btnBlowBackTest"))->click();
    EXPECT_EQ(framesOf(16), (QList<QByteArray>{writeByte(33, 0, 136)}));
    EXPECT_EQ(button(QStringLiteral("btnBlowBackTest"))->text(), "Testing the valve");
    EXPECT_FALSE(button(QStringLiteral("Command2_0"))->isEnabled());
    w.Tick();
    EXPECT_TRUE(ledOn(QStringLiteral("imgBlowBackLed")));
}

// Checks the simulator itself, without a window. A length of zero means a test is over by the next
// status read, not at the moment of the write.
TEST_F(ServiceStatus, SimulatedTestsEndAfterTheirLength) {
    sim::SimModule& cpu = fitLines(0x02, std::chrono::milliseconds(0));
    modRozkazy::WriteCellByte(15, 3, 72);
    EXPECT_EQ(cpu.status[3] & 0x03, 0x03); // line 1 switched on for the test, line 2 as it was
    modRozkazy::WriteCellByte(33, 0, 136);
    const auto status = iolines::ReadIoStates();
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->OutputStates[1]);
    EXPECT_EQ(cpu.status[3] & 0x03, 0x02); // as before the test
    modRozkazy::WriteCellByte(15, 3, 8);
    EXPECT_EQ(cpu.status[3] & 0x03, 0x00); // 8 alone switches both off
}

TEST_F(ServiceStatus, UnansweredStatusClosesTheWindowWithTheMessage) {
    fitLines(0x00);
    frmServiceStatus& w = open();
    // The window must outlive its own closing, because its visibility and timer are checked
    // afterwards.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // Silenced after loading, so the failure is met by a tick in an open window.
    bus.faults().silent = true;
    w.Tick();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(prompts.shown[0].title, "Connection");
    EXPECT_EQ(prompts.shown[0].text,
              "No device answers. Check the cable, the serial port and the RS485 setting.");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer1.isActive());
    // The failed read and the close it causes must together end the session once, not twice.
    EXPECT_EQ(sessionsEnded, 1);
}

TEST_F(ServiceStatus, ClosingEndsTheSession) {
    fitLines(0x00);
    open();
    // Keeps the closed window alive for the checks below.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    button(QStringLiteral("Command1"))->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Timer1.isActive());
    EXPECT_EQ(sessionsEnded, 1);
}

} // namespace
