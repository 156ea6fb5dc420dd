// The analogue-output user window, offscreen, through its named controls, against the simulator.
#include "io/OutputsFixture.h"

#include "SimMainSettings.h"
#include "io/frmAnaOutUser.h"
#include "modules/base/WindowCaptions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

using Reply = Prompter::Reply;

// Each test prepares the simulated CPU, opens the window, works its controls by name and checks
// the settings, marks, prompts and frames. Edits touch row 1 of the settings and reach the
// simulator only through a save.
class AnaOutUserWindow : public OutputsFixture {
protected:
    void TearDown() override {
        // The QPointer turns null once the window is deleted, so this also fits tests that deleted
        // it themselves or never opened it.
        delete window.data();
        OutputsFixture::TearDown();
    }

    // A CPU whose CO (block 3, one decimal) is measured and followed by output U1.
    sim::SimModule& fitCpuWithCo(int type = 230) {
        sim::SimModule& cpu = fitCpu(type);
        setChannel(cpu, 2, 9, 2000);
        setDescriptor(cpu, 3, 1);
        // The first byte gives output 0 its source, block 3; 255 leaves the other outputs of this
        // cell without one.
        cpu.setCell(96, {3, 255, 255, 255});
        return cpu;
    }
    frmAnaOutUser& open() {
        window = new frmAnaOutUser;
        window->show();
        // The x boxes leave a typed text alone only while they have the focus.
        window->activateWindow();
        // A fatal assertion cannot stand in a function that returns a value, so a failure here is
        // recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 30000));
        // Drops the frames of the opening read, so that later checks see only what the test itself
        // caused.
        bus.clearReceived();
        return *window;
    }
    template <typename Control> Control* control(const QString& name) const {
        Control* found = window->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    bool marked(const char* name) const {
        return frmAnaOutUser::IsMarked(control<QWidget>(QString::fromLatin1(name)));
    }
    // Types as a user would. The focus has to settle before the old text is selected, and each key
    // then arrives as an edit of its own.
    static void retype(QLineEdit* box, const QString& typed) {
        box->setFocus();
        QCoreApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, typed);
    }
    // Returns whether the window went away. The object has to outlive the click, since its
    // visibility is asked afterwards.
    bool closeWindow() {
        control<QPushButton>(QStringLiteral("Command2"))->click();
        return !window->isVisible();
    }
    QList<int> released() const {
        QList<int> outputs;
        // A lock frame carries 128 in byte 3 and a release carries 0, so the filter keeps the
        // released outputs in the order sent.
        for (const QByteArray& f : framesOf(10))
            if (f.at(3) == 0)
                outputs << f.at(2);
        return outputs;
    }

    QPointer<frmAnaOutUser> window;
};

