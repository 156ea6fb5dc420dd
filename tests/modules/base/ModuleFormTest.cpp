// The base of the module windows: the live reading's rules for Busy and for a missing answer,
// no pass entered twice, the close rules with a pass or a job under way, and the captions.
#include "modules/base/ModuleFixture.h"

#include "core/Waits.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleForm.h"
#include "modules/base/WindowCaptions.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

using namespace std::chrono_literals;

// A window with three channels read live, one button that writes, a stop and a close button.
class StandIn final : public ModuleForm {
public:
    // The object names are what Esc goes by: the base finds the buttons through the names in
    // escape. The default names the stop button for a running reading and the close button for a
    // stopped one.
    explicit StandIn(const Rules& rules, const EscapeButtons& escape = {"cmdStop", "cmdClose"})
        : ModuleForm(QStringLiteral("frmStandIn"), rules, nullptr) {
        write = new QPushButton(this);
        write->setObjectName(QStringLiteral("cmdWrite"));
        stop = new QPushButton(this);
        stop->setObjectName(QStringLiteral("cmdStop"));
        setStopButton(stop);
        closeButton = new QPushButton(this);
        closeButton->setObjectName(QStringLiteral("cmdClose"));
        connect(closeButton, &QPushButton::clicked, this, &StandIn::close);
        setEscapeButtons(escape);
    }

    // Reads the three channels in turn and asks passGoesOn before each, so a stop or close that
    // comes during a wait ends the pass at the next channel, not in the middle of one. duringPass
    // runs before the first frame, which lets a test schedule an event that lands in the first
    // wait. inPass counts the passes under way, and mostAtOnce keeps its highest value.
    Pass readLivePass() override {
        ++inPass;
        mostAtOnce = std::max(mostAtOnce, inPass);
        if (duringPass)
            duringPass();
        Pass pass = Pass::Complete;
        for (int ch = 0; ch < 3 && pass == Pass::Complete; ++ch) {
            if (!passGoesOn())
                pass = Pass::Stopped;
            else if (!channelblock::device::readLive(ch))
                pass = Pass::Unanswered;
        }
        --inPass;
        return pass;
    }
    void updateControls() override { write->setEnabled(canWrite(true)); }
    void runJob(const std::function<void()>& work) {
        // The job lasts as long as this object, so it ends when the function returns, after work
        // has run.
        Job job(*this);
        work();
    }

    QPushButton* write;
    QPushButton* stop;
    QPushButton* closeButton;
    std::function<void()> duringPass;
    int inPass = 0;
    int mostAtOnce = 0;
};

class ModuleFormBase : public ModuleFixture {
protected:
    void SetUp() override {
        // The base set-up resets the detection hooks, so the counting hook can only be set after
        // it.
        ModuleFixture::SetUp();
        // The window session's end refreshes the status bar: count it, with the frames sent by then.
        detectionHooks().refreshStatusBar = [this](bool) {
            ++sessionEnds;
            framesAtSessionEnd = int(frames().size());
        };
    }

    static ModuleForm::Rules rules(ModuleForm::BusyScope busy, ModuleForm::MissingAnswer missing,
                                   ModuleForm::CloseRule close) {
        return {1, 5, busy, missing, close};
    }

    // Runs the event loop until the window has run n passes and none runs.
    static void passes(StandIn& w, int n) {
        EXPECT_TRUE(modMain::WaitUntil([&] { return w.passesRun() >= n && !w.jobRunning(); }, 5s));
    }

    int sessionEnds = 0;
    int framesAtSessionEnd = -1;
};

using BusyScope = ModuleForm::BusyScope;
using MissingAnswer = ModuleForm::MissingAnswer;
using CloseRule = ModuleForm::CloseRule;

