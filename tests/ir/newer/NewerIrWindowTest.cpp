/*
 * Drives the newer IR window and its dialogs by clicks and typed text, and checks the frames sent,
 * the boxes shown and the texts left in the controls. Nearly all window tests follow one path:
 * open() builds the window and usually stops its live reading, a dialog runner is set to play the
 * user, a button is clicked, and writes() gives the frames that could change the module. The
 * module's silence settings are changed in the middle of a test to lose a chosen answer. Dialog
 * runner, prompts and state are shared, so SetUp and TearDown both put them back.
 */
#include "ir/common/NtcOpening.h"
#include "ir/newer/NewerIrFixture.h"

#include "core/CodeTables.h"
#include "core/DialogOpener.h"
#include "ir/common/DriftDialogProbe.h"
#include "ir/common/frmRaport.h"
#include "ir/engine/IrTestSupport.h"
#include "ir/newer/frmAVRTimeIR.h"
#include "ir/newer/frmRizuZA2ch_lumen.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleWindowDriver.h"
#include "modules/common/frmSerialIR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using Reply = Prompter::Reply;

// The newer IR window on the simulated module in slot 1, in service mode, with short waits.
class NewerIrWindow : public NewerIrFixture, public ModuleWindowDriver<frmRizuZA2ch_lumen> {
protected:
    // The base fixture makes each message key its own text; loading the English texts afterwards
    // replaces them, so these tests compare real sentences. The folders point into the temporary
    // folder, which keeps recordings and settings out of the working tree.
    void SetUp() override {
        NewerIrFixture::SetUp();
        LoadEnglishTexts();
        resetDetectionHooks();
        dialogOpener() = DialogOpener{};
        modulewindow::dialogRunner() = nullptr;
        appState().DataFolder = folder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        coreState().ServiceMode = true;
        coreState().WaitTickMs = 1;
        module->testGasPpm = 2500;
        linkState().NoAnswer = false; // the last command before the window was answered
    }
    // The window goes first, while the module, the link and the state it uses are still there. The
    // runner is dropped because it can hold references to variables of the finished test.
    void TearDown() override {
        window.reset();
        modulewindow::dialogRunner() = nullptr;
        dialogOpener() = DialogOpener{};
        resetDetectionHooks();
        resetAppState();
        NewerIrFixture::TearDown();
    }

    // The short timings are set before show(), so the live reading starts with them. When stopped,
    // Command7 ends the reading and the frames of opening are dropped; a later frame then belongs
    // to the action under test. Pass false to see the opening frames or to keep the reading alive.
    frmRizuZA2ch_lumen& open(bool stopped = true) {
        window = std::make_unique<frmRizuZA2ch_lumen>();
        window->setLiveTiming(5, 20);
        window->setPotentiometerWaitTicks(2);
        window->show();
        if (stopped) {
            click("Command7");
            bus.clearReceived();
        }
        return *window;
    }

    // Frames but reads (17), live reads (1, 2) and the identity (9).
    QList<QByteArray> writes() const {
        QList<QByteArray> out;
        for (const QByteArray& f : frames())
            if (f.at(0) != 17 && f.at(0) != 9 && f.at(0) != 1 && f.at(0) != 2)
                out << f;
        return out;
    }
    QComboBox* gasList() { return control<QComboBox>("cbCalibGasList"); }
};