TEST_F(AnaOutUserWindow, TypedXValuesRoundHalfToEven) {
    fitCpuWithCo();
    frmAnaOutUser& w = open();
    ASSERT_TRUE(w.loaded());
    ASSERT_EQ(blockState().BlockTable[3].Decimals, 1);
    QLineEdit* min = control<QLineEdit>(QStringLiteral("txtAnaMin_0"));
    retype(min, QStringLiteral("0.25"));
    // One decimal means a factor of 10: 0.25 becomes 2.5 and goes to the even 2, while 0.75
    // becomes 7.5 and goes to 8.
    EXPECT_EQ(w.settings().XMin[1][0], 2);
    EXPECT_EQ(w.BarAnaMin[0]->value(), 2);
    retype(min, QStringLiteral("0.75"));
    EXPECT_EQ(w.settings().XMin[1][0], 8);
    // Leaving the box shows the bar's value and marks the change.
    control<QLineEdit>(QStringLiteral("txtAnaMax_0"))->setFocus();
    EXPECT_EQ(min->text(), QStringLiteral("0.8"));
    EXPECT_TRUE(marked("lbl4_0"));
    // Typing changes only the settings held in memory; nothing is written before a save.
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(AnaOutUserWindow, RangeButtonTwiceReturnsToTheValueRead) {
    fitCpuWithCo();
    frmAnaOutUser& w = open();
    QPushButton* range = control<QPushButton>(QStringLiteral("cmdUmax_0"));
    range->click();
    // The first click leaves the range with code zero, 0 to 10 V, for the one ending at 5 V.
    EXPECT_FALSE(w.settings().RangeIsZero[1][0]);
    EXPECT_TRUE(marked("lbl1_0"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtUImax_0"))->text(), QStringLiteral("5"));
    range->click();
    EXPECT_TRUE(w.settings().RangeIsZero[1][0]);
    // The setting equals the value read again, so the mark disappears although the button was
    // used.
    EXPECT_FALSE(marked("lbl1_0"));
}

TEST_F(AnaOutUserWindow, HoldTimeBoxAndTheClosingQuestion) {
    fitCpuWithCo();
    open();
    QLineEdit* hold = control<QLineEdit>(QStringLiteral("txtPrzedlu"));
    EXPECT_TRUE(hold->isEnabled()); // ventilation keeps the last value
    EXPECT_EQ(hold->text(), QStringLiteral("30"));
    // The hold time has to fit one byte, at most 255. 300 leaves 30 in the settings, and the test
    // accepts either an empty box or 30 on the screen.
    retype(hold, QStringLiteral("300"));
    EXPECT_EQ(outputLinesState().VentilationHoldTime[1], 30);
    EXPECT_TRUE(hold->text().isEmpty() || hold->text() == QStringLiteral("30"));
    retype(hold, QStringLiteral("12"));
    EXPECT_EQ(outputLinesState().VentilationHoldTime[1], 12);
    EXPECT_TRUE(marked("Frame3"));
    control<QRadioButton>(QStringLiteral("Option0_0"))->click();
    EXPECT_FALSE(hold->isEnabled());

    // Cancel keeps the window open, so the same window can be asked a second time with the answer
    // No.
    prompts.replies = {Reply::Cancel};
    prompts.shown.clear();
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].buttons, Prompter::Buttons::YesNoCancel);
    // The outputs were released before the question.
    EXPECT_EQ(released(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    prompts.replies = {Reply::No};
    EXPECT_TRUE(closeWindow());
    // Answering No closes the window and discards the marked hold time without a single write.
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(AnaOutUserWindow, TabsAndReleasesByType) {
    struct Row {
        int type;
        QList<int> tabs;
        QList<int> released;
    };
    // The release runs from output 0 through the last one of the type, whether or not its tab is
    // shown. Type 30 shows only tab 1 but releases 0 and 1; type 28 shows 0 and 2 but releases 1
    // as well.
    const Row rows[] = {{30, {1}, {0, 1}}, {28, {0, 2}, {0, 1, 2}}, {27, {0, 1}, {0, 1}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        fitCpu(r.type, {8, 9, 1});
        frmAnaOutUser& w = open();
        QList<int> shown;
        for (int k = 0; k < 8; ++k)
            if (w.SSTab1->isTabVisible(k))
                shown << k;
        EXPECT_EQ(shown, r.tabs);
        EXPECT_TRUE(closeWindow());
        EXPECT_EQ(released(), r.released);
        // The old window is removed before the next type is fitted, so open() does not leave two
        // windows behind.
        delete window.data();
    }
}

TEST_F(AnaOutUserWindow, TestLevelLocksAndReleases) {
    fitCpuWithCo(28);
    frmAnaOutUser& w = open();
    QPushButton* test = control<QPushButton>(QStringLiteral("Command1_2"));
    test->click();
    // The level is 136 + 19 * 256 = 5000, which the tab of this type shows as 0.5 V.
    EXPECT_EQ(framesOf(10), (QList<QByteArray>{bytes({10, 0, 2, 128, 136, 19, 0, 0})}));
    EXPECT_EQ(w.SSTab1->tabText(2), "U2=0.5V");
    EXPECT_EQ(test->text(), "End test");
    bus.clearReceived();
    test->click();
    // The second click on the same button sends a release for this output alone.
    EXPECT_EQ(framesOf(10), (QList<QByteArray>{bytes({10, 0, 2, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(w.SSTab1->tabText(2), QStringLiteral("U2"));
}

TEST_F(AnaOutUserWindow, SaveWritesTheEditsAndReadsAgain) {
    sim::SimModule& cpu = fitCpuWithCo();
    open();
    control<QPushButton>(QStringLiteral("cmdImin_1"))->click();
    control<QRadioButton>(QStringLiteral("Option2_1"))->click();
    control<QRadioButton>(QStringLiteral("optActivity_3"))->click();
    prompts.shown.clear();
    control<QPushButton>(QStringLiteral("Command3"))->click();
    // The range button of output 1 turned its code from 1 to 0, so the whole cell now holds zeros.
    EXPECT_EQ(cpu.cell(98), (sim::Cell{0, 0, 0, 0}));
    EXPECT_EQ(cpu.cell(13)[0], 1);
    // The hold time byte is written back as the 30 that was read, beside the newly chosen activity
    // 3.
    EXPECT_EQ(cpu.cell(4), (sim::Cell{1, 0, 30, 3}));
    EXPECT_EQ(cpu.storeCount, 1);
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.last().text, "The settings have been saved.");
    // After the save the settings are read again, so they match the module and the marks are gone.
    EXPECT_FALSE(marked("lbl1_1"));
    EXPECT_FALSE(marked("Frame2"));
}

TEST_F(AnaOutUserWindow, UnavailableSourceIsReportedWithTheOutputNumber) {
    sim::SimModule& cpu = fitCpuWithCo();
    // The second byte of cell 97 belongs to output 5. The message counts channels from 1 and
    // therefore says 6.
    cpu.setCell(97, {255, 5, 255, 255}); // I3 follows a block nobody measures
    open();
    prompts.shown.clear();
    window->WypelnijFormeWgTablic(1);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "Channel 6\nThe measurement block of this channel is not supplied by the analyser at present.");
}

TEST_F(AnaOutUserWindow, ValueAboveTheBlockRangeIsPulledAndAsksOnClosing) {
    sim::SimModule& cpu = fitCpuWithCo();
    // The two words decode to 0 and 65535 - 32768 = 32767, far above what the bar of this block
    // allows.
    cpu.setCell(81, {0, 128, 0xFF, 0xFF}); // x max 32767
    frmAnaOutUser& w = open();
    EXPECT_EQ(w.settings().XMax[1][0], w.BarAnaMax[0]->maximum());
    EXPECT_LT(w.settings().XMax[1][0], 32767);
    // Pulling the value in makes it differ from the one read. That alone marks it and brings up
    // the question on closing, without any edit by the user.
    EXPECT_TRUE(marked("lbl3_0"));
    prompts.replies = {Reply::No};
    prompts.shown.clear();
    EXPECT_TRUE(closeWindow());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "Analogue-output settings\nSave them in the analyser?");
}

// Outputs with no source keep the x values read: nothing is marked, and closing asks nothing.
TEST_F(AnaOutUserWindow, UnchangedSettingsAreNotMarkedAndCloseWithoutAQuestion) {
    fitCpuWithCo();
    frmAnaOutUser& w = open();
    ASSERT_TRUE(w.loaded());
    // Starts at 1 because output 0 follows block 3 in this setup; the others have no source block.
    for (int k = 1; k < aout::OutputCount; ++k) {
        ASSERT_EQ(w.settings().Source[1][std::size_t(k)], NoBlock);
        EXPECT_EQ(w.settings().XMax[1][std::size_t(k)], 1000) << k;
        EXPECT_EQ(w.settings().XMin[1][std::size_t(k)], 0) << k;
    }
    for (int k = 0; k < aout::OutputCount; ++k)
        for (const char* label : {"lbl1", "lbl2", "lbl3", "lbl4"})
            EXPECT_FALSE(frmAnaOutUser::IsMarked(control<QWidget>(modulewindow::ElementName(label, k))))
                << label << k;
    prompts.shown.clear();
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(writes().isEmpty());
}

// A wiring picture and its caption show only where the picture is shipped.
TEST_F(AnaOutUserWindow, WiringCaptionOnlyWithItsPicture) {
    // Only the picture for the first output is supplied, and before the window opens. Its caption
    // shows, while the second output keeps both picture and caption hidden.
    useProgramFolderWithPicture(QStringLiteral("A0_orvixIII.jpg"));
    fitCpu(224);
    frmAnaOutUser& w = open();
    EXPECT_FALSE(w.Picture1[0]->pixmap().isNull());
    EXPECT_TRUE(w.Picture1[0]->isVisibleTo(&w));
    EXPECT_TRUE(w.Label1[0]->isVisibleTo(&w));
    EXPECT_FALSE(w.Picture1[1]->isVisibleTo(&w));
    EXPECT_FALSE(w.Label1[1]->isVisibleTo(&w));
}

TEST_F(AnaOutUserWindow, FailedFirstReadRefusesTheSave) {
    sim::SimModule& cpu = fitCpuWithCo();
    // Set before the opening, so that the window's first read fails at the range codes.
    bus.script = sim::leaveUnanswered(17, 98);
    // Cleared before open(), since the prompt under test appears during the opening.
    prompts.shown.clear();
    frmAnaOutUser& w = open();
    EXPECT_FALSE(w.loaded());
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.last().title, "Analogue outputs settings");
    EXPECT_EQ(prompts.shown.last().text,
              "Analogue-output settings\nThey could not be read from the analyser.");
    // The bus answers again from here on, so the refusal below stems from the incomplete first
    // read and not from a silent analyser.
    bus.script = nullptr;
    control<QPushButton>(QStringLiteral("Command3"))->click();
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(prompts.shown.last().text,
              "The analogue-output settings were not all read from the analyser, so "
              "nothing is saved. Close the window and open it again.");
    EXPECT_EQ(cpu.storeCount, 0);
}

TEST_F(AnaOutUserWindow, YesOnClosingWithAFailedSaveKeepsTheWindow) {
    sim::SimModule& cpu = fitCpuWithCo();
    open();
    // A change is needed here, because an unchanged window closes without asking.
    control<QPushButton>(QStringLiteral("cmdUmax_0"))->click();
    // Set after the opening, so the read succeeds and only the write of the second source cell
    // gets no answer. Writes sent earlier in the save may have arrived, but the store is withheld.
    bus.script = sim::leaveUnanswered(19, 97);
    prompts.replies = {Reply::Yes};
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(prompts.shown.last().text, "The settings could not be saved: the analyser did not answer.");
    EXPECT_EQ(cpu.storeCount, 0);
}

} // namespace
