// The relays window, offscreen, through its named controls, against the simulated analyser.
#include "io/OutputsFixture.h"

#include "SimMainSettings.h"
#include "io/frmRelays.h"
#include "link/DetectionHooks.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using Reply = Prompter::Reply;

// Tests fit the simulated CPU and set any fault on reading first, then call open(), because the
// settings have been read by the time it returns. The window is worked through its object names
// and public members.
class RelaysWindow : public OutputsFixture {
protected:
    void TearDown() override {
        // The pointer is null when the window has already gone. Deletion on close is switched off
        // so that the delete below is the only one, and it comes before the base teardown so the
        // window does not outlive the fixture it talks to.
        if (window)
            window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete window.data();
        OutputsFixture::TearDown();
    }

    frmRelays& open() {
        window = new frmRelays;
        window->show();
        // Frames and prompts from loading are dropped, so what a test counts afterwards comes from
        // its own actions.
        bus.clearReceived();
        prompts.shown.clear();
        return *window;
    }
    // A missing name is recorded as a failure but does not stop the test, and the null pointer
    // goes back to the caller. Where the result is used at length, check it with ASSERT_NE, as the
    // headings test does.
    template <typename Control> Control* control(const QString& name) const {
        Control* found = window->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const char* name) const { return control<QLabel>(QString::fromLatin1(name))->text(); }
    bool marked(const char* name) const {
        return frmRelays::IsMarked(control<QWidget>(QString::fromLatin1(name)));
    }
    // The click matters: the text showing at that moment is what an unusable entry falls back to.
    // Selecting everything makes the first key replace the old text instead of adding to it.
    static void retype(QLineEdit* box, const QString& typed) {
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, typed);
    }
    // Closes the window as its close button does; true when it went.
    bool closeWindow() {
        // Without this the window could be deleted by its own closing. It has to survive the
        // click, because visibility tells whether the close went through, and several tests go on
        // using it after a refusal.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        control<QPushButton>(QStringLiteral("Command2"))->click();
        return !window->isVisible();
    }

    // Becomes null by itself when the window is deleted, which TearDown relies on.
    QPointer<frmRelays> window;
};

TEST_F(RelaysWindow, LoadingShowsTheSettingsAsRead) {
    fitCpu();
    frmRelays& w = open();
    EXPECT_TRUE(w.readComplete());
    EXPECT_EQ(w.Combo1[0]->currentIndex(), 0);
    EXPECT_EQ(w.Combo1[2]->currentIndex(), 8);
    // Positions count down from 1000: 800 is ON at 20.0 % and 900 is OFF at 10.0 %.
    EXPECT_EQ(w.VScroll_Max[0]->value(), 800);
    EXPECT_EQ(w.VScroll_Min[0]->value(), 900);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Text1_0"))->text(), QStringLiteral("20"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Text2_1"))->text(), QStringLiteral("25"));
    EXPECT_EQ(text("RelOn_1"), QStringLiteral("50.0%"));
    // Relay #2 follows I1 on its 4..20 mA range: OFF at 25 % is 8 mA.
    EXPECT_EQ(text("Label11_1"), QStringLiteral("8"));
    // PV3 follows IN1: its thresholds are covered.
    EXPECT_EQ(w.thresholdStack[2]->currentWidget(), w.Picture1[2]);
    // Relay #1 follows an analogue output, so its page with the thresholds is on top.
    EXPECT_EQ(w.thresholdStack[0]->currentWidget(), w.thresholdArea[0]);
    for (const char* name : {"RelOn_0", "RelOFF_0", "lblSource_0", "RelOn_2"})
        EXPECT_FALSE(marked(name)) << name;
    EXPECT_TRUE(w.Timer1->isActive());
}