// Between two passes Busy tells the two scopes apart: it stays set for a whole reading, but is
// free when it goes by pass. The write button is disabled in both, since it waits for the reading
// to stop, not for Busy. As many frames of command 1 as of command 2 means that no channel was
// left half read.
TEST_F(ModuleFormBase, BusyFollowsTheReadingOrEachPassAndTheWritingButtonWaitsForTheStop) {
    for (BusyScope scope : {BusyScope::WholeReading, BusyScope::PerPass}) {
        StandIn w(rules(scope, MissingAnswer::NextTick, CloseRule::StopAndAwait));
        w.show();
        w.setReading(true);
        EXPECT_TRUE(moduleState().CyclicReading);
        passes(w, 2);
        EXPECT_EQ(coreState().Busy, scope == BusyScope::WholeReading);
        EXPECT_FALSE(w.write->isEnabled());
        w.stop->click();
        EXPECT_FALSE(w.reading());
        EXPECT_FALSE(coreState().Busy);
        EXPECT_TRUE(w.write->isEnabled());
        EXPECT_EQ(framesOf(1).size(), framesOf(2).size());
    }
}

TEST_F(ModuleFormBase, AStopWhileAPassWaitsRefreshesTheMenusAfterThePassAndFreesTheWritingButton) {
    for (BusyScope scope : {BusyScope::WholeReading, BusyScope::PerPass}) {
        bus.faults().lateMs = 15;
        StandIn w(rules(scope, MissingAnswer::NextTick, CloseRule::StopAndAwait));
        w.show();
        int refreshesInsidePass = 0;
        menuRefreshes = 0;
        // This replaces the fixture's counter. inPass is 1 during a pass, so a refresh that came
        // inside its wait would make the sum greater than 0.
        detectionHooks().refreshMenus = [&](bool) {
            ++menuRefreshes;
            refreshesInsidePass += w.inPass;
        };
        bool scheduled = false;
        w.duringPass = [&] {
            // The shot can't fire before the event loop runs again, which happens in the wait for
            // the first answer; exchange makes sure that only the first pass schedules it.
            if (!std::exchange(scheduled, true))
                QTimer::singleShot(0, &w, [&] { w.stop->click(); });
        };
        w.setReading(true);
        // Taken after the start, so that refreshes made by starting the reading are left out.
        const int refreshesAtStart = menuRefreshes;
        EXPECT_TRUE(modMain::WaitUntil([&] { return scheduled && !w.reading() && !w.jobRunning(); }, 5s));
        modMain::WaitMs(20); // a tick that came meanwhile has had its chance
        EXPECT_EQ(w.passesRun(), 1);
        EXPECT_EQ(menuRefreshes, refreshesAtStart + 1) << "the stop's refresh came";
        EXPECT_EQ(refreshesInsidePass, 0) << "not inside the pass's wait";
        EXPECT_FALSE(coreState().Busy);
        EXPECT_TRUE(w.write->isEnabled()) << "the writing button is free once the pass has ended";
        EXPECT_TRUE(w.stop->isEnabled());
        bus.faults().lateMs = 0;
    }
}

TEST_F(ModuleFormBase, AMissingAnswerStopsTheReadingOrWaitsForTheNextTick) {
    for (MissingAnswer rule : {MissingAnswer::StopReading, MissingAnswer::NextTick}) {
        bus.clearReceived();
        // The count starts anew for each rule: frames 1 and 2 are the signal and result of channel
        // 0, and frame 3, the signal of channel 1, gets no answer.
        bus.module(0).framesHeard = 0;
        bus.module(0).silentAfterFrames = 2; // channel 0 answers, channel 1 does not
        StandIn w(rules(BusyScope::WholeReading, rule, CloseRule::StopAndAwait));
        w.setReading(true);
        passes(w, 1);
        EXPECT_EQ(w.reading(), rule == MissingAnswer::NextTick);
        EXPECT_EQ(coreState().Busy, rule == MissingAnswer::NextTick);
        // The pass ended at the unanswered command: channel 1's result was never asked.
        EXPECT_EQ(framesOf(2).size(), 1);
        w.setReading(false);
    }
}

