// The one-channel NTC calibration dialog, offscreen on the simulated two-channel slot module and
// stand-alone sensors, by its controls' names: its channel, opening measuring, the live boxes,
// the calibration and the refusals that send nothing.
#include "common/DuringAWait.h"
#include "ir/compensation/NtcFixture.h"

#include "ir/compensation/diaRizuZANTCCalib.h"
#include "link/WindowSequence.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace {

class NtcOneChannel : public NtcFixture {
protected:
    // Builds the dialog for the channel that ChannelFor picks from the link's module type and the
    // pressed calib button, so slotModule() or standAlone() must have run before. With no channel
    // the expectation fails and 9 stands in, which lets the test go on to its end.
    diaRizuZANTCCalib& open(bool stop = true) {
        const auto channel = ntc::ChannelFor(linkState().ModuleType, irState().NtcChannel);
        EXPECT_TRUE(channel);
        return take(std::make_unique<diaRizuZANTCCalib>(channel.value_or(9)), stop);
    }
};

TEST_F(NtcOneChannel, OpensMeasuringOnTheChannelOfItsModuleTypeWithOneReadingAtOnce) {
    // Covers both sources of the channel: types 19, 25 and 27 get theirs with no button pressed,
    // types 28 and 29 take the pressed one.
    const struct {
        int kind; // 0 slot, 1 stand-alone
        std::uint8_t type;
        int pressed; // NtcChannel
        int channel;
        const char* signal;
        const char* temperature;
        const char* ohm;
    } cases[] = {
        {0, 19, 0, 9, "512000", "23.50", "2861"},  {1, 25, 0, 9, "512000", "23.50", "2861"},
        {1, 27, 0, 2, "512000", "23.50", "2861"},  {1, 28, 4, 4, "1870000", "25.00", "3010"},
        {1, 29, 5, 5, "1810000", "26.50", "2890"},
    };
    for (const auto& c : cases) {
        window.reset();
        if (c.kind == 0)
            slotModule();
        else
            standAlone(c.type);
        irState().NtcChannel = c.pressed;
        menuRefreshes = 0;
        QStringList seen;
        // Stands in for the modal run of the dialog. The boxes have to be read in here, because
        // the dialog is gone once ShowFor returns.
        modulewindow::dialogRunner() = [&](QDialog& d) {
            auto& dialog = static_cast<diaRizuZANTCCalib&>(d);
            EXPECT_EQ(dialog.channel(), c.channel) << int(c.type);
            EXPECT_TRUE(dialog.measuring());
            EXPECT_TRUE(coreState().Busy);
            for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Command2"})
                seen << modulewindow::ControlText(&d, QString::fromLatin1(name));
            for (const char* name : {"OKButton", "CancelButton"})
                EXPECT_FALSE(d.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
            EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("Text5"))->isEnabled());
            return int(QDialog::Rejected);
        };
        QWidget opener;
        diaRizuZANTCCalib::ShowFor(opener);
        // A channel's settings lie in a block of 16 cells. Channel 9 gives 256 + 144 = 400, so
        // cells 402 and 405 are read; channel 2 gives 288, so 290 and 293.
        const int block = 256 + 16 * c.channel;
        EXPECT_EQ(frames(), (QList<QByteArray>{cellRead(block + 2), cellRead(block + 5),
                                               frame({1, 0, c.channel, 0, 0, 0, 0, 0}),
                                               frame({2, 0, c.channel, 0, 0, 0, 0, 0})}))
            << int(c.type);
        EXPECT_EQ(seen, (QStringList{"2650", "531200", c.ohm, c.signal, dec(c.temperature), "Stop reading"}))
            << int(c.type);
        // A lower bound, because the test fixes that setting Busy refreshes the menus, not how
        // often.
        EXPECT_GE(menuRefreshes, 1);
        EXPECT_FALSE(coreState().Busy) << "the dialog gone, Busy is cleared";
    }
}

TEST_F(NtcOneChannel, OnTypes28To30WithoutACalibButtonPressedNothingOpensAndNothingIsSent) {
    standAlone(28);
    int run = 0;
    // Counts the runs instead of showing a dialog, so a dialog opened by mistake makes run differ
    // from 0 and cannot block the test.
    modulewindow::dialogRunner() = [&](QDialog&) { return ++run, int(QDialog::Rejected); };
    QWidget opener;
    diaRizuZANTCCalib::ShowFor(opener);
    EXPECT_EQ(run, 0);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(boxTexts(), QStringList{"Press the \"calib\" button of the NTC channel to calibrate: this "
                                      "channel is not a temperature channel."});
}

