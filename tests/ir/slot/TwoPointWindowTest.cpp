// The two-point calibration window offscreen on the simulated IR module in slot 1, by its
// controls: opening, Esc, zeroing, span, chart and the factory restore with their exact frames.
#include "ir/slot/IrWindowFixture.h"

#include "core/AppState.h"
#include "core/Waits.h"
#include "ir/common/frmRaport.h"
#include "ir/slot/frm2PointCalibration.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"
#include "modules/base/ModuleWindowDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTimer>

namespace {

// SetUp() prepares the session but creates no window, so a test has to call open() before it
// touches a control by name.
class TwoPointWindow : public IrDeviceFixture, public ModuleWindowDriver<frm2PointCalibration> {
protected:
    void SetUp() override {
        IrDeviceFixture::SetUp();
        SetUpWindowSession(folder.path());
        LinkState& s = linkState();
        s.ModuleType = 19;
        LoadEnglishTexts();
        // The hook captures this, so TearDown() has to reset the hooks before the fixture object
        // goes. The first argument is dropped and only the status text is kept, in order of
        // arrival.
        detectionHooks().setStatusPanel = [this](const QString&, const QString& text) { statuses << text; };
    }

    void TearDown() override {
        // The window goes first, while the link, hook and module state it was opened with is still
        // in place. The device fixture was set up first and is torn down last.
        window.reset();
        resetDetectionHooks();
        resetModuleState();
        resetAppState();
        IrDeviceFixture::TearDown();
    }

    // Showing the window starts the live reading. By default it is stopped again through its own
    // button and the frames so far are dropped, so a test sees just the frames its own clicks
    // cause. With false the reading goes on and the opening frames are kept; the statuses are
    // cleared either way.
    frm2PointCalibration& open(bool stopped = true) {
        window = std::make_unique<frm2PointCalibration>();
        window->setLiveTiming(5, 20);
        window->show();
        if (stopped) {
            click("Command6");
            bus.clearReceived();
        }
        statuses.clear();
        return *window;
    }

    void esc(QWidget* target) {
        // sendEvent() delivers the key before it returns and takes no ownership, so the event may
        // live on the stack and the caller can check the effect at once.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    // Closes the chart as soon as it is shown, noting how it was set up.
    void closeChartWhenShown() {
        // The window owns the timer, so it ends with the window. It is never stopped here, so one
        // call serves several charts in a test; a closed chart is no longer visible and is not
        // counted twice.
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, [this] {
            frmRaport* chart = frmRaport::Find();
            if (!chart || !chart->isVisible())
                return;
            ++chartsShown;
            // isVisibleTo() asks whether the frame itself is hidden, whatever the state of the
            // chart around it.
            chartSetUp = {chart->Check1(1)->isChecked(), chart->Check1(2)->isChecked(),
                          chart->Check1(4)->isChecked(),
                          chart->findChild<QGroupBox*>("Frame2")->isVisibleTo(chart)};
            chart->close();
        });
        poll->start(5);
    }

