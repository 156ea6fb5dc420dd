// The table of polling windows: a click made while a poll's command waits for its late answer
// runs after the poll's pass, is answered as usual, and leaves no "did not answer" box and no
// offline status bar behind; a close waits for the pass and ends the window session cleanly.
#include "app/ClickDuringPoll.h"

#include "core/Waits.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <chrono>

void ClickDuringPoll::SetUp() {
    DemoAnalyserFixture::SetUp();
    sequences::ResetForTests();
    coreState().ServiceMode = true;
    window->UpdateMenus(true);
    prompts.shown.clear();
}

void ClickDuringPoll::TearDown() {
    bus.script = nullptr;
    modulewindow::dialogRunner() = nullptr;
    sequences::ResetForTests();
    DemoAnalyserFixture::TearDown();
}

std::function<bool(const QByteArray&)> ClickDuringPoll::frameOf(int command, int cell) {
    return [command, cell](const QByteArray& f) {
        return std::uint8_t(f.at(0)) == command &&
               (cell < 0 || (std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8) == cell);
    };
}

std::function<void(QDialog&)> ClickDuringPoll::clickButton(const char* name) {
    return [name](QDialog& dialog) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    };
}

std::function<void(QDialog&)> ClickDuringPoll::closeBox() {
    return [](QDialog& dialog) { dialog.close(); };
}

TEST_P(ClickDuringPoll, TheClickWaitsForThePassAndIsAnsweredAsUsual) {
    const ClickDuringPollCase& c = GetParam();
    if (c.arrange)
        c.arrange(*this);
    const int refusedBefore = linkState().RefusedCommands;
    QPointer<QDialog> shown;
    bool clicked = false;
    bool wound = false;
    modulewindow::dialogRunner() = [&](QDialog& dialog) {
        if (shown && shown != &dialog)
            return laterDialogs ? laterDialogs(dialog) : int(QDialog::Rejected);
        shown = &dialog;
        dialog.show();
        linkState().CommandTickMs = 100; // two ticks a try: late answers still come in time
        bus.faults().lateMs = LateMs;
        bool armed = true;
        // Called as the simulated analyser hears a frame: the click is queued there and runs inside
        // the wait for that frame's answer.
        bus.script =
            [&, target = QPointer<QDialog>(&dialog)](const QByteArray& frame) -> std::optional<QByteArray> {
            if (armed && c.pollFrame(frame)) {
                armed = false;
                QTimer::singleShot(0, [&, target] {
                    clicked = true;
                    // The click is made inside the late wait; what follows it (the rest of the
                    // pass, then the click's own work) is answered at the analyser's usual pace.
                    bus.faults().lateMs = 0;
                    if (target)
                        c.click(*target);
                });
            }
            return std::nullopt;
        };
        wound = modMain::WaitUntil(
            [&] { return clicked && (!shown || !shown->isVisible() || (c.done && c.done(*this, *shown))); },
            std::chrono::seconds(30));
        bus.script = nullptr;
        bus.faults().lateMs = 0;
        if (c.judge && shown && shown->isVisible())
            c.judge(*this, shown);
        if (shown && shown->isVisible())
            shown->close();
        modMain::WaitUntil([&] { return !shown || !shown->isVisible(); }, std::chrono::seconds(30));
        return int(QDialog::Rejected);
    };
    c.open(*this);
    EXPECT_TRUE(clicked) << "the window's poll sent the frame the click waits in";
    EXPECT_TRUE(wound) << "the click's work wound up";
    if (c.judge && !c.done)
        c.judge(*this, shown);
    EXPECT_EQ(linkState().RefusedCommands, refusedBefore) << "no command was turned away";
    for (const auto& box : prompts.shown)
        EXPECT_NE(box.icon, Prompter::Icon::Error) << box.text.toStdString();
    // The window session ended, and the main window still knows the analyser.
    EXPECT_TRUE(modMain::WaitUntil([] { return linkState().Slot == 0; }, std::chrono::seconds(30)));
    EXPECT_FALSE(modMain::AnalyserSilent());
    EXPECT_EQ(window->panel(QStringLiteral("Status"))->text(), "Ready");
    EXPECT_TRUE(window->action(QStringLiteral("mnuResults"))->isEnabled());
}
