// The work-cycle window, offscreen, through its named controls, against the simulated analyser.
#include "common/EnglishTexts.h"
#include "common/ProgramFont.h"
#include "common/SourceTree.h"
#include "settings/CycleFixture.h"

#include "core/CoreState.h"
#include "settings/CyclePictureView.h"
#include "settings/frmCycleTime.h"
#include "spinbox/SpinnerBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

namespace {

// Drives a real frmCycleTime without a visible desktop: a test fits a simulated unit, opens the
// window, works its named controls, then checks three things, namely what the controls show, which
// frames reached the bus and which prompts came up. The unit's cells and status bytes have to be
// prepared before open(), because the window reads its settings as it opens. The window, the bus
// record, the prompts and the global core state are shared by these helpers, so the order of
// preparing, opening and clearing decides what a check sees.
class CycleWindow : public CycleFixture {
protected:
    // A failed ASSERT leaves a test halfway, possibly with the live read-out still running. The
    // timer is therefore stopped and Busy cleared before the window is destroyed, and the window
    // goes before the base fixture takes down what it talks to. Busy and ServiceMode live in
    // global state, so a value left behind would carry over into the next test in the same
    // process.
    void TearDown() override {
        if (window) {
            window->Timer1->stop();
            coreState().Busy = false;
        }
        window.reset();
        coreState().ServiceMode = false;
        CycleFixture::TearDown();
    }

    // The window is shown and its pending events are run first; then the frames and prompts of the
    // opening are thrown away. Later checks such as an empty writesAndCommands() thus speak only
    // of what the test itself set off. A test that needs to see a message from the opening can't
    // use this helper as it stands.
    frmCycleTime& open() {
        appState().ProgramFolder = ShippedResources();
        window = std::make_unique<frmCycleTime>();
        window->show();
        QApplication::processEvents();
        bus.clearReceived();
        prompts.shown.clear();
        return *window;
    }