// Late answers stretch a pass over several ticks, and those ticks are handled while it waits, so
// mostAtOnce would reach 2 if a tick could start another pass. Three passes of three channels make
// the 9 frames of command 1.
TEST_F(ModuleFormBase, APassLongerThanTheIntervalIsNeverEnteredTwice) {
    bus.faults().lateMs = 15;
    StandIn w(rules(BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::StopAndAwait));
    w.setReading(true);
    passes(w, 3);
    w.setReading(false);
    EXPECT_EQ(w.mostAtOnce, 1);
    EXPECT_EQ(framesOf(1).size(), 9);
}

TEST_F(ModuleFormBase, ClosingWhileReadingIsRefusedOrWaitsForTheRunningPass) {
    {
        StandIn w(rules(BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::RefuseWhileReading));
        w.show();
        w.setReading(true);
        passes(w, 1);
        w.close();
        // The event is sent straight to the window, so the test doesn't depend on which window has
        // the focus.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(sessionEnds, 0);
        // Esc stops the reading first; the next closes.
        QApplication::sendEvent(&w, &esc);
        EXPECT_FALSE(w.reading());
        EXPECT_TRUE(w.isVisible());
        QApplication::sendEvent(&w, &esc);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(sessionEnds, 1);
    }
    sessionEnds = 0;
    bus.clearReceived();
    bus.faults().lateMs = 15;
    StandIn w(rules(BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::StopAndAwait));
    w.show();
    bool openInsidePass = false;
    int framesWhenClosed = -1;
    // The close comes while the pass waits for its first answer.
    bool scheduled = false;
    // With 15 ms to each answer, the close comes after frame 1 went out and before its answer is
    // there. Channel 0 still gets its result with frame 2; then passGoesOn says no before channel
    // 1, and the session ends at 2 frames.
    w.duringPass = [&] {
        if (std::exchange(scheduled, true))
            return;
        QTimer::singleShot(0, &w, [&] {
            framesWhenClosed = int(frames().size());
            w.close();
            // Noted right after close returns: the window has to be still open and its session not
            // yet ended.
            openInsidePass = w.isVisible() && sessionEnds == 0;
        });
    };
    w.setReading(true);
    EXPECT_TRUE(modMain::WaitUntil([&] { return !w.isVisible(); }, 5s));
    EXPECT_TRUE(openInsidePass);
    EXPECT_EQ(sessionEnds, 1);
    // The pass ended after channel 0, whose result it still read; the session ended after that.
    EXPECT_EQ(framesWhenClosed, 1);
    EXPECT_EQ(framesAtSessionEnd, 2);
    EXPECT_EQ(frames().size(), 2);
    EXPECT_FALSE(moduleState().CyclicReading);
    EXPECT_FALSE(coreState().Busy);
}

// Each row gives the state before one Esc and what has to hold after it. The rows without a button
// also show that Esc doesn't close the window by itself, as it would a plain dialog.
TEST_F(ModuleFormBase, EscPressesOnlyTheButtonTheWindowNamesForTheMomentAndOnlyWhenItIsEnabled) {
    using Escape = ModuleForm::EscapeButtons;
    const struct Case {
        const char* what;
        Escape escape;
        bool reading;
        bool closeEnabled;
        bool readingAfter;
        bool openAfter;
    } cases[] = {
        {"stop, then close: reading", {"cmdStop", "cmdClose"}, true, true, false, true},
        {"stop, then close: stopped", {"cmdStop", "cmdClose"}, false, true, false, false},
        {"a greyed close button", {"cmdStop", "cmdClose"}, false, false, false, true},
        {"stop only: reading", {"cmdStop", nullptr}, true, true, false, true},
        {"stop only: stopped", {"cmdStop", nullptr}, false, true, false, true},
        {"no button: reading", {}, true, true, true, true},
        {"no button: stopped", {}, false, true, false, true},
        {"a name the window lacks", {"cmdNone", "cmdNone"}, false, true, false, true},
    };
    for (const Case& c : cases) {
        StandIn w(rules(BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::StopAndAwait), c.escape);
        // A dialog the window opened has a close button of the same name; it is not the window's.
        QDialog child(&w);
        auto* childClose = new QPushButton(&child);
        childClose->setObjectName(QStringLiteral("cmdClose"));
        bool childClicked = false;
        QObject::connect(childClose, &QPushButton::clicked, [&] { childClicked = true; });
        w.closeButton->setEnabled(c.closeEnabled);
        w.show();
        // Set after the close button's state and after show, so the Esc below meets the row's full
        // state.
        w.setReading(c.reading);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &esc);
        EXPECT_EQ(w.reading(), c.readingAfter) << c.what;
        EXPECT_EQ(w.isVisible(), c.openAfter) << c.what;
        EXPECT_FALSE(childClicked) << c.what;
        // One row leaves the reading on, so it is stopped here before the window goes.
        w.setReading(false);
    }
}

