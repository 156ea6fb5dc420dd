// The displays window, offscreen, through its named controls, against the simulated analyser.
#include "io/OutputsFixture.h"

#include "SimDisplays.h"
#include "SimMainSettings.h"
#include "blocks/OutputsState.h"
#include "common/WindowUnderTest.h"
#include "io/frmDisplays.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"

#include <QLabel>
#include <QPushButton>

namespace {

using Reply = Prompter::Reply;

// Opens the window, clicks its buttons and checks the labels, the messages and the frames that
// result. A test fits the simulated unit, then calls open(), and has to call pickerChooses()
// before it clicks a channel button, since that answers in place of the modal block picker.
// Choices travel through the shared outputs state: the edited sources are compared with those read
// from the analyser to colour the labels and to decide whether closing asks a question, and saving
// writes them to cells 62 and 63.
class DisplaysWindow : public OutputsFixture {
protected:
    void SetUp() override {
        OutputsFixture::SetUp();
        resetOutputsState();
        detectionHooks().refreshMenus = [this](bool) { ++sessionsEnded; };
    }
    void TearDown() override {
        // The window goes first, while the hooks, the shared state and the simulated analyser it
        // works with are still in place.
        window.destroy();
        // This hook and the next are global and capture the test object, so they must not outlive
        // it.
        modulewindow::dialogRunner() = nullptr;
        detectionHooks().refreshMenus = nullptr;
        resetOutputsState();
        OutputsFixture::TearDown();
    }

    sim::SimModule& fitDisplays() {
        sim::SimModule& cpu = fitCpu();
        sim::loadDemoDisplayCells(cpu, false); // displays 1..5: 0, 1, 3, 14, 4; the card inserted
        return cpu;
    }
    frmDisplays& open() {
        window.open(new frmDisplays);
        // Loading already talks to the analyser and may show messages; both records are emptied so
        // that a test sees only what it causes itself.
        bus.clearReceived();
        prompts.shown.clear();
        return *window.window;
    }
    template <typename Control> Control* control(const QString& name) const {
        return window.control<Control>(name);
    }
    QLabel* label(int i) const { return control<QLabel>(QStringLiteral("Label1_%1").arg(i)); }
    // The picker answers with this block.
    void pickerChooses(int block) {
        modulewindow::dialogRunner() = [this, block](QDialog&) {
            // Taken while the picker would be open, as it shows whether the "no block" entry is on
            // offer at that moment.
            pickerOfferedNone = blockState().BlockTable[NoBlock].Active;
            // The choice is handed back through the shared block state, and Accepted tells the
            // window to use it.
            blockState().SelectedBlock = block;
            return int(QDialog::Accepted);
        };
    }
    bool closeWindow() {
        // The window must survive an accepted close, or isVisible() below would be called on a
        // deleted object.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        control<QPushButton>(QStringLiteral("Command1"))->click();
        // True when the window has closed, false when a question or a failed save kept it open.
        return !window->isVisible();
    }
    static QByteArray write(int cell, std::array<int, 4> d) {
        return bytes({19, 0, cell, 0, d[0], d[1], d[2], d[3]});
    }

    WindowUnderTest<frmDisplays> window;
    int sessionsEnded = 0;
    bool pickerOfferedNone = true;
};

TEST_F(DisplaysWindow, LoadingShowsFittedDisplaysTheCardAndItsSize) {
    fitDisplays();
    frmDisplays& w = open();
    EXPECT_TRUE(w.sourcesRead());
    EXPECT_TRUE(w.Timer1.isActive());
    EXPECT_EQ(w.Timer1.interval(), 1000);
    EXPECT_EQ(w.windowTitle(), "Displays settings");
    // A fitted display shows its button and hides the picture that marks an empty position.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(control<QPushButton>(QStringLiteral("btnChannel_%1").arg(i))->isHidden()) << i;
        EXPECT_TRUE(control<QLabel>(QStringLiteral("imgDisplay_%1").arg(i))->isHidden()) << i;
    }
    // The sixth position belongs to the card here: neither a reading nor the empty picture shows,
    // only the picture of the inserted card.
    EXPECT_TRUE(label(5)->isHidden());
    EXPECT_TRUE(control<QLabel>(QStringLiteral("imgDisplay_5"))->isHidden());
    EXPECT_FALSE(control<QLabel>(QStringLiteral("imgMMCin_5"))->isHidden());
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblCardSize"))->text(), QStringLiteral("8GB"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblCardSize"))->toolTip(),
              QStringLiteral("Full size: 7 948 206 080B. Partition size: 7 948 206 080"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblPartitionInfo"))->text(),
              QStringLiteral("Total available card capacity used by Orvix is: 7.4GB"));
    const QString o2 = blockState().BlockTable[0].ShortName;
    EXPECT_TRUE(
        control<QPushButton>(QStringLiteral("btnChannel_0"))->text().startsWith(o2 + QStringLiteral(" [")));
    // The first values are fetched during loading, without waiting for a timer tick.
    EXPECT_FALSE(label(0)->text().isEmpty());
}