TEST_F(RelaysWindow, SlidersKeepOnAboveOffAndMarkTheChange) {
    fitCpu();
    frmRelays& w = open();
    // OFF at 30.0 %, then ON down to 20.0 %: OFF follows.
    w.VScroll_Max[0]->setValue(500);
    // ON was raised to 50.0 % beforehand. At the 20.0 % read from the analyser, OFF going to 30.0
    // % would have pushed it along.
    w.VScroll_Min[0]->setValue(700);
    w.VScroll_Max[0]->setValue(800);
    EXPECT_EQ(w.VScroll_Min[0]->value(), 800);
    EXPECT_EQ(w.settings().OffThreshold[1][0], 200);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Text2_0"))->text(), QStringLiteral("20"));
    // OFF up to 40.0 % with ON at 35.0 %: ON follows.
    w.VScroll_Max[0]->setValue(650);
    // Both stood at 20.0 %. ON went to 35.0 % alone, and OFF now passes it at 40.0 % (position
    // 600).
    w.VScroll_Min[0]->setValue(600);
    EXPECT_EQ(w.VScroll_Max[0]->value(), 600);
    EXPECT_EQ(w.settings().OnThreshold[1][0], 400);
    EXPECT_TRUE(marked("RelOn_0"));
    EXPECT_TRUE(marked("RelOFF_0"));
    // Back to the values read: the marks go.
    w.VScroll_Max[0]->setValue(800);
    // Putting ON back to 20.0 % pulled OFF down from 40.0 % to 20.0 % only, so OFF needs its own
    // move to 10.0 %.
    w.VScroll_Min[0]->setValue(900);
    // A mark depends on the difference from the value read, not on whether the control was
    // touched.
    EXPECT_FALSE(marked("RelOn_0"));
    EXPECT_FALSE(marked("RelOFF_0"));
}

TEST_F(RelaysWindow, TypedPercentAndItsFallback) {
    fitCpu();
    frmRelays& w = open();
    QLineEdit* on = control<QLineEdit>(QStringLiteral("Text1_0"));
    retype(on, QStringLiteral("12.5"));
    EXPECT_EQ(w.settings().OnThreshold[1][0], 125);
    // 12.5 % is threshold 125, and 1000 - 125 = 875.
    EXPECT_EQ(w.VScroll_Max[0]->value(), 875);
    // Clicked while showing 12.5, then 150 typed: back to 12.5 %.
    retype(on, QStringLiteral("150"));
    EXPECT_EQ(w.settings().OnThreshold[1][0], 125);
    EXPECT_EQ(on->text(), QStringLiteral("12.5"));
    // This click again finds 12.5 in the box, so text that is no number ends there as well.
    retype(on, QStringLiteral("abc"));
    EXPECT_EQ(w.settings().OnThreshold[1][0], 125);
    EXPECT_EQ(on->text(), QStringLiteral("12.5"));
}

TEST_F(RelaysWindow, RefusedSourceIsReportedAndUndone) {
    sim::SimModule& cpu = fitCpu(27, {8, 9, 1});
    // Relay #2's source cell is set to 0, an entry type 27 has.
    cpu.setCell(9, {0, 0, 0, 0});
    frmRelays& w = open();
    QComboBox* list = control<QComboBox>(QStringLiteral("Combo1_0"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("---"));
    list->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it to stand for one.
    emit list->activated(2);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "This device has no such source.");
    // The list returns to the source held before, and the settings never take the refused entry.
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(w.settings().RelaySource[1][0], 0);
    // An allowed entry is taken, its range read, and marked.
    bus.clearReceived();
    list->setCurrentIndex(8);
    emit list->activated(8);
    EXPECT_EQ(w.settings().RelaySource[1][0], 8);
    EXPECT_TRUE(marked("lblSource_0"));
    // Entry 8 is the input IN1, which has no thresholds to set, so the cover comes up.
    EXPECT_EQ(w.thresholdStack[0]->currentWidget(), w.Picture1[0]);
}

// Loading follows SourceAtLoading: type 30 refuses entry 3, so the code stays 3 as read and is not
// marked as a change.
TEST_F(RelaysWindow, TypeRefusingTheSourceReadKeepsItUnchanged) {
    sim::SimModule& cpu = fitCpu(30, {8, 9, 1});
    cpu.setCell(7, {3, 0, 0, 0}); // I2, which type 30 refuses
    frmRelays& w = open();
    EXPECT_EQ(w.settings().RelaySource[1][0], 3);
    EXPECT_FALSE(marked("lblSource_0"));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(w.SSTab1->isTabVisible(1));
    EXPECT_FALSE(w.SSTab1->isTabVisible(2));
}