// No reading runs here, so the close can only be held back by the job, not by the rule that
// refuses it while reading. The close isn't lost: it is carried out from the event loop after the
// job has ended.
TEST_F(ModuleFormBase, AJobKeepsBusyAndPutsOffACloseUntilItEnds) {
    StandIn w(rules(BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::RefuseWhileReading));
    w.show();
    // Called by hand because the button's state is only set there.
    w.updateControls();
    EXPECT_TRUE(w.write->isEnabled());
    // Both start with the opposite of what is expected, so a job whose work never ran would fail
    // the checks.
    bool busyInside = false, enabledInside = true;
    w.runJob([&] {
        busyInside = coreState().Busy;
        enabledInside = w.write->isEnabled();
        w.close();
        EXPECT_TRUE(w.isVisible());
        // A nested job (a reload after a write) keeps Busy to the outer job's end.
        w.runJob([] {});
        EXPECT_TRUE(coreState().Busy);
    });
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(enabledInside);
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(modMain::WaitUntil([&] { return !w.isVisible(); }, 5s));
    EXPECT_EQ(sessionEnds, 1);
}

// Without a fixture, the test has to reset the application state itself, before and after, so that
// its dictionary doesn't reach other tests.
TEST(WindowCaptions, OneTableSetsTitleFramesButtonsAndLabels) {
    resetAppState();
    AppState& a = appState();
    for (const auto& [key, text] : {std::pair{"TxtCpu_001", "CPU"}, std::pair{"TxtCpu_022", "Signal"},
                                    std::pair{"frmAOU_029", " [uV]"}, std::pair{"TxtCpu_002", "Live"}})
        a.TextDictionary.insert(QString::fromLatin1(key), QString::fromLatin1(text));
    QWidget window;
    window.setObjectName(QStringLiteral("frmX"));
    auto* frame = new QGroupBox(QStringLiteral("design frame"), &window);
    frame->setObjectName(QStringLiteral("Frame3"));
    auto* label = new QLabel(QStringLiteral("design"), &window);
    // The name comes out as Label12_1, the one used in the table below.
    label->setObjectName(modulewindow::ElementName("Label12", 1));
    auto* button = new QPushButton(QStringLiteral("Kalibruj"), &window);
    button->setObjectName(QStringLiteral("cmdKal_3"));
    using modulewindow::Fixed;
    using modulewindow::Key;
    // The parts of an entry are joined in order: "(", "Signal", " [uV]" and ")" make the label's
    // text. The window's own name sets its title. A key missing from the dictionary leaves the
    // text as it was, and a name that no control has is passed over.
    modulewindow::ApplyCaptions(
        window, {
                    {"frmX", {Key("TxtCpu_001")}},
                    {"Frame3", {Key("TxtCpu_002")}},
                    {"Label12_1", {Fixed("("), Key("TxtCpu_022"), Key("frmAOU_029"), Fixed(")")}},
                    {"cmdKal_3", {Key("TxtMult_005")}}, // no text: the design stays
                    {"Missing_0", {Key("TxtCpu_001")}},
                });
    EXPECT_EQ(window.windowTitle(), "CPU");
    EXPECT_EQ(frame->title(), "Live");
    EXPECT_EQ(label->text(), "(Signal [uV])");
    EXPECT_EQ(button->text(), "Kalibruj");
    resetAppState();
}

} // namespace
