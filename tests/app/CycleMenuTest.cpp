// "Work modes" of the main window on the demo analyser a person tries: the work-cycle window with
// the live state of the demo's running cycle.
#include "app/DemoAnalyserFixture.h"

#include "common/WhenModal.h"
#include "core/Waits.h"
#include "settings/frmCycleTime.h"
#include "spinbox/SpinnerBox.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

using CycleMenu = DemoAnalyserFixture;

TEST_F(CycleMenu, OpensTheWorkCycleWindowWithTheDemosRunningCycle) {
    bool seen = false;
    // Registered before the trigger because the window runs a modal loop of its own: the clicks
    // below happen inside trigger(), which returns once Command1 has closed the window.
    WhenModal<frmCycleTime>([&](frmCycleTime& w) {
        seen = true;
        EXPECT_EQ(w.DTFull->ValueTime(), QStringLiteral("02:00:00"));
        EXPECT_TRUE(w.settings().ReadComplete);
        w.cmdOdczyt->click();
        EXPECT_TRUE(
            modMain::WaitUntil([&] { return !w.lblInfoCycle->text().isEmpty(); }, std::chrono::seconds(30)));
        EXPECT_FALSE(w.lblInfoChannelAux->text().isEmpty());
        // The same button stops the read-out; Busy has to be clear right after this click, with no
        // further wait.
        w.cmdOdczyt->click();
        EXPECT_FALSE(coreState().Busy);
        w.Command1->click();
    });
    window->action(QStringLiteral("mnuOperatingCycle"))->trigger();
    EXPECT_TRUE(seen);
    // With no prompt shown an empty string is compared, which differs from the text, so the check
    // passes.
    EXPECT_NE(prompts.shown.size() > 0 ? prompts.shown.first().text : QString(),
              QStringLiteral("Not implemented yet"));
    EXPECT_TRUE(window->findChildren<frmCycleTime*>().isEmpty()) << "the closed window is gone";
}

TEST_F(CycleMenu, DoesNothingWhileTheAnalyserDoesNotAnswer) {
    linkState().NoAnswer = true;
    // Drops the frames left from connecting in SetUp, so the check below sees only what the menu
    // action sends.
    bus.clearReceived();
    window->action(QStringLiteral("mnuOperatingCycle"))->trigger();
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(window->findChildren<frmCycleTime*>().isEmpty());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

} // namespace