TEST_F(NtcOneChannel, CalibratesRemovesTheZeroingStoresAndShowsTheNewSettings) {
    slotModule();
    diaRizuZANTCCalib& d = open();
    EXPECT_FALSE(d.measuring());
    EXPECT_FALSE(coreState().Busy);
    EXPECT_EQ(text("Command2"), "Measure");
    for (const char* name : {"OKButton", "CancelButton"})
        EXPECT_TRUE(enabled(QString::fromLatin1(name))) << name;
    // The resistance box belongs to the live reading and stays locked even when the measurement is
    // stopped.
    EXPECT_FALSE(enabled("Text3"));

    // Cancelling the question sends nothing.
    setText("Text1", "2700");
    // One reply is queued for the first question. The second click finds no queued Cancel, and its
    // question counts as accepted.
    prompts.replies = {Prompter::Reply::Cancel};
    click("OKButton");
    EXPECT_TRUE(frames().isEmpty());

    click("OKButton");
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.last().title, "NTC channel calibration");
    EXPECT_EQ(prompts.shown.last().text, "Start the calibration now?");
    EXPECT_EQ(prompts.shown.last().buttons, Prompter::Buttons::OkCancel);
    // 2700 ohm as Offset16: 35468.
    EXPECT_EQ(frames(),
              (QList<QByteArray>{frame({6, 0, 9, 140, 138, 0, 0, 0}), frame({20, 0, 9, 0, 0, 0, 0, 0}),
                                 store(), cellRead(402), cellRead(405)}));
    EXPECT_EQ(text("Text1"), "2700");
    EXPECT_EQ(text("Text2"), "512000") << "the signal at the reference is the live one";
    // Still the two questions: a calibration that succeeds shows no message of its own.
    EXPECT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.measuring());
}

TEST_F(NtcOneChannel, AReferenceWithoutANumberOrOutsideTheCommandIsRefusedAndKept) {
    standAlone(27);
    diaRizuZANTCCalib& d = open();
    // The command carries the value plus 32768 in two bytes. 32768 would become 65536 and -32769
    // would become -1, so neither fits; "---" is what an unread setting shows.
    for (const char* typed : {"", "abc", "---", "32768", "-32769", "70000"}) {
        prompts.shown.clear();
        setText("Text1", QString::fromLatin1(typed));
        click("OKButton");
        EXPECT_TRUE(frames().isEmpty()) << typed;
        // The message is the sole box, so the number is checked before the question whether to
        // start.
        EXPECT_EQ(
            boxTexts(),
            QStringList{
                "The reference resistance must be a number from -32768 to 32767 Ohm. Nothing was sent."})
            << typed;
        EXPECT_EQ(text("Text1"), QString::fromLatin1(typed));
        EXPECT_TRUE(d.isVisible());
    }
    // The ends of the range go out.
    prompts.shown.clear();
    // The lowest value becomes -32768 + 32768 = 0, hence two zero bytes in the frame. Type 27
    // calibrates channel 2.
    setText("Text1", "-32768");
    click("OKButton");
    EXPECT_EQ(framesOf(6), (QList<QByteArray>{frame({6, 0, 2, 0, 0, 0, 0, 0})}));
}

TEST_F(NtcOneChannel, UnreadSettingsShowDashesAndCannotBeSentBack) {
    slotModule();
    // Set after slotModule(), which replaces the simulated module, and before open(), whose
    // constructor reads these cells.
    module().silentCells = {402, 405};
    open();
    EXPECT_EQ(text("Text1"), "---");
    EXPECT_EQ(text("Text2"), "---");
    click("OKButton");
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(
        boxTexts(),
        QStringList{"The reference resistance must be a number from -32768 to 32767 Ohm. Nothing was sent."});
}

TEST_F(NtcOneChannel, AnUnansweredStepEndsTheCalibrationWithoutStoreOrReadBack) {
    // The number of answered frames decides which step fails: with 1, command 6 is answered and
    // command 20 is not, so the store must not follow.
    const struct {
        const char* fault;
        int answeredFrames; // frames answered after the dialog opened
        QList<int> commandsSent;
    } cases[] = {
        {"calibration unanswered", 0, {6}},
        {"zeroing removal unanswered", 1, {6, 20}},
        {"store unanswered", 2, {6, 20, 0}},
    };
    for (const auto& c : cases) {
        // Destroys the dialog of the previous round before slotModule() replaces the module it
        // talks to.
        window.reset();
        slotModule();
        prompts.shown.clear();
        open();
        // The limit counts from the module's first frame, so the frames heard while opening are
        // added. Setting it before open() would disturb the opening reads instead.
        module().silentAfterFrames = module().framesHeard + c.answeredFrames;
        setText("Text1", "2700");
        click("OKButton");
        // An unanswered frame is sent again, so neighbouring frames with the same command byte
        // count as one step.
        QList<int> sent;
        for (const QByteArray& f : frames())
            if (sent.isEmpty() || sent.last() != f.at(0))
                sent << f.at(0);
        EXPECT_EQ(sent, c.commandsSent) << c.fault;
        EXPECT_TRUE(framesOf(17).isEmpty()) << c.fault;
        EXPECT_EQ(boxTexts(), (QStringList{"Start the calibration now?",
                                           "Saving to the module failed: the entry was refused, or the "
                                           "module did not answer or did not keep the value."}))
            << c.fault;
        EXPECT_EQ(text("Text1"), "2700") << c.fault;
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(enabled("OKButton")) << c.fault;
    }
}

