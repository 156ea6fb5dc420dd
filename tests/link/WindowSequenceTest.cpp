// The rule that keeps a click's commands out of a running window sequence, and the command
// layer's refusal told apart from an analyser that does not answer.
#include "link/LinkFixture.h"

#include "core/AppState.h"
#include "core/Waits.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/WindowSequence.h"

#include <QTimer>

#include <chrono>
#include <memory>

namespace {

using sequences::Turn;

// Checks that clicks, polls and closes arriving while a window sequence waits for the analyser are
// held back and take their turn afterwards. Most tests run a sequence through pollPass and let a
// timer fire inside its wait, since a waiting command keeps the event loop turning and that is how
// a click gets in. The returned turns, the recorded frames and the link state then show whether
// the pass stayed whole. The sequence bookkeeping is shared by all tests, so it is reset on both
// sides of each one.
class WindowSequences : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        sequences::ResetForTests();
        bus.module(0).setCell(1, {1, 2, 3, 4});
        bus.module(0).setCell(2, {5, 6, 7, 8});
    }
    void TearDown() override {
        sequences::ResetForTests();
        LinkFixture::TearDown();
    }

    // A poll pass of two cell reads whose answers come late; `duringWait` runs inside the wait for
    // the first answer, as a click or a timer would.
    void pollPass(const std::function<void()>& duringWait) {
        // The timer at 10 ms falls well before the answer at 40 ms, so the callback lands in the
        // first read's wait.
        bus.faults().lateMs = 40;
        QTimer::singleShot(10, duringWait);
        // The sequence lasts until this method returns. What was held back can run only later,
        // when the test itself turns the event loop.
        const sequences::WindowSequence pass;
        modRozkazy::ReadCell(1);
        // NoAnswer tells only of the latest command, so it is sampled after each of the two reads.
        passAnswered = !linkState().NoAnswer;
        modRozkazy::ReadCell(2);
        passAnswered = passAnswered && !linkState().NoAnswer;
    }

    // Turns the event loop for a moment, so that an action which must not run would get its chance
    // to and be noticed.
    void settle() { modMain::WaitMs(30); }

    QObject window;
    bool passAnswered = false;
};

TEST_F(WindowSequences, AnActionRunsAtOnceWhenNoSequenceRuns) {
    int runs = 0;
    EXPECT_TRUE(sequences::PollMayStart());
    EXPECT_EQ(sequences::RunUserAction(&window, "save", [&] { ++runs; }), Turn::Now);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(sequences::ActionWaiting(&window));
}

TEST_F(WindowSequences, AClickDuringAPollRunsOnceAfterThePassWithItsFramesAfterThePasses) {
    std::vector<Turn> turns;
    // These start at the opposite of what is expected, so a callback that never ran cannot pass
    // the test.
    bool pollMayStartMeanwhile = true;
    bool waitingMeanwhile = false;
    int runs = 0;
    bool actionAnswered = false;
    qsizetype framesWhenActionRan = -1;
    pollPass([&] {
        for (int click = 0; click < 2; ++click)
            turns.push_back(sequences::RunUserAction(&window, "save", [&] {
                ++runs;
                // Taken before the action's own write adds a frame, so 2 means that both reads of
                // the pass had already gone out.
                framesWhenActionRan = frames().size();
                modRozkazy::WriteCell(2, 9, 9, 9, 9);
                actionAnswered = !linkState().NoAnswer;
            }));
        pollMayStartMeanwhile = sequences::PollMayStart();
        waitingMeanwhile = sequences::ActionWaiting(&window);
    });
    // The second click has the same window and the same key as the waiting one, so it is not
    // queued again.
    EXPECT_EQ(turns, (std::vector<Turn>{Turn::Later, Turn::AlreadyWaiting}));
    EXPECT_TRUE(waitingMeanwhile);
    EXPECT_FALSE(pollMayStartMeanwhile) << "a timer's poll does not start inside the pass";
    EXPECT_TRUE(passAnswered) << "the pass was not disturbed";
    EXPECT_EQ(runs, 0) << "nothing ran inside the pass";
    // An action that waits goes before the next poll.
    EXPECT_FALSE(sequences::PollMayStart());
    modMain::WaitUntil([&] { return runs > 0; }, std::chrono::seconds(30));
    // Without this extra time a second, unwanted run could come after the check.
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(framesWhenActionRan, 2) << "the action's frames follow the pass's two";
    EXPECT_TRUE(actionAnswered);
    EXPECT_EQ(bus.module(0).cell(2), (std::array<std::uint8_t, 4>{9, 9, 9, 9}));
    EXPECT_EQ(linkState().RefusedCommands, 0);
    EXPECT_TRUE(sequences::PollMayStart());
}