TEST_F(RelaysWindow, SaveAsksAndOnlyYesWrites) {
    sim::SimModule& cpu = fitCpu();
    frmRelays& w = open();
    w.VScroll_Max[1]->setValue(300);
    // Both answers leave the analyser untouched. Replies are queued before the click because the
    // question is asked and answered inside it.
    for (Reply reply : {Reply::No, Reply::Cancel}) {
        prompts.replies = {reply};
        control<QPushButton>(QStringLiteral("Command3"))->click();
        EXPECT_TRUE(writes().isEmpty());
    }
    EXPECT_EQ(prompts.shown[0].text, "Do you really want to save the settings in the analyser?");
    prompts.replies = {Reply::Yes};
    control<QPushButton>(QStringLiteral("Command3"))->click();
    // The cell holds OFF and then ON, low byte first: 250 is 25.0 %, and 188 + 2 * 256 = 700 is
    // 70.0 %, the slider's position 300.
    EXPECT_EQ(cpu.cell(8), (sim::Cell{250, 0, 188, 2}));
    // One save stores once, however many cells it writes.
    EXPECT_EQ(cpu.storeCount, 1);
    EXPECT_EQ(prompts.shown.last().text, "The settings have been saved.");
    // After a confirmed save the saved values are the new reference, so the mark goes although the
    // slider has not moved.
    EXPECT_FALSE(marked("RelOn_1"));
    EXPECT_TRUE(w.Timer1->isActive());
}