TEST_F(DisplaysWindow, ChoosingABlockMarksTheLabelUntilItIsTheReadOneAgain) {
    fitDisplays();
    frmDisplays& w = open();
    pickerChooses(9);
    control<QPushButton>(QStringLiteral("btnChannel_0"))->click();
    EXPECT_FALSE(pickerOfferedNone);
    EXPECT_EQ(outputsState().DisplaySources[OutputsState::Edited][0], 9);
    EXPECT_TRUE(label(0)->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("btnChannel_0"))
                    ->text()
                    .startsWith(blockState().BlockTable[9].ShortName + QStringLiteral(" [")));
    // The live label previews the chosen block.
    bus.clearReceived();
    w.ShowDisplayValues();
    // Display 1 is asked first, now for block 9, although the analyser still has block 0 stored.
    EXPECT_EQ(framesOf(11).front(), bytes({11, 0, 9, 0, 0, 0, 0, 0}));
    // Block 0 is what was read for display 1. Choosing it again removes the mark and the question
    // on closing, because the window compares values and does not remember that something was
    // clicked.
    pickerChooses(0);
    control<QPushButton>(QStringLiteral("btnChannel_0"))->click();
    EXPECT_TRUE(label(0)->styleSheet().contains(QStringLiteral("black")));
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(sessionsEnded, 1);
}

TEST_F(DisplaysWindow, SaveWritesBothCellsThenReadsPresenceAndSources) {
    sim::SimModule& cpu = fitDisplays();
    open();
    pickerChooses(9);
    control<QPushButton>(QStringLiteral("btnChannel_1"))->click();
    bus.clearReceived();
    control<QPushButton>(QStringLiteral("Command2"))->click();
    const QList<QByteArray> f = frames();
    ASSERT_GE(f.size(), 5);
    // Cell 62 holds displays 1 to 4 and cell 63 the next four, one block number a byte and 255 for
    // none, so display 2 is the second byte of cell 62. Both cells are written although only one
    // has changed, and then read back.
    EXPECT_EQ(f.mid(0, 5),
              (QList<QByteArray>{write(62, {0, 9, 3, 14}), write(63, {4, 255, 255, 255}),
                                 bytes({17, 0, 64, 0, 0, 0, 0, 0}), bytes({17, 0, 62, 0, 0, 0, 0, 0}),
                                 bytes({17, 0, 63, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(cpu.cell(62), (sim::Cell{0, 9, 3, 14}));
    EXPECT_EQ(framesOf(0).size(), 0); // no store command
    EXPECT_TRUE(prompts.shown.isEmpty());
    // The sources read back now equal the edited ones, so the mark goes and closing has nothing to
    // ask.
    EXPECT_TRUE(label(1)->styleSheet().contains(QStringLiteral("black")));
    EXPECT_TRUE(window->Timer1.isActive());
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(DisplaysWindow, ClosingAsksOnlyForDisplays1To6) {
    fitDisplays();
    open();
    outputsState().DisplaySources[OutputsState::Edited][6] = 3; // display 7 is not compared
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(writes().isEmpty());

    open();
    pickerChooses(9);
    control<QPushButton>(QStringLiteral("btnChannel_2"))->click();
    // Cancel keeps the window open and the edited choice with it, so the user can go on from
    // there.
    prompts.replies = {Reply::Cancel};
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(prompts.shown[0].title, "Displays settings");
    EXPECT_EQ(prompts.shown[0].text, "The display sources have been changed.\r\nSave them in the analyser?");
    EXPECT_FALSE(window->Timer1.isActive());
    EXPECT_EQ(outputsState().DisplaySources[OutputsState::Edited][2], 9);
    // Counted relative to this point, as the first close in this test has already ended a session.
    const int ended = sessionsEnded;
    prompts.replies = {Reply::No};
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(sessionsEnded, ended + 1);
}

TEST_F(DisplaysWindow, YesOnClosingWritesAndAnUnansweredWriteIsReported) {
    sim::SimModule& cpu = fitDisplays();
    open();
    pickerChooses(9);
    control<QPushButton>(QStringLiteral("btnChannel_4"))->click();
    // Display 5 lies in cell 63, the second write. One unanswered cell is enough to report the
    // save as failed and keep the window open, even though cell 62 was accepted.
    bus.script = sim::leaveUnanswered(19, 63);
    prompts.replies = {Reply::Yes};
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(prompts.shown.last().text, "The settings could not be saved: the analyser did not answer.");
    bus.script = nullptr;
    // The edited sources still differ from those read, so the next close asks again, and Yes
    // repeats the save.
    prompts.replies = {Reply::Yes};
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(cpu.cell(63), (sim::Cell{9, 255, 255, 255}));
}

TEST_F(DisplaysWindow, SaveAfterAnIncompleteReadWritesNothing) {
    sim::SimModule& cpu = fitDisplays();
    bus.script = sim::leaveUnanswered(17, 62);
    frmDisplays& w = open();
    EXPECT_FALSE(w.sourcesRead());
    // The analyser answers again before the save, so the refusal comes from the incomplete read at
    // loading and not from a silent line. Writing then could put sources that were never read over
    // the stored ones.
    bus.script = nullptr;
    control<QPushButton>(QStringLiteral("Command2"))->click();
    EXPECT_TRUE(writes().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "The display sources were not read from the analyser, so nothing is saved. "
              "Close the window and open it again.");
    EXPECT_EQ(cpu.cell(62), (sim::Cell{0, 1, 3, 14}));
    // Closing with a change refuses the save as well.
    pickerChooses(9);
    control<QPushButton>(QStringLiteral("btnChannel_4"))->click();
    // Yes cannot save here either and leaves the window open; No is the answer that closes it.
    prompts.replies = {Reply::Yes};
    EXPECT_FALSE(closeWindow());
    EXPECT_TRUE(writes().isEmpty());
    prompts.replies = {Reply::No};
    EXPECT_TRUE(closeWindow());
}

} // namespace