TEST_F(WindowSequences, NothingRunsWhenItsWindowHasGoneFirst) {
    auto transient = std::make_unique<QObject>();
    int runs = 0;
    pollPass([&] {
        sequences::RunUserAction(transient.get(), "save", [&] { ++runs; });
        // The window goes while its action is still queued. The action must be dropped then, and
        // must not keep later polls from starting.
        transient.reset();
    });
    settle();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(sequences::PollMayStart());
}

TEST_F(WindowSequences, ActionsTakeTheirTurnsInOrderOneOfAKindPerWindow) {
    QObject other;
    QStringList ran;
    pollPass([&] {
        sequences::RunUserAction(&window, "save", [&] { ran << "save"; });
        // The same key on another window is an action of its own, so it is queued and not merged
        // with the first.
        sequences::RunUserAction(&other, "save", [&] { ran << "other save"; });
        sequences::RunUserAction(&window, "close", [&] { ran << "close"; });
    });
    modMain::WaitUntil([&] { return ran.size() == 3; }, std::chrono::seconds(30));
    EXPECT_EQ(ran, (QStringList{"save", "other save", "close"}));
}

TEST_F(WindowSequences, AnActionThatStartsASequenceHoldsTheNextOneBack) {
    QStringList ran;
    pollPass([&] {
        sequences::RunUserAction(&window, "save", [&] {
            // Makes the action a sequence of its own. Otherwise \"close\" could run during the
            // pause below, between the two entries.
            const sequences::WindowSequence save;
            ran << "save";
            // The next action waits for this one's pauses too.
            modMain::WaitMs(20);
            // \"close\" is still waiting at this point, and a waiting action goes before a poll,
            // so the poll must be refused.
            ran << (sequences::PollMayStart() ? "poll could start" : "save ends");
        });
        sequences::RunUserAction(&window, "close", [&] { ran << "close"; });
    });
    modMain::WaitUntil([&] { return ran.size() == 3; }, std::chrono::seconds(30));
    EXPECT_EQ(ran, (QStringList{"save", "save ends", "close"}));
}

TEST_F(WindowSequences, AWaitingClickShowsThatItWaitsUntilItsTurnAndACloseIsPutOffBehindIt) {
    QStringList ran;
    bool putOff = false;
    pollPass([&] {
        sequences::RunUserAction(
            &window, "save", [&] { ran << "save"; },
            [&](bool waiting) { ran << (waiting ? "greyed" : "ungreyed"); });
        // True means that the close has been taken over and will run in its turn; with false the
        // callback is not used and the caller closes by itself.
        putOff = sequences::PutOffClose(&window, [&] { ran << "close"; });
    });
    modMain::WaitUntil([&] { return ran.size() == 4; }, std::chrono::seconds(30));
    EXPECT_TRUE(putOff);
    // The waiting callback gets true as soon as the click is put off and false just before its
    // action runs.
    EXPECT_EQ(ran, (QStringList{"greyed", "ungreyed", "save", "close"}));

    // With nothing running the click runs without being shown as waiting, and a close is the
    // caller's own.
    ran.clear();
    EXPECT_EQ(sequences::RunUserAction(
                  &window, "save", [&] { ran << "save"; }, [&](bool) { ran << "shown"; }),
              Turn::Now);
    EXPECT_FALSE(sequences::PutOffClose(&window, [&] { ran << "close"; }));
    settle();
    EXPECT_EQ(ran, QStringList{"save"});
}