// A write's answer carries no refusal: the read after the save decides, and a setting the
// analyser does not hold as sent is named in place of the success box.
TEST_F(RelaysWindow, SettingsNotKeptAreNamedInPlaceOfTheSuccessBox) {
    const QString notKept = QStringLiteral(
        "These settings were not saved: the analyser did not answer, or it reads back another value:");
    const QString stopped = QStringLiteral("The settings could not be saved: the analyser did not answer.");
    // Each case pairs an edit in the window with a fault on the analyser's side. stores tells how
    // far the save got: 1 when the store command went out before the read-back found the trouble,
    // 0 when an unanswered write ended it earlier.
    const struct {
        const char* what;
        std::function<void(sim::SimModule&)> fault;
        std::function<void(frmRelays&)> edit;
        QString text;
        int stores;
    } cases[] = {
        {"thresholds acknowledged but not kept", [](sim::SimModule& cpu) { cpu.readOnly[6] = true; },
         [](frmRelays& w) { w.VScroll_Max[0]->setValue(500); }, notKept + QStringLiteral("\nRelay #1 ON at"),
         1},
        {"source acknowledged but not kept", [](sim::SimModule& cpu) { cpu.readOnly[9] = true; },
         [this](frmRelays&) {
             // Relay #2 was read with source 1, so entry 9 is a real change whose loss the
             // read-back can notice.
             QComboBox* list = control<QComboBox>(QStringLiteral("Combo1_1"));
             list->setCurrentIndex(9);
             emit list->activated(9);
         },
         notKept + QStringLiteral("\nSource (Relay #2)"), 1},
        {"a write unanswered stops the save",
         [this](sim::SimModule&) { bus.script = sim::leaveUnanswered(19, 8); },
         [](frmRelays& w) { w.VScroll_Max[1]->setValue(300); },
         stopped + u'\n' + notKept + QStringLiteral("\nRelay #2 ON at"), 0},
        {"a read-back unanswered confirms nothing",
         [this](sim::SimModule&) { bus.script = sim::leaveUnanswered(17, 10); }, [](frmRelays&) {},
         notKept + QStringLiteral("\nSource (Relay #1)\nSource (Relay #2)\nPV3 OFF at\nPV3 ON at\n"
                                  "Source (Open-drain output PV3)"),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimModule& cpu = fitCpu();
        frmRelays& w = open();
        c.edit(w);
        // The fault comes after opening and editing. Set earlier, it could spoil the first read,
        // and an incomplete read refuses the save before anything is written.
        c.fault(cpu);
        // Only the difference made by this save is compared further down.
        const int stores = cpu.storeCount;
        prompts.replies = {Reply::Yes};
        control<QPushButton>(QStringLiteral("Command3"))->click();
        // The first prompt is the question, the second the result. A failed save must not add a
        // success box.
        ASSERT_EQ(prompts.shown.size(), 2);
        EXPECT_EQ(prompts.shown[1].icon, Prompter::Icon::Error);
        // In the last case only cell 10 is left unanswered, yet all three sources are listed
        // beside PV3's thresholds, while those of relays #1 and #2 count as confirmed.
        EXPECT_EQ(prompts.shown[1].text, c.text);
        EXPECT_EQ(cpu.storeCount, stores + c.stores);
        // Faults are lifted before the next case, whose window has to load cleanly.
        bus.script = nullptr;
        cpu.readOnly.clear();
        // The window is deleted here because the next open() overwrites the pointer, and TearDown
        // would then reach only the last one.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete window.data();
    }
}

TEST_F(RelaysWindow, IncompleteReadRefusesTheSave) {
    sim::SimModule& cpu = fitCpu();
    // Set before open(), so it is the loading itself that misses a cell.
    bus.script = sim::leaveUnanswered(17, 98);
    frmRelays& w = open();
    EXPECT_FALSE(w.readComplete());
    // The analyser answers again from here on. The save is still refused, since it depends on what
    // was read at loading and not on the state of the line now.
    bus.script = nullptr;
    prompts.replies = {Reply::Yes};
    control<QPushButton>(QStringLiteral("Command3"))->click();
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(prompts.shown.last().text,
              "The relay settings were not all read from the analyser, so nothing is "
              "saved. Close the window and open it again.");
    EXPECT_EQ(cpu.storeCount, 0);
}

TEST_F(RelaysWindow, PollShowsStatesAndTheTestCountsDown) {
    sim::SimModule& cpu = fitCpu();
    // A cleared bit means switched on: 0xF9 has two bits clear, and two outputs, relays #1 and #2,
    // are on while PV3 is off.
    cpu.status[2] = 0xF9;
    frmRelays& w = open();
    w.PollRelayStatus();
    EXPECT_EQ(text("lblStatus_0"), "ON");
    EXPECT_EQ(text("lblStatus_2"), "OFF");
    EXPECT_TRUE(control<QLabel>(QStringLiteral("lbl2_0"))->isVisible());
    EXPECT_FALSE(control<QLabel>(QStringLiteral("lbl1_0"))->isVisible());

    QPushButton* test = control<QPushButton>(QStringLiteral("Command1_1"));
    bus.clearReceived();
    test->click(); // relay #2 is on: switch it off
    EXPECT_EQ(cellFrames(16, 15), (QList<QByteArray>{bytes({16, 0, 15, 0, 1, 8, 0, 0})}));
    // The tabs stay locked for as long as the test runs.
    EXPECT_FALSE(w.SSTab1->isEnabled());
    test->click(); // ignored while the test runs
    // The second click sent nothing, so the count of frames is unchanged.
    EXPECT_EQ(cellFrames(16, 15).size(), 1);
    QStringList counted;
    // The countdown is driven by polls, two to a displayed second: poll 0 and 1 show 7, poll 15
    // shows 7 - 15 / 2 = 0 in whole numbers. The seventeenth poll, after the loop, ends the test
    // and unlocks the tabs.
    for (int tick = 0; tick < 16; ++tick) {
        w.PollRelayStatus();
        counted << test->text();
    }
    EXPECT_EQ(counted, QStringList({"Test: 7s", "Test: 7s", "Test: 6s", "Test: 6s", "Test: 5s", "Test: 5s",
                                    "Test: 4s", "Test: 4s", "Test: 3s", "Test: 3s", "Test: 2s", "Test: 2s",
                                    "Test: 1s", "Test: 1s", "Test: 0s", "Test: 0s"}));
    EXPECT_FALSE(w.SSTab1->isEnabled());
    w.PollRelayStatus();
    EXPECT_EQ(test->text(), "Test");
    EXPECT_TRUE(w.SSTab1->isEnabled());
}

TEST_F(RelaysWindow, UnansweredPollStopsTheTimer) {
    fitCpu();
    frmRelays& w = open();
    // The timer is looked at after two silent polls, so this does not settle whether one would be
    // enough.
    bus.faults().silent = true;
    w.PollRelayStatus();
    w.PollRelayStatus();
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(RelaysWindow, ACommandTheProgramTurnedAwayDoesNotStopThePoll) {
    fitCpu();
    frmRelays& w = open();
    // Left behind by a command another part of the program had turned away.
    linkState().NoAnswer = true;
    linkState().CommandRefused = true;
    w.PollRelayStatus();
    // Taken as the poll's own, the old flags would stop the timer. The poll has to send its
    // request and judge by the answer to that. One frame is expected because open() cleared the
    // earlier ones.
    EXPECT_EQ(framesOf(9).size(), 1) << "the status was asked";
    EXPECT_TRUE(w.Timer1->isActive());
}

TEST_F(RelaysWindow, ClosingAfterASourceChangeAsks) {
    sim::SimModule& cpu = fitCpu();
    int sessionsEnded = 0;
    detectionHooks().refreshMenus = [&sessionsEnded](bool) { ++sessionsEnded; };
    open();
    QComboBox* list = control<QComboBox>(QStringLiteral("Combo1_1"));
    list->setCurrentIndex(9);
    emit list->activated(9);
    prompts.replies = {Reply::Cancel};
    EXPECT_FALSE(closeWindow());
    // After Cancel the window stays, but polling is expected to be stopped.
    EXPECT_FALSE(window->Timer1->isActive());
    prompts.replies = {Reply::No};
    // No closes the window and drops the change: nothing is written or stored.
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(cpu.storeCount, 0);
    // The hook refers to a local counter, so it must be removed before the test returns.
    detectionHooks().refreshMenus = nullptr;
}

TEST_F(RelaysWindow, YesOnClosingWithAFailedSaveKeepsTheWindow) {
    sim::SimModule& cpu = fitCpu();
    frmRelays& w = open();
    // OFF goes down to 5.0 %. ON at 20.0 % is above it and does not move.
    w.VScroll_Min[0]->setValue(950);
    // An empty reply leaves the frame unanswered, and nullopt lets the simulator answer as usual.
    // The silent cell 8 belongs to relay #2 although relay #1 was edited: the save writes
    // unchanged cells too.
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.size() == 8 && std::uint8_t(f.at(0)) == 19 && f.at(2) == 8)
            return QByteArray();
        return std::nullopt;
    };
    prompts.replies = {Reply::Yes};
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(prompts.shown.last().text, "The settings could not be saved: the analyser did not answer.");
    EXPECT_EQ(cpu.storeCount, 0);
    // A failed save has to release the busy flag, otherwise the second attempt could be held up by
    // the first.
    EXPECT_FALSE(coreState().Busy);
    bus.script = nullptr;
    prompts.replies = {Reply::Yes};
    EXPECT_TRUE(closeWindow());
    // OFF is 50 (5.0 %) and ON is 200 (20.0 %), so the edit survived the failed attempt.
    EXPECT_EQ(cpu.cell(6), (sim::Cell{50, 0, 200, 0}));
}