TEST_F(NewerIrWindow, DriftButtonOpensTheSwitchedTableCapturingText22) {
    open();
    ASSERT_TRUE(enabled("Command20"));
    setText("Text1", QStringLiteral("2 500"));
    setText("Text14", QStringLiteral("22.00"));
    // Different from Text14, so the captured temperature shows which of the two boxes it came
    // from.
    setText("Text22", QStringLiteral("44.00"));
    QList<drifttest::Opened> opened;
    modulewindow::dialogRunner() = drifttest::NoteAndClose(opened);
    click("Command20");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].name, "frmDryftTermiczny");
    EXPECT_EQ(opened[0].reference1, "10000");
    EXPECT_EQ(opened[0].signal, "2 500");
    EXPECT_EQ(opened[0].temperature, "44.00");
    EXPECT_EQ(framesOf(17).first(), cellRead(64));
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(NewerIrWindow, OpensWithTheStoreCommandAndShowsTheSettings) {
    open(false);
    EXPECT_EQ(frames().first(), bytes({0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(text("lblVersion"), "Module software version: 4.2");
    EXPECT_EQ(text("Text25"), "1013.2");
    // The module holds the O2 correction as the positive 25; the window shows and takes it with a
    // minus sign.
    EXPECT_EQ(text("Text3"), "-25");
    EXPECT_EQ(text("Text12"), "150");
    EXPECT_EQ(text("txtDAC"), "2048");
    EXPECT_EQ(text("txtFreq"), "25");
    EXPECT_EQ(text("txtAmpli_0"), "1500000");
    EXPECT_EQ(text("Label16"), "(0.0ppm)");
    EXPECT_EQ(text("Text13"), "21000321");
    EXPECT_EQ(text("Command24"), "15-03-2024");
    EXPECT_EQ(text("Text10"), "2500"); // the test gas
    EXPECT_EQ(text("Text24"), "150 000");
    EXPECT_TRUE(control<QLineEdit>("Text24")->font().bold());
    EXPECT_FALSE(control<QLineEdit>("Text23")->font().bold());
    EXPECT_EQ(gasList()->currentIndex(), 0);
    EXPECT_TRUE(window->reading());
}

TEST_F(NewerIrWindow, AZeroShiftAndStepOfZeroShowDashes) {
    // Cell 14 holds the step of the range. With a step of zero there is no ppm figure to work out
    // for the zero shift, so the label shows dashes.
    bus.module(1).setCell(14, {0, 0, 0, 0});
    open();
    EXPECT_EQ(text("Label16"), "---");
}

TEST_F(NewerIrWindow, AnAbsentModuleGivesTheNoCommunicationBoxesAndOpensAnyway) {
    // Silent from the very first frame. The window must still open, with dashes where a value was
    // not read.
    bus.module(1).silentAfterFrames = 0;
    open(false);
    ASSERT_GE(prompts.shown.size(), 4);
    EXPECT_EQ(prompts.shown.first().text, "brak komunikacji");
    EXPECT_EQ(text("Text25"), "---");
    EXPECT_EQ(text("txtDAC"), "---");
}

TEST_F(NewerIrWindow, OneCycleReadsChannelsThenTheThermostatPages) {
    open();
    window->OdczytCykliczny();
    QList<QByteArray> expected{bytes({17, 1, 8, 0, 0, 0, 0, 0}), bytes({17, 1, 9, 0, 0, 0, 0, 0}),
                               bytes({17, 1, 7, 0, 0, 0, 0, 0})};
    const std::pair<int, int> live[] = {{1, 0}, {2, 0}, {1, 1}, {1, 2}, {2, 2},
                                        {1, 3}, {2, 3}, {1, 4}, {1, 5}};
    // Busy is clear while stopped: a cycle outside the reading stops after the regulation reads.
    EXPECT_EQ(frames(), expected);
    bus.clearReceived();
    // Set by hand to play a running reading. The expected list is extended, not replaced, because
    // the second cycle begins with the same three reads: 3 + 9 live reads + 5 thermostat pages =
    // 17 frames.
    coreState().Busy = true;
    window->OdczytCykliczny();
    coreState().Busy = false;
    for (const auto& [command, channel] : live)
        expected << bytes({command, 1, channel, 0, 0, 0, 0, 0});
    // The pages are ordinary cell reads with memory type 3.
    for (const int page : {0, 6, 10, 29, 35})
        expected << bytes({17, 1, page, 0, 3, 0, 0, 0});
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(frames().size(), 17);
    EXPECT_EQ(window->thermostat().TargetTintX, "40.00");
    EXPECT_EQ(window->thermostat().KPA, 300);
    EXPECT_EQ(window->thermostat().PCorrection, -12);
    EXPECT_EQ(window->thermostat().TargetTint, "40.50");
    EXPECT_EQ(window->thermostat().BasePower, 200);
}

TEST_F(NewerIrWindow, RecordsEveryCycleIntoOneFileWithItsHeaderOnce) {
    open();
    control<QAbstractButton>("chkZapis")->setChecked(true);
    coreState().Busy = true;
    window->OdczytCykliczny();
    window->OdczytCykliczny();
    coreState().Busy = false;
    QFile file(folder.path() + "/Recording.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Two header lines and one line for each of the two cycles. A header written again would make
    // it six.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].split(',').size(), 19);
    EXPECT_TRUE(lines[0].startsWith("\"X1 [uV]\",\"X2 [uV]\",\"Concentration\""));
    EXPECT_EQ(lines[1], "\"----------\"");
    EXPECT_TRUE(lines[2].startsWith("2123890,1700000,\"2500\",\"ppm\",\"23.50\",\"23.50\",\"24.10\",\"40."
                                    "00\",\"1.25\",300,20,5,8,\"40.50\",-12,3,512,200,"))
        << lines[2].toStdString();
}

TEST_F(NewerIrWindow, ALostAnswerSwitchesTheReadingOff) {
    open(false);
    bus.module(1).silentAfterFrames = 0;
    // The live timer does the work here, so the test waits for the state to change, up to 30
    // seconds, instead of counting cycles.
    ASSERT_TRUE(modMain::WaitUntil([&] { return !window->reading(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(NewerIrWindow, TestDataFillTheGridAfterEmptyingIt) {
    open();
    click("Command2");
    EXPECT_TRUE(checked("Check2_1"));
    EXPECT_EQ(text("Text2_1"), "1 669 675");
    EXPECT_EQ(text("Text21_1"), "1 700 000");
    EXPECT_EQ(text("Text2_11"), "2 665 375");
    EXPECT_EQ(text("txtStezenie_2"), "1000");
    EXPECT_EQ(text("txtStezenie_11"), "10000");
}

TEST_F(NewerIrWindow, ReadingTheFactoryPointsForcesRowOneOnlyAfterAllElevenRows) {
    // The cell holds 0x800010, which is 16 after the offset, and 255 marks the point inactive. A
    // complete reading overrides both: row 1 is ticked and set to 0.
    bus.module(1).setCell(100, {0x10, 0, 0x80, 255});
    open();
    click("Command14");
    EXPECT_TRUE(checked("Check2_1"));
    EXPECT_EQ(text("txtStezenie_1"), "0");
    EXPECT_EQ(text("Text2_3"), "2 067 096");

    // Cell 125 is the Ch1 of row 6, so the reading breaks off there. Row 1 was already shown as
    // the module has it, 16 and unticked, and the forcing that comes after the last row is not
    // reached.
    bus.module(1).silentCells = {125};
    click("Command14");
    EXPECT_FALSE(checked("Check2_1")); // inactive in the module, not forced
    EXPECT_EQ(text("txtStezenie_1"), "16");
}

TEST_F(NewerIrWindow, CalibratesTheTestDataShowingTheCalculatedCurveAndItsPoints) {
    open();
    click("Command2");
    bus.clearReceived();
    int charts = 0;
    // The chart opens while the click on Command4 is still being handled, so the test cannot close
    // it from its own next line. The timer fires in the event loop running meanwhile, checks the
    // chart and closes it. Counting the closings shows that the chart came up once.
    auto* poll = new QTimer(window.get());
    QObject::connect(poll, &QTimer::timeout, [&charts] {
        frmRaport* chart = frmRaport::Find();
        if (!chart || !chart->isVisible())
            return;
        EXPECT_TRUE(chart->Check1(2)->isChecked());
        EXPECT_TRUE(chart->Check1(4)->isChecked());
        ++charts;
        chart->close();
    });
    poll->start(5);
    click("Command4");
    EXPECT_EQ(charts, 1);
    EXPECT_EQ(prompts.shown.last().text, "The factory calibration is saved.");
    // Command 19 alone: 33 user points, the date, 256 curve entries, then 33 factory points and
    // 256 entries again. The mark in cell 5 goes out with command 16 and is not counted.
    EXPECT_EQ(framesOf(19).size(), 33 + 1 + 256 + 33 + 256);
    // The calibration took the present pressure as the new reference; before it the box showed
    // 1013.2.
    EXPECT_EQ(text("Text25"), "1001.3");
    EXPECT_TRUE(enabled("Command7"));
}

TEST_F(NewerIrWindow, ACaptureAfterAReadingWithoutCh1PutsDashesThatTheCalibrationRefuses) {
    open();
    click("Command2"); // every row ticked with numbers
    // An hour between live reads, so no timer cycle falls between the two made by hand and changes
    // what is captured.
    window->setLiveTiming(3600000, 3600000);
    click("Command7"); // reading again, the test makes its cycles
    ASSERT_TRUE(window->OdczytCykliczny());
    module->ch1NoValue = true;
    ASSERT_TRUE(window->OdczytCykliczny());
    EXPECT_EQ(text("Text1"), "---");
    // Captures the present signals into row 2. Ch1 has no value in the latest cycle, so dashes
    // must go in. Keeping the older number would calibrate with a signal that does not belong to
    // this moment.
    click("cmdKalibruj_2");
    EXPECT_EQ(text("Text2_2"), "---"); // not the signal of the cycle before
    EXPECT_EQ(text("Text21_2"), "1 700 000");

    click("Command7");
    bus.clearReceived();
    click("Command4");
    EXPECT_EQ(
        boxTexts(),
        QStringList{"A signal of a ticked point, or the reference signal of point 1, is not a number."});
    // The refusal comes before the first write, so neither cells nor command 20 are sent.
    for (const int command : {19, 20})
        EXPECT_TRUE(framesOf(command).isEmpty()) << command;
}

TEST_F(NewerIrWindow, AmplitudeChangeCountsDownBeforeTheRegulationIsReadAgain) {
    open();
    setText("txtAmpli_0", "1600000");
    click("Command22_0");
    // The amplitude is sent with 8388608 added: 9988608 splits into the bytes 0, 106 and 152, low
    // byte first.
    const int raw = 1600000 + 8388608;
    EXPECT_EQ(writes(),
              (QList<QByteArray>{bytes({19, 1, 8, 0, raw % 256, (raw >> 8) % 256, raw >> 16, 0}),
                                 bytes({16, 1, 7, 0, 2, 85, 0, 0}), bytes({0, 1, 0, 0, 0, 0, 0, 0})}));
    // The regulation needs time to settle, so its cells are left unread for some cycles. Cycles 1
    // to 3 send no read of cell 8 and cycle 4 is the first that does.
    EXPECT_EQ(window->regulationCountdown(), 4);
    EXPECT_TRUE(window->reading());
    auto* bar = control<QProgressBar>("ProgressBar1");
    // isVisibleTo() is also false when a parent is hidden, so the tab page holding the bar must be
    // the current one for the check to mean something.
    control<QTabWidget>("tabSettings")->setCurrentWidget(bar->parentWidget()->parentWidget());
    for (int cycle = 1; cycle <= 5; ++cycle) {
        bus.clearReceived();
        const int before = window->passesRun();
        passes(before + 1);
        const bool regulationRead = frames().contains(bytes({17, 1, 8, 0, 0, 0, 0, 0}));
        SCOPED_TRACE(cycle);
        EXPECT_EQ(regulationRead, cycle >= 4);
        if (cycle <= 4) {
            EXPECT_EQ(bar->value(), cycle);
        }
        // The bar is still shown in cycle 4, when the regulation is read again, and gone in cycle
        // 5.
        EXPECT_EQ(bar->isVisibleTo(window.get()), cycle <= 4);
    }
}

TEST_F(NewerIrWindow, LampAndCorrectionFramesAndTheirChecks) {
    open();
    // Values one past the limits: 4095 is the largest DAC value taken and 35 the largest
    // frequency, while 16 is already too low. A refused value sends nothing.
    EXPECT_FALSE(window->ZapiszNastDAC("4096"));
    EXPECT_FALSE(window->ZapiszNastFreq("16"));
    EXPECT_FALSE(window->ZapiszNastFreq("36"));
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(window->ZapiszNastDAC("4095"));
    EXPECT_TRUE(window->ZapiszNastFreq("35"));
    EXPECT_EQ(writes(),
              (QList<QByteArray>{bytes({16, 1, 4, 0, 0, 255, 0, 0}), bytes({16, 1, 4, 0, 1, 15, 0, 0}),
                                 bytes({16, 1, 61, 0, 0, 35, 0, 0}), bytes({0, 1, 0, 0, 0, 0, 0, 0})}));
    EXPECT_TRUE(window->ZapiszNastPotencjometru("10", "20"));
    EXPECT_TRUE(window->reading()); // started again on success
    // The potentiometer write left the reading running, so it is stopped again before frames are
    // counted.
    click("Command7");

    bus.clearReceived();
    // The cell takes whole numbers, so 13 is sent. What is read back is then not the 12.7 typed,
    // and the box says so although the field shows the 13 now in the module.
    prompts.inputs = {QString("12.7")};
    click("Command13");
    EXPECT_EQ(writes(),
              (QList<QByteArray>{bytes({18, 1, 17, 0, 0, 13, 0, 0}), bytes({0, 1, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(prompts.shown.last().text,
              "The correction was refused or the module did not keep the value typed.");
    EXPECT_EQ(text("Text12"), "13");

    bus.clearReceived();
    prompts.inputs = {QString("-25")};
    click("Command15");
    // The minus sign is dropped on the way out: -25 is stored as 25. A typed 25 would therefore be
    // the same byte, which is why positive input is refused before anything is sent.
    EXPECT_EQ(writes().first(), bytes({18, 1, 19, 0, 0, 25, 0, 0}));
    EXPECT_EQ(prompts.shown.last().text, "The O2 correction is saved.");
    EXPECT_EQ(text("Text3"), "-25");

    bus.clearReceived();
    prompts.inputs = {QString("25")};
    click("Command15");
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(prompts.shown.last().text, "The O2 correction must be zero or negative.");
}

TEST_F(NewerIrWindow, ZeroingReportsOnlyAnAnsweredCommand) {
    open();
    click("Command11");
    EXPECT_EQ(writes(),
              (QList<QByteArray>{bytes({5, 1, 0, 0, 128, 0, 0, 0}), bytes({0, 1, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(prompts.shown.last().text, "Zeroing done.");
    // Setting the limit to the frames heard so far makes the module silent from the next frame on.
    // Later tests lose an answer in the same way.
    bus.module(1).silentAfterFrames = bus.module(1).framesHeard;
    click("Command5");
    EXPECT_EQ(prompts.shown.last().text, "The module did not answer; the command was not carried out.");
}

TEST_F(NewerIrWindow, CalibrationGasCodesSelectTheirItem) {
    for (const auto& [code, item] :
         std::vector<std::pair<int, int>>{{80, 0}, {83, 3}, {90, 0}, {255, 0}, {81, 1}}) {
        bus.module(1).setCell(268, {10, std::uint8_t(code), 0, 0});
        open();
        EXPECT_EQ(gasList()->currentIndex(), item) << code;
        // The code is read while opening, so each one needs a new window.
        window.reset();
    }
}

TEST_F(NewerIrWindow, ChangingTheCalibrationGasAsksWritesOneByteOrGoesBack) {
    open();
    prompts.replies = {Reply::No};
    gasList()->setCurrentIndex(2);
    // The list had already moved to the new item when the question came, so a No has to put it
    // back.
    EXPECT_EQ(gasList()->currentIndex(), 0);
    EXPECT_TRUE(frames().isEmpty());

    prompts.replies = {Reply::Yes};
    gasList()->setCurrentIndex(2);
    // Cell 12 + 256 = 268, offset 1, value 80 + 2. A single-byte write leaves the averaging time
    // in offset 0 of the same cell alone, and no store follows.
    EXPECT_EQ(writes(), QList<QByteArray>{bytes({16, 1, 12, 1, 1, 82, 0, 0})});
    EXPECT_EQ(prompts.shown.last().text, "The calibration gas is changed.");

    bus.module(1).silentAfterFrames = bus.module(1).framesHeard;
    prompts.replies = {Reply::Yes};
    gasList()->setCurrentIndex(4);
    EXPECT_EQ(prompts.shown.last().text, "The module did not answer; the command was not carried out.");
    // Back to the last gas the module confirmed, item 2, and not to the one it had when the window
    // opened.
    EXPECT_EQ(gasList()->currentIndex(), 2);
}

TEST_F(NewerIrWindow, ClosingWhileReadingIsAllowed) {
    open(false);
    window->close();
    EXPECT_TRUE(window->isHidden());
}

// ---- parameter dialogs ----

// The window's dialog runner: picks the options named, presses Save, answers what it is asked.
void pickAndSave(QDialog& dialog, std::initializer_list<const char*> options) {
    for (const char* option : options)
        dialog.findChild<QRadioButton*>(QString::fromLatin1(option))->setChecked(true);
    dialog.findChild<QPushButton*>("OKButton")->click();
}

TEST_F(NewerIrWindow, DividerDialogAsksThenWritesEachSettingWithItsStore) {
    open();
    modulewindow::dialogRunner() = [](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "FrmDividerIR");
        pickAndSave(dialog, {"Option1_4", "Option2_0", "Option4_0", "Option3_1", "Option5_0"});
        return dialog.result();
    };
    click("Command10");
    const QList<QByteArray> w = writes();
    ASSERT_GE(w.size(), 2);
    // 10000 = 39 * 256 + 16, so the bytes are 16 and 39. The store follows at once, before the
    // next setting.
    EXPECT_EQ(w[0], bytes({18, 1, 15, 0, 0, 16, 39, 0}));
    EXPECT_EQ(w[1], bytes({0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(boxTexts(), (QStringList{"Save the divider, rounders, decimal point and unit in the module?",
                                       "The settings are saved."}));
    EXPECT_EQ(text("Text7"), "10000");
    EXPECT_EQ(irState().IrDivider, 10000);
}

TEST_F(NewerIrWindow, ChoosingTheUnitPercentTurnsTheGridIntoPercent) {
    open();
    setText("txtStezenie_2", "5000");
    modulewindow::dialogRunner() = [](QDialog& dialog) {
        pickAndSave(dialog, {"Option1_0", "Option2_0", "Option4_0", "Option3_1", "Option5_1"});
        return dialog.result();
    };
    click("Command10");
    // 5000 ppm is 0.5 %. The grid writes the decimal sign of the system locale, so the expected
    // text is put together with it and the test passes with a comma too.
    EXPECT_EQ(text("txtStezenie_2"), QString("0") + QLocale::system().decimalPoint() + "5");
    EXPECT_EQ(text("Text15"), "%");
}

TEST_F(NewerIrWindow, RangeDialogWrites2Point5PercentAsCode100) {
    open();
    modulewindow::dialogRunner() = [](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmZakresIR");
        pickAndSave(dialog, {"Option1_8"});
        return dialog.result();
    };
    click("Command6");
    // The module keeps the step, a 250th of the range: 2.5 % is 25000 ppm, and 25000 / 250 = 100.
    EXPECT_EQ(writes().first(), bytes({18, 1, 14, 0, 0, 100, 0, 0}));
    EXPECT_EQ(boxTexts().first(),
              "Change the measurement range to 2.5%\nThe calibration must be repeated afterwards.");
    EXPECT_EQ(boxTexts().last(), "The measurement range is saved.");
    EXPECT_EQ(text("Text4"), "100");
    EXPECT_EQ(text("Text5"), "2.5%");

    // The range it has now: asked with the other question.
    prompts.shown.clear();
    click("Command6");
    EXPECT_TRUE(boxTexts().first().startsWith("The measurement range is already"));
}

// The zero-shift dialog with the two boxes typed, then saved.
modulewindow::DialogRunner typeZeroShiftAndSave(const QString& shift, const QString& gas) {
    return [shift, gas](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmZeroShift");
        dialog.findChild<QLineEdit*>("Text1")->setText(shift);
        dialog.findChild<QLineEdit*>("Text2")->setText(gas);
        dialog.findChild<QPushButton*>("OKButton")->click();
        return dialog.result();
    };
}

TEST_F(NewerIrWindow, ZeroShiftAndZeroGasAreWrittenWithoutAStoreAndShown) {
    open();
    modulewindow::dialogRunner() = typeZeroShiftAndSave("4000", "250");
    click("Command17");
    EXPECT_EQ(writes(),
              (QList<QByteArray>{bytes({18, 1, 60, 0, 0, 160, 15, 0}), bytes({18, 1, 8, 1, 0, 250, 0, 0})}));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(text("txtZeroShift"), "4000");
    EXPECT_EQ(text("txtZeroGas"), "250");
    EXPECT_NE(text("Label16"), "---");
    EXPECT_EQ(ir::newerIrSettings().zeroShift, 4000);
}

TEST_F(NewerIrWindow, ZeroGasRangeFollowsTheProtocolLevel) {
    struct Case {
        int level;
        const char* shift;
        const char* gas;
        std::optional<int> zeroGasWritten; // nothing: refused, nothing sent
    };
    // At level 1 the zero gas is typed in the decimals of the module, two here, and sent without
    // the point: 4.00 becomes 400 and is the upper limit. At level 4 it is whole ppm up to 30000,
    // so 4.01 is sent as 4. The zero shift stays within 0 to 4000, and text that is no number, or
    // an empty box, is refused like a value out of range.
    const Case cases[] = {
        {1, "0", "4.00", 400}, {1, "0", "4.01", {}},   {1, "0", "0", 0},      {1, "4001", "1", {}},
        {1, "-1", "1", {}},    {1, "abc", "1", {}},    {1, "0", "-0.01", {}}, {4, "0", "30000", 30000},
        {4, "0", "30001", {}}, {4, "4000", "4.01", 4}, {4, "0", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shift) + " / " + c.gas + " at level " + std::to_string(c.level));
        open();
        // Set after opening, because opening reads the settings from the module and would
        // overwrite them.
        ir::newerIrSettings().protocolLevel = c.level;
        ir::newerIrSettings().decimals = 2;
        prompts.shown.clear();
        modulewindow::dialogRunner() = typeZeroShiftAndSave(c.shift, c.gas);
        click("Command17");
        if (c.zeroGasWritten) {
            ASSERT_EQ(writes().size(), 2);
            EXPECT_EQ(writes()[1],
                      bytes({18, 1, 8, 1, 0, *c.zeroGasWritten % 256, *c.zeroGasWritten / 256, 0}));
            EXPECT_TRUE(prompts.shown.isEmpty());
        } else {
            // A bad zero gas holds back a good zero shift as well: both boxes are checked before
            // the first write.
            EXPECT_TRUE(writes().isEmpty());
            ASSERT_FALSE(prompts.shown.isEmpty());
            EXPECT_EQ(prompts.shown.first().text,
                      "Enter a zero shift of 0..4000 ppm and a zero gas within its range.");
            EXPECT_EQ(prompts.shown.first().title, "Zero shift and zero gas");
        }
        window.reset();
    }
}

TEST_F(NewerIrWindow, UnreadZeroShiftIsShownAsDashesAndNeverWrittenBack) {
    open();
    // Plays a setting whose answer was lost. Dashes are not a number, so saving is refused; a 0
    // shown in their place would be written over the real shift in the module.
    ir::newerIrSettings().zeroShift.reset();
    modulewindow::dialogRunner() = [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Text1")->text(), "---");
        dialog.findChild<QPushButton*>("OKButton")->click();
        return dialog.result();
    };
    click("Command17");
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(boxTexts().first(), "Enter a zero shift of 0..4000 ppm and a zero gas within its range.");
}

TEST_F(NewerIrWindow, ZeroShiftWhoseReadBackIsLostShowsDashes) {
    open();
    modulewindow::dialogRunner() = [this](QDialog& dialog) {
        // One more frame is answered, the write; the read that follows it is lost. The shift in
        // the module is then unknown, so setting and field become empty instead of showing the 100
        // typed.
        bus.module(1).silentAfterFrames = bus.module(1).framesHeard + 1; // the write alone is answered
        const int result = typeZeroShiftAndSave("100", "0")(dialog);
        EXPECT_FALSE(ir::newerIrSettings().zeroShift.has_value());
        EXPECT_EQ(text("txtZeroShift"), "---");
        // -1 lets the module answer again, so that what the window does after the dialog closes
        // does not add further failures.
        bus.module(1).silentAfterFrames = -1;
        return result;
    };
    click("Command17");
}

// The gas dialog's option picked (or none), saved, asked with replies.
modulewindow::DialogRunner pickGasAndSave(const char* option) {
    return [option](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmTypIR");
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("Option1_5")->isChecked()); // CO2 in the module
        if (option)
            dialog.findChild<QRadioButton*>(QString::fromLatin1(option))->setChecked(true);
        dialog.findChild<QPushButton*>(option ? "OKButton" : "Command1")->click();
        return dialog.result();
    };
}

TEST_F(NewerIrWindow, GasDialogAsksThenWritesTheCodeWithAStore) {
    open();
    prompts.replies = {Reply::Yes};
    modulewindow::dialogRunner() = pickGasAndSave("Option1_6");
    click("Command9");
    EXPECT_EQ(writes(),
              (QList<QByteArray>{bytes({16, 1, 0, 1, 0, 6, 0, 0}), bytes({0, 1, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(boxTexts(),
              (QStringList{"Change the module's measured gas? The calibration must be repeated afterwards.",
                           "The measured gas is saved."}));
    EXPECT_EQ(prompts.shown.first().title, "Measured gas");
    EXPECT_EQ(text("Text6"), modMain::GetIrGasName(6));
}

TEST_F(NewerIrWindow, GasDialogSetsNoGasOnlyWhenConfirmed) {
    open();
    prompts.replies = {Reply::No};
    modulewindow::dialogRunner() = pickGasAndSave(nullptr);
    click("Command9");
    EXPECT_TRUE(writes().isEmpty());

    prompts.shown.clear();
    prompts.replies = {Reply::Yes};
    // The same runner serves the second click. It still finds the first gas selected because the
    // No before it wrote nothing.
    click("Command9");
    EXPECT_EQ(writes(),
              (QList<QByteArray>{bytes({16, 1, 0, 1, 0, 255, 0, 0}), bytes({0, 1, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(boxTexts(), (QStringList{"Set the module's measured gas to none?",
                                       "The module's measured gas is set to none."}));
    EXPECT_EQ(text("Text6"), modMain::GetIrGasName(255));
}

TEST_F(NewerIrWindow, AnUnansweredGasWriteGivesBothBoxesAndDashes) {
    open();
    bus.module(1).silentAfterFrames = bus.module(1).framesHeard;
    prompts.replies = {Reply::Yes};
    modulewindow::dialogRunner() = pickGasAndSave("Option1_4");
    click("Command9");
    EXPECT_EQ(boxTexts(),
              (QStringList{"Change the module's measured gas? The calibration must be repeated afterwards.",
                           "Saving to the module failed: the entry was refused, or the module did not answer "
                           "or did not keep the value.",
                           "Choose the measured gas and save it again."}));
    EXPECT_EQ(text("Text6"), "---");
    // After an unanswered write the module may hold either gas, so the setting is emptied instead
    // of keeping the old or the chosen one.
    EXPECT_FALSE(ir::newerIrSettings().gas.has_value());
}

TEST_F(NewerIrWindow, PressureButtonOpensTheCompensationDialogAndText25ShowsLockAfterAMultipointClose) {
    sim::Cell mode = bus.module(1).cell(62);
    // Just byte 3 is changed; the reference pressure in the first two bytes stays, which is why
    // the field shows 1013.2 on opening. It turns to Lock when the dialog closes, though nothing
    // was written.
    mode[3] = 90; // multipoint
    bus.module(1).setCell(62, mode);
    open();
    EXPECT_EQ(text("Text25"), "1013.2");
    QString opened;
    modulewindow::dialogRunner() = [&opened](QDialog& dialog) {
        opened = dialog.objectName();
        EXPECT_EQ(dialog.findChild<QLabel*>("Label1_3")->text(), "ppm");
        dialog.findChild<QPushButton*>("cmdClose")->click();
        return dialog.result();
    };
    click("Command28");
    EXPECT_EQ(opened, "frmPressAtm");
    EXPECT_EQ(text("Text25"), "Lock");
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// ---- serial and averaging-time dialogs ----

class NewerIrDialogs : public NewerIrWindow {};

TEST_F(NewerIrDialogs, SerialIsWrittenByteByByteWithOneRead) {
    dialogOpener().CallerFormName = "frmRizuZA2ch_lumen";
    frmSerialIR dialog;
    EXPECT_TRUE(dialog.ZapiszSerial("0"));
    // Four single-byte writes to cell 3, offsets 0 to 3, then one read of the whole cell to check
    // them together. The text is padded to eight digits.
    EXPECT_EQ(frames(), (QList<QByteArray>{bytes({16, 1, 3, 0, 0, 0, 0, 0}), bytes({16, 1, 3, 0, 1, 0, 0, 0}),
                                           bytes({16, 1, 3, 0, 2, 0, 0, 0}), bytes({16, 1, 3, 0, 3, 0, 0, 0}),
                                           cellRead(3)}));
    EXPECT_EQ(moduleState().DeviceSerialText, "00000000");
    EXPECT_EQ(bus.module(1).storeCount, 0);
    bus.clearReceived();
    // Nine digits and a letter: both are refused before the first frame, so the serial cannot end
    // up half written.
    for (const char* wrong : {"100000000", "12a"}) {
        EXPECT_FALSE(dialog.ZapiszSerial(wrong));
        EXPECT_EQ(prompts.shown.last().title, QString("Wrong serial number: ") + wrong);
    }
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(NewerIrDialogs, AveragingTimesReadAllRowsAndWriteOnlyChangedAnsweredOnes) {
    bus.module(1).setCell(284, {200, 0, 0, 0}); // row 1
    // Row n is kept in cell 268 + 16 * n, so this is row 11, cell 444. Its box stays empty, and
    // the rows after it are still read.
    bus.module(1).silentCells = {268 + 16 * 11};
    frmAVRTimeIR dialog;
    EXPECT_EQ(dialog.findChild<QComboBox*>("Combo1_1")->currentText(), "200");
    EXPECT_EQ(dialog.findChild<QComboBox*>("Combo1_11")->currentIndex(), -1);
    for (const int row : {10, 12})
        EXPECT_TRUE(frames().contains(cellRead(268 + 16 * row)));
    bus.clearReceived();
    dialog.findChild<QComboBox*>("Combo1_3")->setCurrentIndex(4); // 5 s
    dialog.findChild<QPushButton*>("OKButton")->click();
    // Row 3 is cell 316, which is 60 + 256, and gets its 5 in offset 0. The unchanged rows send
    // nothing, and the unanswered row 11 neither is written nor blocks the save. One store closes
    // the whole set.
    EXPECT_EQ(writes(), (QList<QByteArray>{bytes({16, 1, (268 + 48) % 256, 1, 0, 5, 0, 0}),
                                           bytes({0, 1, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(moduleState().AvrTimes[3], 5);
}

TEST_F(NewerIrDialogs, TheSameTimeOutOfARowsRangeBlocksTheSave) {
    // The module answers here, but with a time the list of row 2 does not offer, so nothing can be
    // selected. Unlike an unanswered row, this one blocks the save until the user picks a time,
    // and the title names the row.
    bus.module(1).setCell(300, {200, 0, 0, 0}); // row 2 offers 1..30
    frmAVRTimeIR dialog;
    EXPECT_EQ(dialog.findChild<QComboBox*>("Combo1_2")->currentIndex(), -1);
    bus.clearReceived();
    dialog.findChild<QPushButton*>("OKButton")->click();
    EXPECT_EQ(prompts.shown.last().text, "Choose an averaging time for every row.");
    EXPECT_EQ(prompts.shown.last().title, "No averaging time: row #2");
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(NewerIrWindow, NtcCalibrationOpensTheTwoChannelDialog) {
    open();
    QList<NtcOpened> opened;
    modulewindow::dialogRunner() = RecordAndCloseNtcDialog(opened);
    click("Command19");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().name, "frmRizuZANTCCalib");
    EXPECT_EQ(opened.first().reference, "2650");
    // The window must not be left marked busy once the dialog is closed.
    EXPECT_FALSE(opened.first().busyAfterClose);
}

} // namespace