    // Looks the control up by object name and type through all levels of the window. EXPECT_NE
    // records the missing name but doesn't stop the test, so the caller still receives the null
    // pointer; the recorded name tells which lookup went wrong if the test then crashes.
    template <typename Control> Control* control(const QString& name) const {
        Control* found = window->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    bool marked(const QString& name) const { return frmCycleTime::IsMarked(control<QWidget>(name)); }
    // Qt emits activated only when a user picks an entry, not when the index is set from code.
    // Setting the index alone would leave a handler of that signal uncalled, so the signal is sent
    // by hand after the index is in place.
    void chooseWorkMode(int index) {
        window->cbWorkMode->setCurrentIndex(index);
        emit window->cbWorkMode->activated(index);
    }
    QStringList shownTexts() const {
        QStringList out;
        for (const auto& s : prompts.shown)
            out << s.text;
        return out;
    }
    // Picks frames by their first byte, the command number. 0 is the one the restart sends, 16 and
    // 19 are those that write cells, so an empty list shows that nothing was changed or commanded
    // since the record was last cleared.
    QList<QByteArray> writesAndCommands() const { return of(frames(), {0, 16, 19}); }

    // Null until open() and again after reset(). Assigning from make_unique builds the new window
    // before the old one is destroyed, so tests that open more than once reset this first and
    // never have two windows on the same bus.
    std::unique_ptr<frmCycleTime> window;
};

// Fixes the starting point the other tests lean on. The times belong together: 15 minutes of purge
// and 1:45 of measurement make the full cycle of 2 hours, which the drawing tests use as 900, 6300
// and 7200 seconds.
TEST_F(CycleWindow, OpensOnTheSettingsAsReadWithNothingMarked) {
    fitCycleUnit(230);
    frmCycleTime& w = open();
    EXPECT_EQ(control<SpinnerBox>("DTFull")->ValueTime(), "02:00:00");
    EXPECT_EQ(control<SpinnerBox>("DTvent")->ValueTime(), "00:15:00");
    EXPECT_EQ(control<SpinnerBox>("DTMeasTime")->ValueTime(), "01:45:00");
    EXPECT_EQ(control<SpinnerBox>("DTPicker2")->ValueTime(), "00:15:00");
    EXPECT_EQ(control<QComboBox>("cbWorkMode")->currentText(), "Continuous cycle");
    EXPECT_TRUE(control<QRadioButton>("optInput1_1")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("optInput2_0")->isChecked());
    EXPECT_EQ(control<QLabel>("txtInfo1")->text(), "Restart the work cycle");
    EXPECT_EQ(control<QLineEdit>("txtFluvan")->text(), "15/03/2027");
    EXPECT_EQ(control<QTimeEdit>("dtFluvan")->time(), QTime(6, 30));
    EXPECT_EQ(w.windowTitle(), "Work modes and operating cycle");
    EXPECT_FALSE(w.SettingsChanged());
    for (const char* name :
         {"Label20", "Label21", "Label4", "Label8", "Label1_0", "lblFluvan1", "lblFluvan2"})
        EXPECT_FALSE(marked(name)) << name;
    EXPECT_TRUE(control<QWidget>("frmCycleGraph")->isVisibleTo(&w));
    EXPECT_FALSE(control<QWidget>("picInfo")->isVisibleTo(&w));
    EXPECT_EQ(control<QLabel>("lblLegend4")->text(), "Measurement");
}

// A mark follows from comparing the value with the one read, not from the act of editing. Going to
// 02:30:00 and back to 02:00:00 must therefore clear both the label and SettingsChanged().
TEST_F(CycleWindow, ATypedFullCycleIsMarkedUntilTypedBack) {
    fitCycleUnit(230);
    frmCycleTime& w = open();
    SpinnerBox* full = control<SpinnerBox>("DTFull");
    full->setValueTime("02:30:00");
    EXPECT_TRUE(marked("Label20"));
    EXPECT_TRUE(w.SettingsChanged());
    full->setValueTime("02:00:00");
    EXPECT_FALSE(marked("Label20"));
    EXPECT_FALSE(w.SettingsChanged());
}

TEST_F(CycleWindow, APurgeHoursByteIsAChangeAtOnce) {
    SimModule& m = fitCycleUnit(230);
    // Time cells hold seconds, minutes and hours in that order, with two decimal digits to a byte,
    // so this purge time is 01:15:00. The box shows 00:15:00 without the hour, and since that
    // differs from what the cell holds, the window counts as changed before anyone has typed. The
    // cell must be set before open() to be part of the first read.
    m.setCell(18, {0x00, 0x15, 0x01, 0});
    frmCycleTime& w = open();
    EXPECT_EQ(control<SpinnerBox>("DTvent")->ValueTime(), "00:15:00");
    EXPECT_TRUE(marked("Label21"));
    EXPECT_TRUE(w.SettingsChanged());
}

TEST_F(CycleWindow, TimesAreLimitedOutsideServiceModeOnly) {
    fitCycleUnit(230);
    open();
    SpinnerBox* purge = control<SpinnerBox>("DTvent");
    // Outside service mode a typed time is corrected, and not by a plain clamp: 00:07:30 goes up
    // to 00:10:00, while 00:16:00 drops to 00:05:00.
    purge->setValueTime("00:07:30");
    EXPECT_EQ(purge->ValueTime(), "00:10:00");
    purge->setValueTime("00:16:00");
    EXPECT_EQ(purge->ValueTime(), "00:05:00");
    EXPECT_FALSE(control<SpinnerBox>("DTPicker2")->Enabled());

    // The old window is destroyed before service mode is switched on and a new one opened. That
    // also destroys its boxes, so the purge pointer is dangling from here until it is looked up
    // again below.
    window.reset();
    coreState().ServiceMode = true;
    open();
    purge = control<SpinnerBox>("DTvent");
    purge->setValueTime("00:07:30");
    EXPECT_EQ(purge->ValueTime(), "00:07:30");
    EXPECT_TRUE(control<SpinnerBox>("DTPicker2")->Enabled());
}

// Follows the live read-out from start to stop. While it runs, Busy is set, the close button and
// the time boxes are disabled and close() is refused; Esc ends the read-out without closing, after
// which the window takes orders again.
TEST_F(CycleWindow, TheReadOutDisablesCloseAndRefusesClosingUntilStopped) {
    SimModule& m = fitCycleUnit(230);
    // Status 2 is the phase the window words as measuring, and the picture file and the colour
    // checked below both depend on it. It is set before the read-out starts, so the first answer
    // already carries it.
    m.status[1] = 0x02;
    frmCycleTime& w = open();
    control<QPushButton>("cmdOdczyt")->click();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(coreState().Busy);
    EXPECT_FALSE(control<QPushButton>("Command1")->isEnabled());
    EXPECT_FALSE(control<SpinnerBox>("DTFull")->Enabled());
    EXPECT_TRUE(control<QWidget>("picInfo")->isVisibleTo(&w));
    EXPECT_TRUE(control<QWidget>("webStanCyklu")->isVisibleTo(&w));
    EXPECT_EQ(control<QPushButton>("cmdOdczyt")->text(), "Stop live state");
    // qWaitFor keeps the event loop turning, which lets Timer1 fire and the status arrive. The 30
    // seconds are an upper limit; the wait ends as soon as the text appears. The assertion is
    // fatal because the checks after it mean nothing without a first answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.lblInfoCycle->text().isEmpty(); }, 30000));
    EXPECT_TRUE(w.lblInfoCycle->text().startsWith("Measuring"));
    // The fixture's CPU has no auxiliary channel configured.
    EXPECT_EQ(w.webStanCyklu->property("pictureFile").toString(), "cycle_1_measure_full.gif");
    EXPECT_FALSE(w.webStanCyklu->pixmap().isNull());
    EXPECT_TRUE(w.picCycle->lblCycleTime3->isVisibleTo(&w));
    EXPECT_EQ(w.picCycle->lblCycleTime3->palette().color(QPalette::Window),
              CyclePictureView::MeasurementColour);

    // close() only asks the window. During the read-out the window turns the request down, so it
    // is still visible here with the timer running.
    w.close();
    EXPECT_TRUE(w.isVisible());
    // Esc stops the read-out; the window stays.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(control<QPushButton>("Command1")->isEnabled());
    EXPECT_FALSE(w.picCycle->lblCycleTime3->isVisibleTo(&w));
    EXPECT_TRUE(control<QWidget>("Frame3")->isVisibleTo(&w));
}

TEST_F(CycleWindow, ALostLinkStopsTheReadOutAndLeavesOnlyClose) {
    SimModule& m = fitCycleUnit(230);
    frmCycleTime& w = open();
    control<QPushButton>("cmdOdczyt")->click();
    // The link is cut only after the read-out has started. The counter is zeroed first because the
    // frames of the opening have already been counted; with a limit of 0 the unit then falls
    // silent from the next frame on.
    m.framesHeard = 0;
    m.silentAfterFrames = 0;
    // Nobody presses stop here: the window has to notice the missing answers itself and switch its
    // timer off. Busy must fall with it, or closing would stay refused on a dead link.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Timer1->isActive(); }, 30000));
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(control<QPushButton>("Command1")->isEnabled());
    // Saving, the read-out, the factory settings and the restart all need the analyser, so they
    // are locked once the link is lost. Command1 stays enabled, which leaves a way out of the
    // window.
    for (const char* name : {"cmdZapis", "cmdOdczyt", "Command2", "Command7"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(control<QWidget>("cbWorkMode")->isEnabled());
}

TEST_F(CycleWindow, InputTabsAndPicturesFollowTheType) {
    struct Case {
        int type;
        std::array<int, 3> firmware;
        bool in2;
        const char* picture;
    };
    // Each row gives a unit type, its firmware, whether the second input's tab is shown and the
    // one picture expected for the first input. Of these four types only 28 shows the second tab.
    const Case cases[] = {
        {152, {10, 0, 0}, false, "picIn1_DodeRiri"},
        {144, {10, 0, 0}, false, "picIn1_fluvan"},
        {27, {9, 0, 0}, false, "picIn1_velird"},
        {28, {9, 0, 0}, true, "picIn1_orvix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        fitCycleUnit(c.type, c.firmware);
        frmCycleTime& w = open();
        EXPECT_EQ(w.SSTab1->isTabVisible(1), c.in2);
        // All four pictures are checked for each type, so a second picture left visible beside the
        // right one fails as well. The window is reset at the end of the round because the next
        // type is fitted and read anew.
        for (const char* picture : {"picIn1_orvix", "picIn1_velird", "picIn1_fluvan", "picIn1_DodeRiri"})
            EXPECT_EQ(control<QWidget>(picture)->isVisibleTo(&w), QByteArray(picture) == c.picture)
                << picture;
        window.reset();
    }
}

// Work mode 1 unlocks the timetable in two steps: the mode enables the tick boxes, and a tick
// enables the start time beside it. Going back to mode 0 locks both, even though the tick itself
// was not taken away.
TEST_F(CycleWindow, TheTimetableEnablesItsEntriesAndDrawsTicketOnes) {
    fitCycleUnit(230);
    frmCycleTime& w = open();
    EXPECT_FALSE(control<QCheckBox>("Check1_3")->isEnabled());
    chooseWorkMode(1);
    EXPECT_TRUE(marked("cbWorkMode"));
    EXPECT_FALSE(control<QWidget>("Picture1")->isVisibleTo(&w));
    QCheckBox* tick = control<QCheckBox>("Check1_3");
    QTimeEdit* start = control<QTimeEdit>("DTPicker1_3");
    ASSERT_TRUE(tick->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    // The time is set while its box is still disabled, which Qt allows from code. The single tick
    // that follows then brings the entry into the drawing already at 06:00.
    start->setTime(QTime(6, 0));
    tick->click();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(marked("Label1_3"));
    EXPECT_FALSE(marked("Label1_13"));

    const modSettings::PictureModel& model = w.picCycle->model();
    // Only the ticked entry may be drawn, and the size has to be right before cycles[0] is
    // touched. Entry names count from 0 and drawn numbers from 1, so Check1_3 appears as number 4.
    ASSERT_EQ(model.cycles.size(), 1);
    const double tps = model.scale.twipsPerSecond;
    EXPECT_EQ(model.scale.hourWidth, w.picCycle->pictureWidthTwips() / 25);
    EXPECT_EQ(model.cycles[0].number, 4);
    // Positions are seconds since midnight times the scale: 06:00 is 21600 seconds. The
    // measurement bar is as wide as purge and measurement together, 900 + 6300 = 7200 seconds, not
    // the measurement alone.
    EXPECT_DOUBLE_EQ(model.cycles[0].x, 21600 * tps);
    EXPECT_DOUBLE_EQ(model.cycles[0].purgeWidth, 900 * tps);
    EXPECT_DOUBLE_EQ(model.cycles[0].measurementWidth, (900 + 6300) * tps);

    chooseWorkMode(0);
    EXPECT_FALSE(tick->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(control<QWidget>("Picture1")->isVisibleTo(&w));
}

TEST_F(CycleWindow, TheContinuousCycleIsDrawnFromNineCyclesBeforeTheNextZeroing) {
    SimModule& m = fitCycleUnit(230);
    // The simulated clock is pinned to 22:00 on a fixed day, so the drawing doesn't depend on when
    // the test is run. It is installed before open() because the window draws from what it reads
    // then.
    sim::installRunningCycle(m, [] { return QDateTime(QDate(2027, 1, 10), QTime(22, 0)); });
    frmCycleTime& w = open();
    const modSettings::PictureModel& model = w.picCycle->model();
    ASSERT_FALSE(model.cycles.isEmpty());
    const double tps = model.scale.twipsPerSecond;
    // Next zeroing at 06:30:00, full cycle 2 h.
    EXPECT_DOUBLE_EQ(model.cycles[0].x, std::nearbyint((6.5 * 3600 - 9 * 7200) * tps));
    EXPECT_DOUBLE_EQ(model.cycles[1].x - model.cycles[0].x, 7200 * tps);
    // The row of cycles ends before it runs out of the picture: the last start, moved by the
    // picture's left offset and 30 more, still lies within the width.
    EXPECT_LE(model.cycles.last().x + w.picCycle->pictureLeftTwips() + 30, w.picCycle->pictureWidthTwips());
}

TEST_F(CycleWindow, ClosingWithChangesAsksAndCancelKeepsTheEdits) {
    SimModule& m = fitCycleUnit(230);
    frmCycleTime& w = open();
    control<SpinnerBox>("DTFull")->setValueTime("02:30:00");

    // The reply is queued before close(), because the question is asked and answered inside that
    // call. Cancel has to leave both the window and the typed 02:30:00 as they were.
    prompts.replies = {Prompter::Reply::Cancel};
    w.close();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "The work-cycle settings have been changed.\nSave them in the analyser?");
    EXPECT_EQ(prompts.shown[0].buttons, Prompter::Buttons::YesNoCancel);
    EXPECT_EQ(control<SpinnerBox>("DTFull")->ValueTime(), "02:30:00");

    // The edit is still pending, so the second close() asks again. No closes the window without a
    // write frame and without a store in the unit.
    prompts.replies = {Prompter::Reply::No};
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(writesAndCommands().isEmpty());
    EXPECT_EQ(m.storeCount, 0);
}

TEST_F(CycleWindow, SavingWritesWarmingInWholeMinutesAndShowsWhatWasReadBack) {
    SimModule& m = fitCycleUnit(230);
    // Service mode comes before open(), since the warming time box is disabled without it.
    coreState().ServiceMode = true;
    frmCycleTime& w = open();
    control<SpinnerBox>("DTPicker2")->setValueTime("00:20:45");
    control<QPushButton>("cmdZapis")->click();
    EXPECT_TRUE(shownTexts().contains("The settings have been written to the analyser."));
    // Of 00:20:45 only the minutes reach the cell, as 0x20 for 20, and the seconds byte is 0. The
    // box then shows 00:20:00 because it is filled from the read-back; had it kept the typed text,
    // the dropped 45 seconds would go unseen. One save makes one store.
    EXPECT_EQ(m.cell(16), (sim::Cell{0, 0x20, 0, 0}));
    EXPECT_EQ(m.storeCount, 1);
    EXPECT_EQ(control<SpinnerBox>("DTPicker2")->ValueTime(), "00:20:00");
    EXPECT_FALSE(w.SettingsChanged());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(CycleWindow, AfterAnIncompleteReadNeitherSaveNorYesOnClosingWrites) {
    SimModule& m = fitCycleUnit(230);
    // One cell stays silent during the opening only. It answers again before the save, so the
    // refusal can't come from a fresh failure: the window must remember that its first read was
    // incomplete and write nothing.
    m.silentCells.insert(12);
    frmCycleTime& w = open();
    m.silentCells.clear();
    control<SpinnerBox>("DTFull")->setValueTime("03:00:00");
    control<QPushButton>("cmdZapis")->click();
    EXPECT_TRUE(shownTexts().contains("Not every setting could be read from the analyser, so nothing was "
                                      "written. Close the window and open it again."));
    EXPECT_TRUE(writesAndCommands().isEmpty());

    // The same message was already shown by the save button. Without clearing the list, the check
    // after close() would find the old one and pass even if the Yes path said nothing.
    prompts.shown.clear();
    prompts.replies = {Prompter::Reply::Yes};
    w.close();
    EXPECT_TRUE(shownTexts().contains("Not every setting could be read from the analyser, so nothing was "
                                      "written. Close the window and open it again."));
    EXPECT_TRUE(writesAndCommands().isEmpty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(CycleWindow, RestartIsSentOnlyOutsideWarming) {
    SimModule& m = fitCycleUnit(230);
    // Status 0 is warming, in which the restart is refused with a message and no command frame
    // goes out.
    m.status[1] = 0x00;
    open();
    control<QPushButton>("Command7")->click();
    EXPECT_TRUE(
        shownTexts().contains("The analyser takes this command only while it purges, measures or waits."));
    EXPECT_TRUE(framesOf(0).isEmpty());

    // The status changes under the open window and the same button is pressed again, so the click
    // has to go by the unit's present phase and not by the one found earlier. CurrentPhase() then
    // reports the same 2.
    m.status[1] = 0x02;
    prompts.shown.clear();
    control<QPushButton>("Command7")->click();
    EXPECT_EQ(prompts.shown.first().text, "Restart the operating cycle now?");
    EXPECT_EQ(framesOf(0), (QList<QByteArray>{bytes({0, 0, 1, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(window->CurrentPhase(), 2);
}

TEST_F(CycleWindow, ZeroingEntriesAreCheckedAsTyped) {
    fitCycleUnit(230);
    frmCycleTime& w = open();
    chooseWorkMode(w.cbWorkMode->findText("Zeroing every N days"));
    QLineEdit* period = control<QLineEdit>("txtFluvanPeriod");
    ASSERT_TRUE(period->isVisibleTo(&w));
    period->setFocus();
    period->selectAll();
    // Typing replaces the selected text. 3 alone is within 1 to 30, 31 is not, so the message
    // comes up while typing and the box is left at 1, the low end of the range.
    QTest::keyClicks(period, "31");
    EXPECT_EQ(period->text(), "1");
    EXPECT_TRUE(shownTexts().contains("The period must be a number of days from 1 to 30."));

    QLineEdit* date = control<QLineEdit>("txtFluvan");
    date->setFocus();
    date->selectAll();
    // February has no 31st day, so Return brings the message and the box falls back to today's
    // date.
    QTest::keyClicks(date, "31/02/2030");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(shownTexts().contains("This is not a date."));
    EXPECT_EQ(date->text(), QDate::currentDate().toString("dd/MM/yyyy"));

    date->selectAll();
    // This is a real date outside the years the analyser can keep, and it is treated differently
    // from the one above: the message appears, but the text stays and is marked as a change. The
    // save has to refuse it later for that reason.
    QTest::keyClicks(date, "01/01/2100");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(shownTexts().contains("The analyser keeps dates from 01/01/2000 to 31/12/2099 only."));
    EXPECT_EQ(date->text(), "01/01/2100");
    EXPECT_TRUE(marked("lblFluvan2"));
    // The save refuses a year it would store as another.
    prompts.shown.clear();
    control<QPushButton>("cmdZapis")->click();
    EXPECT_TRUE(shownTexts().contains("The analyser keeps dates from 01/01/2000 to 31/12/2099 only."));
    EXPECT_TRUE(writesAndCommands().isEmpty());
}

TEST_F(CycleWindow, DefaultsReportAnUnansweredWriteAndShowWhatTheAnalyserHolds) {
    SimModule& m = fitCycleUnit(230);
    // Cell 17 is given 03:30:00 so that the factory value of 02:00:00 shows up as a visible change
    // once the settings have been written and read back.
    m.setCell(17, {0x00, 0x30, 0x03, 0});
    open();
    EXPECT_EQ(control<SpinnerBox>("DTFull")->ValueTime(), "03:30:00");
    control<QPushButton>("Command2")->click();
    EXPECT_EQ(shownTexts(), (QStringList{"Write the factory settings of the work cycle to the analyser?",
                                         "The settings have been saved."}));
    EXPECT_EQ(control<SpinnerBox>("DTFull")->ValueTime(), "02:00:00");
    // Writing the factory settings does not end in a store, unlike the save button, which makes
    // one.
    EXPECT_EQ(m.storeCount, 0);

    // A write that goes unanswered is not reported as done; every write is still sent.
    m.silentCells.insert(18);
    m.setCell(17, {0x00, 0x30, 0x03, 0});
    prompts.shown.clear();
    bus.clearReceived();
    control<QPushButton>("Command2")->click();
    // Only the question and the first report are compared, because further messages may follow
    // them. Cell 18 gives no answer, yet cell 19 must still be written and cell 17 must hold 2
    // hours again, so one failed write doesn't end the series.
    EXPECT_EQ(shownTexts().mid(0, 2),
              (QStringList{"Write the factory settings of the work cycle to the analyser?",
                           "The settings could not be saved: the analyser did not answer."}));
    EXPECT_TRUE(cells({19}).contains(19));
    EXPECT_EQ(m.cell(17), (sim::Cell{0, 0, 0x02, 0}));
}

// What the window says, in English, against what lies under it.
class CycleWindowTexts : public CycleWindow {
protected:
    // The texts are loaded before any test calls open(), so the window is built and laid out with
    // the wording that is measured.
    void SetUp() override {
        CycleWindow::SetUp();
        LoadEnglishTexts();
    }
    // Exists from the construction of the test object until after TearDown has destroyed the
    // window, so it spans the window's whole life.
    ProgramFont programFont;
    // The part of the time box's edit that shows: within the frame and left of the arrows.
    static int shownTextWidth(SpinnerBox* box) {
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* arrows = box->findChild<QWidget*>(QStringLiteral("UpDown1"));
        const int left = std::max(0, edit->x());
        return std::min(arrows->x(), edit->parentWidget()->width()) - left;
    }
};

TEST_F(CycleWindowTexts, TheTimetableFrameIsNamedForItInEveryModeAndTheNoteLooksDownAtThePicture) {
    fitCycleUnit(230);
    frmCycleTime& w = open();
    // Keeps the loop below from passing with an empty or shortened list of modes.
    ASSERT_GE(w.cbWorkMode->count(), 3);
    for (int mode = 0; mode < w.cbWorkMode->count(); ++mode) {
        chooseWorkMode(mode);
        SCOPED_TRACE(w.cbWorkMode->currentText().toStdString());
        EXPECT_TRUE(w.Frame3->title().startsWith(QStringLiteral("Timetable")))
            << w.Frame3->title().toStdString();
        EXPECT_TRUE(control<QCheckBox>("Check1_0")->isVisibleTo(&w));
    }
    chooseWorkMode(0); // the continuous cycle
    ASSERT_TRUE(w.frmCycleGraph->isVisibleTo(&w));
    EXPECT_TRUE(w.Label7->text().contains(QStringLiteral("below")));
    // The two widgets may sit in different parents, so both corners are mapped to the window
    // before they are compared. A larger y is further down, which is what makes the word "below"
    // true.
    EXPECT_GT(w.frmCycleGraph->mapTo(&w, QPoint()).y(), w.Label7->mapTo(&w, QPoint()).y());
}

TEST_F(CycleWindowTexts, TimeBoxesShowEveryDigitAndTheClockBoxItsWholeText) {
    fitCycleUnit(230);
    frmCycleTime& w = open();
    // The width wanted is that of the text 12:00:00 in the box's own font with 5 pixels to spare.
    // It is taken from the literal, so it doesn't matter whether a box corrects the time it is
    // given.
    for (SpinnerBox* box : {w.DTFull, w.DTvent, w.DTMeasTime, w.DTPicker2, w.DTSample}) {
        box->setValueTime(QStringLiteral("12:00:00"));
        const QFontMetrics metrics(box->Font());
        EXPECT_GE(shownTextWidth(box), metrics.horizontalAdvance(QStringLiteral("12:00:00")) + 5)
            << box->objectName().toStdString();
    }
    // A larger font widens the box as the layout runs again.
    w.DTFull->setFontSize(14);
    // Each layout from the box up to the window asks again in a turn of its own.
    for (int turn = 0; turn < 6; ++turn)
        QApplication::processEvents();
    EXPECT_GE(shownTextWidth(w.DTFull), QFontMetrics(w.DTFull->Font()).horizontalAdvance("12:00:00") + 5);

    const QString clock = QStringLiteral("18:37:25 (O)");
    // The clock text moves with the cursor, so both ends of the day are tried, where it could
    // stick out: 0 and 86399, the last second before midnight, with 18:00 between them.
    for (qint64 seconds : {qint64(0), qint64(18 * 3600), qint64(86399)}) {
        w.picCycle->ShowTimeCursor(seconds, 1);
        w.picCycle->setClockText(clock);
        const QLabel* text = w.picCycle->lblCycleTime3;
        EXPECT_GE(text->width(), QFontMetrics(text->font()).horizontalAdvance(clock)) << seconds;
        // A geometry is given in the coordinates of the parent, so the label is checked against
        // its parent and the parent against the picture, one level at a time.
        EXPECT_TRUE(text->parentWidget()->rect().contains(text->geometry())) << seconds;
        EXPECT_TRUE(w.picCycle->rect().contains(text->parentWidget()->geometry())) << seconds;
    }
}

TEST_F(CycleWindowTexts, InputTabsShowDrawnPicturesOfTheirInput) {
    fitCycleUnit(230);
    frmCycleTime& w = open();
    // All five pictures are looked at, whether or not the fitted type shows them, because an empty
    // one would otherwise come to light only with another unit.
    for (QLabel* picture :
         {w.picIn1_orvix, w.picIn1_velird, w.picIn1_fluvan, w.picIn1_DodeRiri, w.picIn2_orvix}) {
        EXPECT_TRUE(picture->text().isEmpty()) << picture->objectName().toStdString();
        EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
    }
}

TEST_F(CycleWindowTexts, TheLiveViewKeepsTheWindowWithinTheScreen) {
    SimModule& m = fitCycleUnit(230);
    sim::installRunningCycle(m, [] { return QDateTime(QDate(2027, 1, 10), QTime(22, 0)); });
    frmCycleTime& w = open();
    w.cmdOdczyt->click();
    ASSERT_TRUE(w.Timer1->isActive());
    // The live view changes what is shown, and the new size settles only when events are run. Both
    // limits are checked with the view open, and the height again once it has been closed.
    QApplication::processEvents();
    EXPECT_LE(w.height(), 768);
    EXPECT_LE(w.width(), 1366);
    w.cmdOdczyt->click();
    QApplication::processEvents();
    EXPECT_LE(w.height(), 768);
}

} // namespace