TEST_F(RelaysWindow, PicturesByKindWithFallback) {
    useProgramFolderWithPicture(QStringLiteral("R0_orvixIII_off.jpg"));
    sim::SimModule& cpu = fitCpu(224);
    // All bits set means everything is off, the state for which the single picture exists.
    cpu.status[2] = 0xFF;
    frmRelays& w = open();
    w.PollRelayStatus();
    EXPECT_FALSE(w.Picture3[0]->pixmap().isNull());
    // Relay #2 has no file in the folder, and its label is left without a pixmap.
    EXPECT_TRUE(w.Picture3[1]->pixmap().isNull());
}

// What the user reads over each column and beside each row of relay #1's tab and the summary.
TEST_F(RelaysWindow, HeadingsStandOverWhatTheyName) {
    fitCpu();
    frmRelays& w = open();
    w.resize(w.sizeHint());
    // Geometry is read below, so the layout has to settle at the new size first.
    QCoreApplication::processEvents();
    enum class Place { Above, Beside };
    struct Heading {
        const char* name;
        const char* text;
        Place place;
        std::vector<const char*> controls;
    };
    const Heading headings[] = {
        {"LabelMode_0", "Source:", Place::Above, {"Combo1_0"}},
        {"Label2_0", "Relay\nON", Place::Above, {"VScroll_Max_0", "Text1_0"}},
        {"Label3_0", "Relay\nOFF", Place::Above, {"VScroll_Min_0", "Text2_0"}},
        {"lblRowOn_0", "ON", Place::Beside, {"Label12_0", "lblJedHi_0", "lblAnaOutMax_0", "lblMax_0"}},
        {"lblRowOff_0", "OFF", Place::Beside, {"Label11_0", "lblJedLo_0", "lblAnaOutMin_0", "lblMin_0"}},
        {"txtStatus_0", "State:", Place::Beside, {"lblStatus_0"}},
        {"Opis_6", "Source:", Place::Beside, {"lblSource_0"}},
        {"txtOpisOn_0", "Relay #1 ON at:", Place::Beside, {"RelOn_0"}},
        {"txtOpisOff_0", "Relay #1 OFF at:", Place::Beside, {"RelOFF_0"}},
    };
    // Each output's summary stands in a group titled with the output's name.
    const std::pair<const char*, std::vector<const char*>> groups[] = {
        {"Relay #1", {"lblStatus_0", "lblSource_0", "RelOn_0", "RelOFF_0"}},
        {"Relay #2", {"lblStatus_1", "lblSource_1", "RelOn_1", "RelOFF_1"}},
        {"PV3", {"lblStatus_2", "lblSource_2"}},
    };
    for (const auto& [title, controls] : groups)
        for (const char* name : controls) {
            // The group must be the direct parent. With another widget in between, the cast gives
            // null and the assertion stops the test.
            const auto* group =
                qobject_cast<const QGroupBox*>(control<QWidget>(QString::fromLatin1(name))->parentWidget());
            ASSERT_NE(group, nullptr) << name;
            EXPECT_EQ(group->title(), QString::fromUtf8(title)) << name;
        }
    // Positions are relative to each widget's parent, and headings and controls may have different
    // parents. Mapping both into the window makes them comparable.
    const auto inWindow = [&w](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    for (const Heading& h : headings) {
        const QLabel* heading = control<QLabel>(QString::fromLatin1(h.name));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(), QString::fromUtf8(h.text)) << h.name;
        EXPECT_TRUE(heading->isVisible()) << h.name;
        const QRect head = inWindow(heading);
        for (const char* name : h.controls) {
            const QWidget* c = control<QWidget>(QString::fromLatin1(name));
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->isVisible()) << name;
            const QRect r = inWindow(c);
            // A heading stands above when the control's centre lies within its width and the
            // control starts no higher than its last pixel row. QRect::bottom() is top + height -
            // 1, so that one shared row is tolerated.
            if (h.place == Place::Above) {
                EXPECT_GE(r.center().x(), head.left()) << h.name << " over " << name;
                EXPECT_LE(r.center().x(), head.right()) << h.name << " over " << name;
                EXPECT_GE(r.top(), head.bottom()) << h.name << " over " << name;
            } else {
                // Beside is the same rule turned round: the centre lies within the heading's
                // height and the control starts at or right of its last pixel column.
                EXPECT_GE(r.center().y(), head.top()) << h.name << " beside " << name;
                EXPECT_LE(r.center().y(), head.bottom()) << h.name << " beside " << name;
                EXPECT_GE(r.left(), head.right()) << h.name << " beside " << name;
            }
        }
    }
}

} // namespace