TEST_F(WindowSequences, ASequenceHoldsBackWhatArrivesDuringItsWaitsButNotADialogItShows) {
    // The test body itself is the sequence here, and it lasts to the end of the test.
    const sequences::WindowSequence save;
    int runs = 0;
    // What the sequence calls itself is part of it.
    EXPECT_FALSE(sequences::SequenceRunning());
    EXPECT_EQ(sequences::RunUserAction(&window, "own", [&] { ++runs; }), Turn::Now);
    // A click during its wait waits for it.
    Turn duringWait = Turn::Now;
    bool pollDuringWait = true;
    // A zero timer fires on the next turn of the event loop, which is inside the wait below.
    QTimer::singleShot(0, [&] {
        duringWait = sequences::RunUserAction(&window, "click", [&] { ++runs; });
        pollDuringWait = sequences::PollMayStart();
    });
    modMain::WaitMs(20);
    EXPECT_EQ(duringWait, Turn::Later);
    EXPECT_FALSE(pollDuringWait);
    // A dialog it shows polls and takes clicks during its own waits.
    Turn inDialog = Turn::Later;
    bool pollInDialog = false;
    {
        // While this scope lasts, the sequence around it does not hold back what arrives; the
        // block ends the scope before the checks.
        const sequences::ModalScope dialog;
        QTimer::singleShot(0, [&] {
            pollInDialog = sequences::PollMayStart();
            inDialog = sequences::RunUserAction(&window, "ok", [&] { ++runs; });
        });
        modMain::WaitMs(20);
    }
    EXPECT_TRUE(pollInDialog);
    EXPECT_EQ(inDialog, Turn::Now);
    // The two runs are \"own\" and \"ok\". The held-back \"click\" has not run, because the
    // sequence is still open.
    EXPECT_EQ(runs, 2);
}

TEST_F(WindowSequences, ARefusalIsMarkedApartFromSilenceAndNamedInTheBox) {
    appState().TextDictionary[QStringLiteral("Txt_ProgramBusy")] = QStringLiteral("busy");
    bool refusedMarked = false;
    bool silentMeanwhile = true;
    QString boxText;
    pollPass([&] {
        // A command that does not go through the rule meets the running one: turned away.
        const sequences::WindowSequence stray;
        // This read comes while the first read of the pass is still waiting, so it is turned away
        // without being sent. NoAnswer is set as it is for silence, and only CommandRefused tells
        // the two apart.
        modRozkazy::ReadCell(2);
        refusedMarked = linkState().NoAnswer && linkState().CommandRefused;
        silentMeanwhile = modMain::AnalyserSilent();
        boxText = sequences::UnansweredText(QStringLiteral("did not answer"));
    });
    EXPECT_TRUE(refusedMarked);
    EXPECT_FALSE(silentMeanwhile) << "a refusal is not a lost analyser";
    EXPECT_EQ(boxText, "busy");
    // The count outlasts the refusal mark, which the next completed command clears.
    EXPECT_EQ(linkState().RefusedCommands, 1);
    EXPECT_FALSE(linkState().CommandRefused) << "the pass's own command ended after it";
    EXPECT_EQ(sequences::UnansweredText(QStringLiteral("did not answer")), "did not answer");

    // An analyser that does not answer is silent, whoever asks.
    bus.faults().silent = true;
    modRozkazy::ReadCell(1);
    EXPECT_TRUE(modMain::AnalyserSilent());
    EXPECT_EQ(sequences::UnansweredText(QStringLiteral("did not answer")), "did not answer");
}

} // namespace