TEST_F(NtcOneChannel, AWrongEchoOfTheCalibrationIsNoAnswer) {
    slotModule();
    open();
    // Set after open(), so that the opening reads still get proper echoes and the fault meets the
    // calibration first.
    bus.faults().wrongEchoCount = -1;
    setText("Text1", "2700");
    click("OKButton");
    EXPECT_TRUE(framesOf(20).isEmpty());
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_EQ(boxTexts().last(), "Saving to the module failed: the entry was refused, or the module did not "
                                 "answer or did not keep the value.");
}

TEST_F(NtcOneChannel, ANoTemperatureReadingShowsDashesBesideSignalAndResistance) {
    slotModule();
    // -32768 is the module's value for no temperature. Signal and resistance come with it and must
    // still be shown.
    ntcSim->channels[9].temperatureHundredths = -32768;
    open(false);
    EXPECT_EQ(text("Text5"), "---");
    EXPECT_EQ(text("Text4"), "512000");
    EXPECT_EQ(text("Text3"), "2861");
}

TEST_F(NtcOneChannel, ReadsEveryTickAndASilentModuleLeavesTheBoxesAsTheyWere) {
    slotModule();
    diaRizuZANTCCalib& d = open(false);
    ntcSim->channels[9].resistanceOhm = 2900;
    // Waits for one more complete tick than have run so far, so the changed resistance has been
    // read by then. take() has shortened the interval to 5 ms.
    ticks(d.ticksRun() + 1);
    EXPECT_EQ(text("Text3"), "2900");
    module().silentAfterFrames = module().framesHeard;
    // Two ticks pass without an answer. The boxes keep the last values read and no message
    // appears, so a short silence does not interrupt the measurement.
    ticks(d.ticksRun() + 2);
    EXPECT_TRUE(d.measuring());
    EXPECT_EQ(text("Text3"), "2900");
    EXPECT_EQ(text("Text4"), "512000");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(NtcOneChannel, EscStopsTheMeasurementsWhileTheyRunAndClosesWhenStopped) {
    slotModule();
    diaRizuZANTCCalib& d = open(false);
    EXPECT_FALSE(enabled("CancelButton"));
    // Sent straight to the dialog, so the key is handled before sendEvent returns and the state
    // can be checked on the next line.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.measuring());
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(enabled("CancelButton"));
    // Starts the measurement again and then stops it by the button, to show that the second Esc
    // closes because nothing is measured.
    click("Command2");
    EXPECT_TRUE(coreState().Busy);
    click("Command2");
    QApplication::sendEvent(&d, &esc);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(NtcOneChannel, ClosingWhileAReadingWaitsHappensOnceItHasWoundUp) {
    slotModule();
    diaRizuZANTCCalib& d = open(false);
    // The module falls silent: the next reading waits through its tries, and Close comes meanwhile.
    module().silentAfterFrames = module().framesHeard;
    // Starts as true, so the check below also fails if the timer never catches a waiting reading.
    bool closedAtOnce = true;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The timer fires from the event loop that runs while a reading waits. Until working() is
        // true the close would be an ordinary one and prove nothing.
        if (!d.working())
            return;
        closer.stop();
        d.reject();
        closedAtOnce = !d.isVisible();
    });
    closer.start(1);
    // The close asked for during the wait is remembered and carried out when the tries are over,
    // hence the long limit.
    EXPECT_TRUE(modMain::WaitUntil([&] { return !d.isVisible(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(closedAtOnce) << "not while the reading waits";
    EXPECT_FALSE(d.measuring());
    EXPECT_FALSE(d.working());
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(NtcOneChannel, AnotherWindowsSequenceHoldsBackTheReadingAndTheCloseUntilItHasEnded) {
    slotModule();
    diaRizuZANTCCalib& d = open(false);
    const int ticksBefore = d.ticksRun();
    // Another window's poll pass: the dialog's ticks and its close must not reach the analyser
    // inside it (the close clears Busy, which refreshes the menus).
    auto other = std::make_unique<sequences::WindowSequence>();
    // Ten times the tick interval of 5 ms, so ticks would have been counted if the sequence did
    // not hold them back.
    modMain::WaitMs(50);
    EXPECT_EQ(d.ticksRun(), ticksBefore);
    // Asks for the close as an event that arrives during a wait. It has to stay pending: the
    // dialog remains visible and Busy remains set until the sequence ends.
    AsEventDuringAWait([&] { d.reject(); });
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(coreState().Busy);
    other.reset();
    EXPECT_TRUE(modMain::WaitUntil([&] { return !d.isVisible(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(coreState().Busy);
}

} // namespace
