// A main-window command clicked beside a modeless window whose poll waits for the analyser: it
// runs after the poll's pass, and nothing is turned away.
#include "app/DemoAnalyserFixture.h"

#include "core/Waits.h"
#include "io/frmDisplays.h"
#include "link/WindowSequence.h"
#include "link/frmDebugRX.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace {

class MenuDuringPoll : public DemoAnalyserFixture {
protected:
    void SetUp() override {
        DemoAnalyserFixture::SetUp();
        sequences::ResetForTests();
        coreState().ServiceMode = true;
        window->UpdateMenus(true);
    }
    void TearDown() override {
        bus.script = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window.get())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sequences::ResetForTests();
        DemoAnalyserFixture::TearDown();
    }
};

TEST_F(MenuDuringPoll, RestartingTheTransmissionWaitsForTheDisplaysPass) {
    // Beside the frame log, device windows open modeless and the main window stays usable.
    window->action(QStringLiteral("mnuRX"))->trigger();
    ASSERT_NE(window->findChild<frmDebugRX*>(), nullptr);
    window->action(QStringLiteral("mnuDisplays"))->trigger();
    QPointer<frmDisplays> displays;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmDisplays*>(w))
            displays = d;
    ASSERT_FALSE(displays.isNull());
    ASSERT_TRUE(displays->isVisible());

    linkState().CommandTickMs = 100;
    bus.faults().lateMs = 120;
    const int refusedBefore = linkState().RefusedCommands;
    bus.clearReceived();
    bool clicked = false;
    bool passRanWhenClicked = false;
    bool armed = true;
    bus.script = [&](const QByteArray& frame) -> std::optional<QByteArray> {
        if (armed && std::uint8_t(frame.at(0)) == 11) {
            armed = false;
            QTimer::singleShot(0, [&] {
                clicked = true;
                passRanWhenClicked = sequences::SequenceRunning();
                // Clicked inside the late wait; the rest of the pass and the restart are answered
                // at the analyser's usual pace.
                bus.faults().lateMs = 0;
                window->action(QStringLiteral("mnuReconnect"))->trigger();
            });
        }
        return std::nullopt;
    };
    displays->ShowDisplayValues();
    ASSERT_TRUE(modMain::WaitUntil([&] { return clicked; }, std::chrono::seconds(30)));
    EXPECT_TRUE(passRanWhenClicked);
    // The restart runs once the pass is over: its first frame asks the main unit who it is.
    ASSERT_TRUE(modMain::WaitUntil([&] { return !framesOf(9).isEmpty() && sequences::PollMayStart(); },
                                   std::chrono::seconds(30)));
    bus.script = nullptr;
    bus.faults().lateMs = 0;
    EXPECT_EQ(linkState().RefusedCommands, refusedBefore);
    EXPECT_FALSE(modMain::AnalyserSilent());
    EXPECT_EQ(window->panel(QStringLiteral("Status"))->text(), "Ready");
    for (const auto& box : prompts.shown)
        EXPECT_NE(box.icon, Prompter::Icon::Error) << box.text.toStdString();
}

} // namespace
