// The mini analyser's two-point calibration offscreen on the simulated type-27 sensor, by its
// controls: opening, zeroing and calibration with their frames, the refusals and the restore.
#include "ir/standalone/StandAloneFixture.h"

#include "core/AppState.h"
#include "core/Waits.h"
#include "ir/common/frmRaport.h"
#include "ir/standalone/frm2PointCalibration_miniOrvix.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"
#include "modules/base/ModuleWindowDriver.h"

#include <QLocale>
#include <QTimer>

namespace {

using Reply = Prompter::Reply;

// Each test builds its window with open(); the fixture below it supplies the simulated sensor, and
// the members record the status texts and closed charts that the tests compare.
class MiniTwoPointWindow : public StandAloneFixture,
                           public ModuleWindowDriver<frm2PointCalibration_miniOrvix> {
protected:
    void SetUp() override {
        StandAloneFixture::SetUp();
        resetModuleState();
        resetDetectionHooks();
        LoadEnglishTexts();
        // The hook captures this fixture, so TearDown has to reset the hooks before the next test
        // gets a new one.
        detectionHooks().setStatusPanel = [this](const QString&, const QString& text) { statuses << text; };
    }

    void TearDown() override {
        // The window goes first, while the bus and the global states it works on still exist. Its
        // polling timer is its child and goes with it.
        window.reset();
        resetDetectionHooks();
        resetModuleState();
        resetAppState();
        StandAloneFixture::TearDown();
    }

    // Shows a window that is already reading. With stopped, Command6 ends the reading and the
    // frames heard so far are dropped, so frames() then starts with the test's own first action. A
    // test of the opening itself passes false to keep those frames.
    frm2PointCalibration_miniOrvix& open(bool stopped = true) {
        window = std::make_unique<frm2PointCalibration_miniOrvix>();
        window->setLiveTiming(5, 20);
        window->show();
        if (stopped) {
            click("Command6");
            bus.clearReceived();
        }
        // Charts close as soon as they are shown.
        auto* poll = new QTimer(window.get());
        // A click on btnCalibrate returns only when the whole calibration is over, so the test
        // body has no chance to close the chart in between. The timer does it from the event loop
        // and counts it.
        QObject::connect(poll, &QTimer::timeout, [this] {
            if (frmRaport* chart = frmRaport::Find(); chart && chart->isVisible()) {
                ++chartsShown;
                chart->close();
            }
        });
        poll->start(5);
        return *window;
    }

    QStringList boxTexts() const {
        QStringList texts;
        for (const auto& box : prompts.shown)
            texts << box.text;
        return texts;
    }
    // Reads bytes 0 to 2, low byte first, as a number offset by 8388608; byte 3 is ignored. {179,
    // 240, 129, x} is 8515763, so 127155, and {0, 0, 128, x} is 0.
    std::int32_t value(int number) {
        const sim::Cell c = cell(number);
        return c[0] + 256 * c[1] + 65536 * c[2] - 8388608;
    }

    QStringList statuses;
    int chartsShown = 0;
};

// Opening reads cell 256 (bytes 0, 1 of the frame's address), then cell 121, and writes 121 back
// with byte 0 taken from cell 256, here 5. The other three bytes, 1, 2, 3, are not those of cell
// 256. Both cells are set before open() because the window reads them while opening.
TEST_F(MiniTwoPointWindow, OpeningCopiesTheGasCodeAndSetsTheLimits) {
    bus.module(0).setCell(256, {5, 0, 1, 2});
    bus.module(0).setCell(66, {0x90, 0x01, 0, 0}); // 400
    open(false);
    EXPECT_EQ(frames().mid(0, 3),
              (QList<QByteArray>{bytes({17, 0, 0, 1, 0, 0, 0, 0}), bytes({17, 0, 121, 0, 0, 0, 0, 0}),
                                 bytes({19, 0, 121, 0, 5, 1, 2, 3})}));
    // The top of the range is 250 steps: 250 * 400 ppm = 100000 ppm = 10%, which at decimals code
    // 2 is 10.00, or 1000 raw.
    EXPECT_EQ(window->calGasLimitRaw(), 1000);
    EXPECT_EQ(text("Label4"), "[0..10%]");
    EXPECT_EQ(text("Label3"), "[0..3%]");
    EXPECT_TRUE(window->reading());
}

// The write to cell 121 carries bytes that came from reading it. With that read unanswered there
// is nothing valid to put back, so no command 19 may follow.
TEST_F(MiniTwoPointWindow, TheGasCopyIsWrittenOnlyOverWhatWasRead) {
    silence([](const QByteArray& f) { return f.at(0) == 17 && cellOf(f) == 121; });
    open(false);
    EXPECT_TRUE(framesOf(19).isEmpty());
}

// The first frame is a word write of 12 to cell 264 (8 + 256 * 1) at byte 0. The store comes after
// the zeroing, and channels 0 and 1 are read last, so the captured signals belong to the zeroed
// sensor.
TEST_F(MiniTwoPointWindow, ZeroingWritesTheGasZeroesStoresAndCapturesBothSignals) {
    open();
    setText("Text2", "12");
    click("Command2");
    // Only the first five frames are compared: the zeroing starts the reading again and its frames
    // may follow.
    EXPECT_EQ(frames().mid(0, 5),
              (QList<QByteArray>{bytes({18, 0, 8, 1, 0, 12, 0, 0}), bytes({5, 0, 0, 0, 128, 0, 0, 0}),
                                 bytes({0, 0, 0, 0, 0, 0, 0, 0}), bytes({1, 0, 0, 0, 0, 0, 0, 0}),
                                 bytes({1, 0, 1, 0, 0, 0, 0, 0})}));
    EXPECT_TRUE(window->zeroCaptured());
    EXPECT_EQ(boxTexts(), QStringList{"The module has been zeroed."});
    EXPECT_TRUE(window->reading());
}

// The zeroing and the store are answered here and only the read of channel 1 is lost. Half a
// capture must not count, since a later calibration relies on both signals.
TEST_F(MiniTwoPointWindow, AnUnansweredZeroingLeavesNoZeroCaptured) {
    open();
    setText("Text2", "0");
    silence([](const QByteArray& f) { return f.at(0) == 1 && f.at(2) == 1; });
    click("Command2");
    EXPECT_FALSE(window->zeroCaptured());
    EXPECT_EQ(boxTexts(), QStringList{"The sensor did not answer; the operation was not completed."});
}

// With a step of 40 ppm the calibration range ends at 250 * 40 = 10000 ppm, so 10001 is the first
// value past it. Text that is no number gets the same message as a number out of range.
TEST_F(MiniTwoPointWindow, GasValuesOutOfRangeAreRefused) {
    open();
    const struct {
        const char* box;
        const char* button;
        const char* typed;
        const char* message;
    } cases[] = {
        {"Text2", "Command2", "30001", "Enter a zero gas concentration within the range shown."},
        {"Text2", "Command2", "x", "Enter a zero gas concentration within the range shown."},
        {"Text3", "btnCalibrate", "5", "Enter a calibration gas concentration within the range shown."},
        {"Text3", "btnCalibrate", "10001", "Enter a calibration gas concentration within the range shown."},
        // Without a zeroing first.
        {"Text3", "btnCalibrate", "5000", "Zero the sensor with the zero gas first."},
    };
    // The boxes are cleared for each case, the frames are not: the check after the loop covers all
    // the cases together. The range is checked before the missing zeroing, as 5 gets the range
    // message although nothing was zeroed.
    for (const auto& c : cases) {
        prompts.shown.clear();
        setText(c.box, c.typed);
        click(c.button);
        EXPECT_EQ(boxTexts(), QStringList{c.message}) << c.typed;
    }
    EXPECT_TRUE(frames().isEmpty());
}

// Byte 2 of cell 256 is the unit, 0 for ppm, and byte 3 the decimals code. No zeroing was done,
// yet the box is about the decimals, so this refusal comes before the one for a missing zeroing.
TEST_F(MiniTwoPointWindow, APpmSensorWithDecimalsIsRefusedAtCalibrate) {
    bus.module(0).setCell(256, {5, 0, 0, 1});
    open();
    setText("Text3", "100");
    click("btnCalibrate");
    EXPECT_EQ(boxTexts(), QStringList{"This sensor measures in ppm with decimals: its raw steps are not ppm, "
                                      "so it cannot be calibrated here. Nothing was sent."});
    EXPECT_TRUE(frames().isEmpty());
}

// Codes 5 and 255 must behave exactly like code 0 in the range, the stored zero gas, the text
// shown and the calibration. A typed 2 is 2 raw steps at code 0 and 2 * 10000 = 20000 at code 4.
TEST_F(MiniTwoPointWindow, ADecimalsCodeAbove4ScalesAndChecksAsCode0) {
    // The window writes the number in the system's locale, so the expected text takes its decimal
    // point from there too.
    const QString dp = QLocale::system().decimalPoint();
    const struct {
        std::uint8_t unit, code;
        const char* range;     // Label4 at a step of 400 ppm
        std::int32_t zeroGas;  // raw steps kept in cell 264 for a typed 2
        QString zeroGasShown;  // Text2 after the zeroing
        const char* calGas;    // typed: one the code takes
        const char* calibrate; // the box that follows
    } cases[] = {
        {0, 0, "[0..100000ppm]", 2, "2", "1000", "Start the calibration now?"},
        {0, 4, "[0..10ppm]", 20000, "2" + dp + "0000", "5",
         "This sensor measures in ppm with decimals: its raw steps are not ppm, so it cannot be calibrated "
         "here. Nothing was sent."},
        {0, 5, "[0..100000ppm]", 2, "2", "1000", "Start the calibration now?"},
        {0, 255, "[0..100000ppm]", 2, "2", "1000", "Start the calibration now?"},
        {1, 0, "[0..10%]", 2, "2", "10", "Start the calibration now?"},
        {1, 4, "[0..10%]", 20000, "2" + dp + "0000", "5", "Start the calibration now?"},
        {1, 5, "[0..10%]", 2, "2", "10", "Start the calibration now?"},
        {1, 255, "[0..10%]", 2, "2", "10", "Start the calibration now?"},
    };
    // The step of 400 gives 250 * 400 = 100000 raw steps in ppm: 100000ppm at code 0, but 10ppm at
    // code 4. In percent the range stays 10% at each code.
    for (const auto& c : cases) {
        const std::string name = "unit " + std::to_string(c.unit) + " code " + std::to_string(c.code);
        // The old window is destroyed before the cells change, so the next one reads the new unit
        // and code as it opens.
        window.reset();
        prompts.shown.clear();
        bus.module(0).setCell(256, {5, 0, c.unit, c.code});
        bus.module(0).setCell(66, {0x90, 0x01, 0, 0}); // 400
        open();
        EXPECT_EQ(text("Label4"), c.range) << name;

        setText("Text2", "2");
        click("Command2");
        EXPECT_EQ(boxTexts(), QStringList{"The module has been zeroed."}) << name;
        // Two bytes hold each expected value: 20000 is {32, 78}, as 32 + 256 * 78 = 20000.
        EXPECT_EQ(cell(264)[0] + 256 * cell(264)[1], c.zeroGas) << name;
        EXPECT_EQ(text("Text2"), c.zeroGasShown) << name;

        // The zeroing left the window reading, so Command6 stops it again before the calibration.
        click("Command6");
        prompts.shown.clear();
        // No to the first question ends the calibration there; the test is about which box comes,
        // and nothing may be written.
        prompts.replies = {Reply::No};
        bus.clearReceived();
        setText("Text3", c.calGas);
        click("btnCalibrate");
        EXPECT_EQ(boxTexts(), QStringList{c.calibrate}) << name;
        EXPECT_TRUE(framesOf(19).isEmpty()) << name;
    }
}

// The sensor is given 0 ppm for the zeroing and 5000 ppm for the calibration, which fixes both
// ends of the measured line. The gas must be changed after the zeroing and before the click,
// because each step captures the signals of the moment.
TEST_F(MiniTwoPointWindow, CalibrationMapsTheFactoryCurveOntoTheMeasuredLine) {
    open();
    sensor->testGasPpm = 0;
    setText("Text2", "0");
    click("Command2");
    click("Command6");
    sensor->testGasPpm = 5000;
    prompts.shown.clear();
    // One Yes for the start and one for the save; the third box only informs.
    prompts.replies = {Reply::Yes, Reply::Yes};
    bus.clearReceived();
    setText("Text3", "5000");
    click("btnCalibrate");
    EXPECT_EQ(boxTexts(), (QStringList{"Start the calibration now?", "Save the calibration in the module?",
                                       "The calibration has been saved in the sensor."}));
    EXPECT_EQ(chartsShown, 1);
    EXPECT_EQ(framesOf(17).size(), 568);
    // The 256 entries of the curve, and 11 further cells.
    EXPECT_EQ(framesOf(19).size(), 256 + 11);
    // The factory signals at 0 and 5000 ppm land on the measured ones.
    EXPECT_EQ(value(768), 127155);
    // Entry n of the curve stands for n * 40 ppm, so 5000 ppm is entry 125.
    EXPECT_EQ(value(768 + 125), 665643);
    EXPECT_FALSE(irState().TwoPointCharacteristicRead);
}

TEST_F(MiniTwoPointWindow, AnUnansweredCharacteristicReadEndsTheCalibrationWithoutWriting) {
    open();
    setText("Text2", "0");
    click("Command2");
    click("Command6");
    // Cell 700 is entry 188 of the factory curve, which starts at cell 512, so the read breaks off
    // inside the curve.
    silence([](const QByteArray& f) { return f.at(0) == 17 && cellOf(f) == 700; });
    prompts.shown.clear();
    // The second Yes stays unused: an incomplete curve ends the calibration before the question
    // about saving.
    prompts.replies = {Reply::Yes, Reply::Yes};
    setText("Text3", "5000");
    bus.clearReceived();
    click("btnCalibrate");
    EXPECT_EQ(boxTexts(), (QStringList{"Start the calibration now?", "Check the calibration points."}));
    EXPECT_TRUE(framesOf(19).isEmpty());
}

TEST_F(MiniTwoPointWindow, AnUnansweredCharacteristicWriteSaysItWasNotSaved) {
    open();
    setText("Text2", "0");
    click("Command2");
    click("Command6");
    // Cell 900 is entry 132 of the curve in use, which starts at cell 768. Part of the curve is
    // written by then, and the last box must still say that it was not saved.
    silence([](const QByteArray& f) { return f.at(0) == 19 && cellOf(f) == 900; });
    sensor->testGasPpm = 5000;
    prompts.shown.clear();
    prompts.replies = {Reply::Yes, Reply::Yes};
    setText("Text3", "5000");
    click("btnCalibrate");
    EXPECT_EQ(boxTexts(), (QStringList{"Start the calibration now?", "Save the calibration in the module?",
                                       "The calibration could not be saved in the module."}));
}

// The copy takes 556 frames, so index 556 is the first frame after it. Removing the zeroing comes
// only once the copy is complete.
TEST_F(MiniTwoPointWindow, TheRestoreCopiesThenRemovesTheZeroing) {
    open();
    prompts.replies = {Reply::Yes};
    click("Command5");
    EXPECT_EQ(frames().size(), 556 + 2);
    EXPECT_EQ(frames().at(556), bytes({20, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(
        boxTexts(),
        (QStringList{
            "The factory copy will replace the module's current settings.\nRestore the factory settings?",
            "The factory settings have been restored."}));
    EXPECT_EQ(statuses.last(), "Ready");
}

TEST_F(MiniTwoPointWindow, ARestoreThatLosesTheSensorSaysWhere) {
    open();
    // The limit counts from the frames already heard, so the sensor answers 244 more of the 556
    // and then falls silent partway through the copy.
    bus.module(0).silentAfterFrames = bus.module(0).framesHeard + 244;
    prompts.replies = {Reply::Yes};
    click("Command5");
    EXPECT_EQ(
        boxTexts(),
        (QStringList{
            "The factory copy will replace the module's current settings.\nRestore the factory settings?",
            "The factory calibration could not be restored."}));
    EXPECT_TRUE(statuses.contains("ERROR!"));
    // Entry 99 had already been copied: a failed restore keeps what it wrote and does not roll it
    // back.
    EXPECT_EQ(value(768 + 99), value(512 + 99));
}

} // namespace