    QStringList statuses;
    int chartsShown = 0;
    QList<bool> chartSetUp;
};

TEST_F(TwoPointWindow, OpensWithTheSettingsAndOneReadingThenReadsEverySecond) {
    bus.module(1).setCell(256, {5, 0, 0, 1});
    bus.module(1).setCell(264, {0x10, 0x27, 0, 0}); // 10000 in result units: 1000.0 ppm
    irModule->testGasPpm = 2000;
    frm2PointCalibration& w = open(false);
    // The live reading may already have added frames, so the first six are compared: three
    // settings cells, then one reading made of commands 1 and 2.
    EXPECT_EQ(frames().mid(0, 6),
              (QList<QByteArray>{cellRead(256), cellRead(15), cellRead(264), bytes({1, 1, 0, 0, 0, 0, 0, 0}),
                                 bytes({2, 1, 0, 0, 0, 0, 0, 0}), bytes({1, 1, 1, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(w.windowTitle(), "Calibration - CO2 IR");
    const std::pair<const char*, QString> shown[] = {
        {"Label6", "ppm [##0.0]"},
        {"Label3", "ppm"},
        {"Label2", "Calibration gas [##0.0]"},
        {"Text2", QString("1000.0").replace('.', QLocale::system().decimalPoint())},
        {"Text1", "452 641"},
        {"Text19", "127 155"},
        {"Text10", QString("2000.0").replace('.', QLocale::system().decimalPoint())},
        {"Command6", "Stop reading"},
    };
    for (const auto& [name, expected] : shown)
        EXPECT_EQ(text(QString::fromLatin1(name)), expected) << name;
    EXPECT_TRUE(w.reading());
    EXPECT_FALSE(enabled("Frame1"));
    EXPECT_FALSE(irState().TwoPointCharacteristicRead);
    passes(2);
    EXPECT_TRUE(framesOf(17).size() == 3); // nothing but the settings is read from cells
    EXPECT_EQ(irState().IrSignalCh1, 452641);
}

TEST_F(TwoPointWindow, EscStopsTheReadingEvenFromATextBoxAndASecondEscCloses) {
    open(false);
    // Set to a value other than 0, so that the 0 at the end shows that closing ended the session.
    linkState().Slot = 1;
    esc(control("Text3"));
    EXPECT_FALSE(window->reading());
    EXPECT_TRUE(enabled("Command4"));
    EXPECT_EQ(text("Command6"), "Read");
    EXPECT_TRUE(window->isVisible());
    esc(control("Text3"));
    EXPECT_TRUE(modMain::WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(30)));
    EXPECT_EQ(linkState().Slot, 0);
}

TEST_F(TwoPointWindow, TheReadButtonStopsAndRestartsTheReadingAndRefreshesTheStatusBarEachTime) {
    frm2PointCalibration& w = open(false);
    QList<bool> refreshes;
    detectionHooks().refreshStatusBar = [&refreshes](bool directModuleView) {
        refreshes << directModuleView;
    };
    click("Command6");
    EXPECT_FALSE(w.reading());
    EXPECT_TRUE(enabled("Command4"));
    EXPECT_EQ(refreshes, QList<bool>{false});

    bus.clearReceived();
    // passes() waits for a running total, not for a number of further passes, and the count goes
    // on over a stop. One more pass is therefore before + 1.
    const int before = w.passesRun();
    click("Command6");
    EXPECT_TRUE(w.reading());
    EXPECT_FALSE(enabled("Command4"));
    EXPECT_EQ(refreshes, (QList<bool>{false, false}));
    passes(before + 1);
    ASSERT_FALSE(frames().isEmpty());
    EXPECT_EQ(frames().first(), bytes({1, 1, 0, 0, 0, 0, 0, 0})); // Ch1 again
}

TEST_F(TwoPointWindow, ClosesWhileReading) {
    open(false);
    click("CancelButton");
    EXPECT_TRUE(modMain::WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(moduleState().CyclicReading);
}

TEST_F(TwoPointWindow, SpanSendsTheGasInResultUnitsAfterTheQuestionThenCharts) {
    bus.module(1).setCell(256, {5, 0, 0, 1});
    irModule->testGasPpm = 2000;
    open();
    closeChartWhenShown();
    setText("Text3", "3001"); // 30010 in result units
    click("Command4");
    EXPECT_EQ(boxTexts(), QStringList{"Incorrect value of calibration gas!"});
    EXPECT_TRUE(frames().isEmpty());

    prompts.shown.clear();
    // The queued No serves one question. The click after it finds no reply queued and the question
    // counts as accepted.
    prompts.replies = {Prompter::Reply::No};
    setText("Text3", "2500");
    click("Command4");
    EXPECT_EQ(boxTexts(), QStringList{"Are you sure?"});
    EXPECT_TRUE(frames().isEmpty());

    prompts.shown.clear();
    click("Command4");
    EXPECT_EQ(boxTexts(), (QStringList{"Are you sure?", "Done!"}));
    ASSERT_GE(frames().size(), 2);
    // 2500 with one decimal is 25000 in result units. It travels as 25000 + 32768 = 57768 =
    // 0xE1A8, low byte first, hence 0xA8, 0xE1.
    EXPECT_EQ(frames().at(0), bytes({6, 1, 0, 0xA8, 0xE1, 0, 0, 0}));
    EXPECT_EQ(frames().at(1), cellRead(14)); // the chart reads the characteristics
    EXPECT_EQ(chartsShown, 1);
    EXPECT_EQ(chartSetUp, (QList<bool>{true, false, false, false}));
    EXPECT_TRUE(irState().TwoPointCharacteristicRead);
    // The module now reads the calibration gas.
    bus.clearReceived();
    // After the span the simulated module measures the gas it was given, so a new pass has to show
    // 2500.0 instead of the 2000 set at the start.
    window->setReading(true);
    passes(window->passesRun() + 1);
    window->setReading(false);
    EXPECT_EQ(text("Text10"), QString("2500.0").replace('.', QLocale::system().decimalPoint()));
}

TEST_F(TwoPointWindow, ZeroingAndSpanWithoutAnAnswerSaySo) {
    open();
    // Commands 5, 6 and 20 stay unanswered, one for each of the three buttons. The gas of 100 is
    // valid, so Command4 gets past its range check and its question before it fails.
    silence([](const QByteArray& f) { return f.at(0) == 5 || f.at(0) == 6 || f.at(0) == 20; });
    setText("Text3", "100");
    for (const char* button : {"Command2", "Command3"}) {
        prompts.shown.clear();
        click(QString::fromLatin1(button));
        EXPECT_EQ(boxTexts(), QStringList{"Saving to the module failed: the entry was refused, or the module "
                                          "did not answer or did not keep the value."})
            << button;
    }
    prompts.shown.clear();
    click("Command4");
    EXPECT_EQ(boxTexts(),
              (QStringList{"Are you sure?", "Saving to the module failed: the entry was refused, or the "
                                            "module did not answer or did not keep the value."}));
    EXPECT_EQ(chartsShown, 0);
}

TEST_F(TwoPointWindow, ChartReadsTheCharacteristicsOnceAndAMissingAnswerLeavesThemUnread) {
    open();
    closeChartWhenShown();
    // The filter holds a reference to this flag, so clearing it later lets cell 600 answer again
    // without a new filter.
    bool lost = true;
    silence([&lost](const QByteArray& f) { return lost && isFrame(f, 17, 600); });
    click("Command1");
    EXPECT_EQ(chartsShown, 1);
    EXPECT_EQ(framesOf(17).first(), cellRead(14));
    EXPECT_FALSE(irState().TwoPointCharacteristicRead);

    lost = false;
    bus.clearReceived();
    click("Command1");
    EXPECT_TRUE(irState().TwoPointCharacteristicRead);
    // One read of cell 14, two characteristics of 256 entries, then two and three values for each
    // of 11 rows: 568 reads. The failed attempt left nothing marked as read, so all of them are
    // asked again.
    EXPECT_EQ(framesOf(17).size(), 1 + 512 + 22 + 33);
    bus.clearReceived();
    click("Command1");
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(chartsShown, 3);
}

TEST_F(TwoPointWindow, FactoryRestoreCopiesEveryEntryThenRemovesTheZeroing) {
    bus.module(1).setCell(512 + 7, {162, 0x10, 0x82, 0}); // a first byte that is not a refusal
    open();
    prompts.replies = {Prompter::Reply::Cancel};
    click("Command5");
    EXPECT_TRUE(frames().isEmpty());

    click("Command5");
    const QList<QByteArray> sent = frames();
    ASSERT_EQ(sent.size(), 514);
    // Each entry is a read followed by a write of the same four bytes. Entry 7 is frame 14, a read
    // of cell 519, and frame 15, a write to cell 775. The two frames after the 512 are sent once,
    // when the whole table is copied.
    for (int i = 0; i < 256; ++i) {
        const sim::Cell c = bus.module(1).cell(std::uint16_t(512 + i));
        ASSERT_EQ(sent[2 * i], cellRead(512 + i)) << i;
        ASSERT_EQ(sent[2 * i + 1], cellWrite(768 + i, {c[0], c[1], c[2], c[3]})) << i;
        ASSERT_EQ(bus.module(1).cell(std::uint16_t(768 + i)), c) << i;
    }
    EXPECT_EQ(sent[512], bytes({20, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[513], bytes({0, 1, 0, 0, 0, 0, 0, 0}));
    // The boxes of both clicks are in the list: the cancelled question, then the accepted one and
    // its result.
    EXPECT_EQ(boxTexts(), (QStringList{"Are you sure?", "Are you sure?", "Done!"}));
    EXPECT_EQ(statuses.at(0), "Restoring Factory Calibration, point #1/256)");
    EXPECT_EQ(statuses.last(), "Ready");
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(TwoPointWindow, AModuleLostAtEntry100LeavesTheEntriesBeforeRestoredAndSaysWhere) {
    open();
    const std::int32_t activeAt100 = cellValue(768 + 100);
    SimModule& module = bus.module(1);
    // An entry takes two frames, so 200 more frames cover entries 0 to 99 and the read of entry
    // 100 is the first without an answer. The message counts from 1 and calls it #101.
    module.silentAfterFrames = module.framesHeard + 200;
    click("Command5");
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(module.cell(std::uint16_t(768 + i)), module.cell(std::uint16_t(512 + i))) << i;
    EXPECT_EQ(cellValue(768 + 100), activeAt100);
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_TRUE(boxTexts().at(1).startsWith("Errors - Factory Calibration cannot be restored"));
    EXPECT_TRUE(boxTexts().at(1).contains("#101/256")) << boxTexts().at(1).toStdString();
    EXPECT_TRUE(statuses.contains("ERROR!"));
    EXPECT_EQ(statuses.last(), "Ready");
    // A restore that broke off must not remove the zeroing, as the active table is then part
    // factory and part old.
    EXPECT_TRUE(framesOf(20).isEmpty());
}

TEST_F(TwoPointWindow, AWriteTheModuleRefusesEndsTheRestoreAtOnce) {
    open();
    irModule->refuseWrites = true;
    click("Command5");
    // The bytes B3 F0 81 are 0x81F0B3, low byte first; less 8388608 that is 127155. Exactly two
    // frames means that a refused write is neither repeated nor followed by the next entry.
    EXPECT_EQ(frames(), (QList<QByteArray>{cellRead(512), cellWrite(768, {0xB3, 0xF0, 0x81, 0})}));
    EXPECT_TRUE(boxTexts().last().contains("#1/256"));
}

} // namespace
