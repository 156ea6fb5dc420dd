// The stand-alone IR sensor window, offscreen on the simulated sensor of types 27 and 28, by its
// controls' names: layout by type, what it shows, its reading, recording, stop and close, and
// the hardware panels.
#include "ir/common/NtcOpening.h"
#include "ir/standalone/StandAloneFixture.h"

#include "ir/common/DriftDialogProbe.h"

#include "common/DecimalPoint.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/DialogOpener.h"
#include "core/SettingsFile.h"
#include "ir/engine/IrFileNames.h"
#include "ir/standalone/frmMiniOrvixRizuZA.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"
#include "modules/base/ModuleWindowDriver.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Drives the window by control names. It works in a temporary folder, because recordings and
// calibrations write files relative to the working folder.
class StandAloneWindow : public StandAloneFixture, public ModuleWindowDriver<frmMiniOrvixRizuZA> {
protected:
    void SetUp() override {
        StandAloneFixture::SetUp();
        frmMiniOrvixRizuZA::resetState();
        resetModuleState();
        resetDetectionHooks();
        dialogOpener() = DialogOpener{};
        modulewindow::dialogRunner() = nullptr;
        // A failed assertion leaves SetUp here with previousFolder still empty, which is why
        // TearDown tests it before going back.
        ASSERT_TRUE(folder.isValid());
        // Captures and calibrations write their files into the working folder.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        appState().DataFolder = folder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        coreState().ServiceMode = true;
        LoadEnglishTexts();
    }

    // The window is destroyed before the states it uses are reset. The working folder is restored
    // here, before the member folder deletes its directory, as some platforms cannot remove the
    // current one.
    void TearDown() override {
        window.reset();
        modulewindow::dialogRunner() = nullptr;
        dialogOpener() = DialogOpener{};
        resetDetectionHooks();
        resetModuleState();
        frmMiniOrvixRizuZA::resetState();
        resetAppState();
        if (!previousFolder.isEmpty())
            QDir::setCurrent(previousFolder);
        StandAloneFixture::TearDown();
    }

    // Can be called several times in one test: the old window goes before install() replaces the
    // module under it. The gas is set before the window opens, so the first readings already show
    // 5000 ppm. With stopped, Command7 ends the reading and the log of frames starts empty.
    frmMiniOrvixRizuZA& open(std::uint8_t type, bool stopped = true) {
        window.reset();
        install(type);
        sensor->testGasPpm = 5000;
        window = std::make_unique<frmMiniOrvixRizuZA>();
        window->setLiveTiming(5, 20);
        window->show();
        if (stopped) {
            click("Command7");
            bus.clearReceived();
        }
        return *window;
    }

    // The name is built from the serial number that the simulated sensor reports, the one shown in
    // Text13.
    QString recordingFile() const {
        return QDir(folder.path()).filePath("results/" + ir::RecordingName("19000123"));
    }
    // A file that does not exist gives an empty list. The empty part after the last line break is
    // skipped, so the size is the number of lines written.
    QStringList recordingLines() const {
        QFile f(recordingFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir folder;
    QString previousFolder;
};

// Text14 and Text25_4 get different temperatures, so 33.00 in the dialog proves which box was
// taken. The signal is passed with its grouping spaces.
TEST_F(StandAloneWindow, BothDriftButtonsOpenTheTableCapturingText25_4OnType28) {
    open(28);
    setText("Text1", QStringLiteral("1 000 042"));
    setText("Text14", dec("22.00"));
    setText("Text25_4", dec("33.00"));
    QList<drifttest::Opened> opened;
    // The runner stands in for the dialog's own loop: it notes what was opened and closes it, so
    // the clicks return.
    modulewindow::dialogRunner() = drifttest::NoteAndClose(opened);
    click("Command8");
    click("Command20");
    ASSERT_EQ(opened.size(), 2);
    for (const drifttest::Opened& o : opened) {
        EXPECT_EQ(o.name, "diaDryftTermiczny");
        EXPECT_EQ(o.reference1, "10000");
        EXPECT_EQ(o.signal, "1 000 042");
        EXPECT_EQ(o.temperature, dec("33.00"));
    }
}

TEST_F(StandAloneWindow, TheMiniAnalyserShowsItsMeasurementsAndNoHardwarePanels) {
    open(27);
    // Page 1 holds the hardware panels, which this type does not offer.
    EXPECT_FALSE(control<QTabWidget>("tabSettings")->isTabVisible(1));
    for (const char* hidden : {"Frame1", "Frame6", "Frame7", "Frame11", "Frame12"})
        EXPECT_FALSE(shown(QString::fromLatin1(hidden))) << hidden;
    EXPECT_TRUE(shown("Frame3"));
    const std::pair<const char*, QString> texts[] = {
        {"Text4", "40"},          {"Text5", "10000ppm"}, {"Text6", "CO2"},      {"Text7", "1"},
        {"Text11", "0"},          {"Text15", "ppm"},     {"Text9_0", "10"},     {"Text9_9", "10"},
        {"Text13", "19000123"},   {"Text1", "665 643"},  {"Text19", "127 155"}, {"Text17", "512 000"},
        {"Text14", dec("23.50")}, {"Text10", "5000"},    {"Label6", "ppm"},     {"Command7", "Read"},
    };
    for (const auto& [name, expected] : texts)
        EXPECT_EQ(text(QString::fromLatin1(name)), expected) << name;
    // Type 27 is not told that the window opened.
    EXPECT_TRUE(framesOf(16).isEmpty());
}

TEST_F(StandAloneWindow, Types28To30ShowTheNineChannelsAndTheHardwarePanels) {
    open(28);
    EXPECT_FALSE(shown("Frame3"));
    // The hardware panels are on the settings' second page.
    auto* pages = control<QTabWidget>("tabSettings");
    ASSERT_TRUE(pages->isTabVisible(1));
    // A tab widget shows only the controls of its current page, so the panels count as visible
    // only after the switch.
    pages->setCurrentIndex(1);
    for (const char* visible : {"Frame1", "Frame6", "Frame7", "Frame11", "Frame12", "Frame9"})
        EXPECT_TRUE(shown(QString::fromLatin1(visible))) << visible;
    const std::pair<const char*, QString> texts[] = {
        {"Label8_0", "IR (base.)"},
        {"Label8_1", "---"},
        {"Label8_4", "NTC1(AIN7)"},
        {"Label8_6", "Press(AIN3-AIN4)"},
        {"Label8_7", "Sinus1 (AIN5)"},
        {"Text3_0", "665 643"},
        {"Text3_2", "1 234 000"},
        {"Text25_2", dec("1.234")},
        {"Text25_4", dec("25.00")},
        {"Text25_6", dec("1013.2")},
        {"Text23", "5000"},
        {"Label40", "ppm"},
        {"Text20_6", "0"},
        {"txtAmpli_0", "500000"},
        {"txtTemp", "45"},
        {"lblHealthValue", "8/10"},
    };
    for (const auto& [name, expected] : texts)
        EXPECT_EQ(text(QString::fromLatin1(name)), expected) << name;
    EXPECT_TRUE(checked("optTintControlMode_1"));
}

// Opened without stopping, since the stop would clear the frame this test looks for. It writes 85
// to byte 1 of cell 13, with no store command after it.
TEST_F(StandAloneWindow, OpeningAType30SensorSetsItsFlagWithoutStore) {
    open(30, false);
    EXPECT_EQ(framesOf(16), QList<QByteArray>{bytes({16, 0, 13, 0, 1, 85, 0, 0})});
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_EQ(cell(13)[1], 85);
}

// The cycle returns true only if each step was answered. Its argument false means that it is not
// silent.
TEST_F(StandAloneWindow, ACycleReadsInItsOrderAndEndsAtTheFirstUnansweredStep) {
    open(28);
    EXPECT_TRUE(window->OdczytCykliczny(false));
    QList<int> commands;
    // Each frame becomes command * 100 + channel or page: {9, 0, 1} is 901 and {2, 0, 0} is 200.
    // For command 17 byte 2 is part of a cell address, so it is left out and the read counts as
    // 1700.
    for (const QByteArray& f : frames())
        commands << std::uint8_t(f.at(0)) * 100 + (f.at(0) == 17 ? 0 : std::uint8_t(f.at(2)));
    // Status pages 1 and 0, channels 0, 0, 1, 2, 2, the nine signals, results 0, 2..6, serial.
    QList<int> expected{901, 900, 100, 200, 101, 102, 202};
    for (int ch = 0; ch < 9; ++ch)
        expected << 100 + ch;
    expected << 200 << 202 << 203 << 204 << 205 << 206 << 1700;
    EXPECT_EQ(commands, expected);

    // Channel 1 unanswered: the cycle ends there, nothing after it is asked.
    bus.clearReceived();
    silence([](const QByteArray& f) { return f.at(0) == 1 && f.at(2) == 1; });
    EXPECT_FALSE(window->OdczytCykliczny(false));
    // Result 0 is asked before channel 1 and is the only result request that went out.
    EXPECT_EQ(framesOf(2).size(), 1);
    for (const QByteArray& f : framesOf(1))
        EXPECT_LE(f.at(2), 1);
    // NoAnswer set: a cycle that is not silent sends nothing.
    bus.clearReceived();
    EXPECT_FALSE(window->OdczytCykliczny(false));
    EXPECT_TRUE(frames().isEmpty());
}

// The header, the separator and two cycles make four lines. The reading is stopped, so no cycle
// but those called here can add one.
TEST_F(StandAloneWindow, RecordingWritesOneLinePerCompletedCycle) {
    open(27);
    click("chkZapis");
    window->OdczytCykliczny(false);
    window->OdczytCykliczny(false);
    QStringList lines = recordingLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], R"("X1 [uV]","X2 [uV]","Concentration","Unit","Temperature","Time","Serial","COM")");
    EXPECT_EQ(lines[1], R"("----------")");
    EXPECT_TRUE(lines[2].startsWith(R"(665643,127155,"5000","ppm",")" + dec("23.50") + R"(",")"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(R"(","19000123",/dev/sim0)")) << lines[2].toStdString();
    // A cycle that ended early appends nothing.
    silence([](const QByteArray& f) { return f.at(0) == 2 && f.at(2) == 2; });
    window->OdczytCykliczny(false);
    EXPECT_EQ(recordingLines().size(), 4);
}

TEST_F(StandAloneWindow, TheNineChannelRecordingHas20Columns) {
    open(28);
    click("chkZapis");
    // Bit 6 is the pump and bit 7 the valve; they end the line as 1,0.
    bus.module(0).status[2] = 0x40; // pump on, valve off
    window->OdczytCykliczny(false);
    const QStringList lines = recordingLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].split(u',').size(), 20);
    // Here the signal is written in quotes with its grouping space, while type 27 writes it as a
    // bare number.
    EXPECT_TRUE(lines[2].startsWith(R"("665 643",)")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(R"(","19000123",/dev/sim0,1,0)")) << lines[2].toStdString();
}

TEST_F(StandAloneWindow, AnUnwritableRecordingIsReportedAndTheReadingGoesOn) {
    open(27);
    // A folder of the same name makes opening the file for writing fail.
    QDir(folder.path()).mkpath("results/" + ir::RecordingName("19000123")); // a folder in its place
    click("chkZapis");
    EXPECT_TRUE(window->OdczytCykliczny(false));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("The recording could not be written, Err:"));
    // The failed recording does not turn the cycle into a failed one, so the return value stays
    // true.
    EXPECT_TRUE(window->OdczytCykliczny(false));
}

// Command7 switches two groups of buttons in opposite directions: those that write to the sensor
// need the reading stopped, while the capture buttons cmdKalibruj need it running.
TEST_F(StandAloneWindow, StopTogglesTheReadingAndTheWritingButtons) {
    open(28, false);
    EXPECT_TRUE(window->reading());
    EXPECT_FALSE(enabled("Command21"));
    EXPECT_TRUE(enabled("cmdKalibruj_1"));
    EXPECT_EQ(text("Command7"), "Stop reading");
    click("Command7");
    EXPECT_FALSE(window->reading());
    EXPECT_FALSE(coreState().Busy);
    for (const char* writer : {"Command21", "Command22_0", "Command24", "Command11", "Command4", "Command9"})
        EXPECT_TRUE(enabled(QString::fromLatin1(writer))) << writer;
    EXPECT_FALSE(enabled("cmdKalibruj_1"));
    EXPECT_EQ(text("Command7"), "Read");
    // Outside service mode the settings and hardware buttons stay off.
    coreState().ServiceMode = false;
    // The buttons are set when the reading is toggled, so it takes a start and a stop for the
    // changed service mode to show.
    click("Command7");
    click("Command7");
    EXPECT_FALSE(enabled("Command21"));
    EXPECT_TRUE(enabled("Command11"));
}

TEST_F(StandAloneWindow, ClosingWhileReadingIsAllowed) {
    open(27, false);
    // Lets the reading get under way, so the close meets it while it runs.
    passes(1);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(moduleState().CyclicReading);
    EXPECT_FALSE(coreState().Busy);
    // The default "?" would come back if the key were missing, so "0" shows that it was written.
    EXPECT_EQ(modMain::ReadIniValue("MiniRizuZA", "OnError", "?"), "0");
}

// The write starts a wait counted in cycles. The potentiometers are coloured only near its end, in
// cycles 5 and 6 of the 7 run here, and cycle 7 clears the colour.
TEST_F(StandAloneWindow, AnAmplitudeWriteRestartsTheReadingAndColoursThePotentiometersAfterItsWait) {
    open(28);
    setText("txtAmpli_1", "0");
    click("Command22_1");
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(cell(73), (sim::Cell{0, 0, 0x80, 0}));
    EXPECT_TRUE(window->reading());
    // Still the full 6: no cycle has run since the click.
    EXPECT_EQ(irHardware().IrAmplitudeWait, 6);
    // The cycles are counted here one by one.
    click("Command7");
    const auto red = [&] { return control("txtPote_0")->styleSheet().contains("red"); };
    for (int cycle = 1; cycle <= 7; ++cycle) {
        window->OdczytCykliczny(false);
        EXPECT_EQ(red(), cycle == 5 || cycle == 6) << cycle;
    }
    EXPECT_FALSE(control<QProgressBar>("ProgressBar1")->isVisible());
}

// The three entries are above a byte, not a number, and above the highest target of 327.67. None
// may send a frame, though only two of them bring up a box.
TEST_F(StandAloneWindow, HardwareEntriesOutOfRangeAreRefusedWithoutAFrame) {
    open(28);
    setText("txtPote_0", "256");
    click("Command21");
    setText("txtAmpli_0", "abc");
    click("Command22_0");
    click("optTintControlMode_1");
    setText("txtTemp", "400");
    click("Command24");
    EXPECT_TRUE(frames().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0].text,
              "The value does not fit what the module can take; nothing was sent. Allowed: 0 .. 255");
    // A heater target in range: mode 1 and the target bytes, read back.
    setText("txtTemp", "45.5");
    click("Command24");
    // 45.5 is C6 91 in bytes 2 and 3; the power in byte 1 keeps its 100.
    EXPECT_EQ(cell(74), (sim::Cell{1, 100, 0xC6, 0x91}));
    EXPECT_EQ(text("txtTemp"), "45.5");
}

TEST_F(StandAloneWindow, ZeroingWithoutAnAnswerSaysSo) {
    open(27);
    click("Command11");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "The module has been zeroed.");
    prompts.shown.clear();
    // Only command 20, which Command5 sends, goes unanswered; the zeroing by Command11 has already
    // succeeded.
    silence([](const QByteArray& f) { return f.at(0) == 20; });
    click("Command5");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "The sensor did not answer; the operation was not completed.");
}

TEST_F(StandAloneWindow, ACaptureAfterAReadingWithoutCh1PutsDashesThatTheCalibrationRefuses) {
    open(27);
    click("Command2"); // every row ticked with numbers
    // Long enough that the window runs no cycle of its own during the test; each cycle is then one
    // called here.
    window->setLiveTiming(3600000, 3600000);
    click("Command7"); // reading again, the test makes its cycles
    ASSERT_TRUE(window->OdczytCykliczny(false));
    // The sensor still answers but has no value for channel 1, so the cycle completes and returns
    // true.
    sensor->ch1NoValue = true;
    ASSERT_TRUE(window->OdczytCykliczny(false));
    EXPECT_EQ(text("Text1"), "---");
    // Copies the signals now shown into row 2. The dashes have to replace the earlier number, or
    // the calibration would use a signal from another moment.
    click("cmdKalibruj_2");
    EXPECT_EQ(text("Text2_2"), "---"); // not the 665 643 of the cycle before
    EXPECT_EQ(text("Text21_2"), "127 155");

    click("Command7");
    bus.clearReceived();
    click("Command4");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "A signal of a ticked point, or Ch2 of the zero point, is not a number the module can hold.");
    // The refusal must come before any write, be it a byte, a word, a whole cell or command 20.
    for (const int command : {16, 18, 19, 20})
        EXPECT_TRUE(framesOf(command).isEmpty()) << command;
}

TEST_F(StandAloneWindow, ADecimalsCodeAbove4IsShownAsReadAndLeftInTheState) {
    open(27);
    bus.module(0).setCell(256, {5, 0, 0, 255});
    // The cell was changed after the opening, so the settings have to be read again to show it.
    window->ReadAndShowSettings();
    EXPECT_EQ(text("Text11"), "255");
    EXPECT_EQ(irState().IrDecimals, 255);
    // The state keeps the raw 255, while the display treats it as code 0.
    EXPECT_EQ(window->displayDecimals(), 0);
    // The raw result, 5000 ppm in tens.
    EXPECT_EQ(text("Text10"), "500");
}

// On type 27 the channel opened is 2, but the state keeps NtcChannel at 0; on the other types both
// carry the channel in the button's name.
TEST_F(StandAloneWindow, NtcButtonsOpenTheDialogOnTheTemperatureChannelTheyName) {
    const struct {
        std::uint8_t type;
        const char* button;
        int channel;
    } cases[] = {
        {27, "Command19", 2}, {28, "Command13_4", 4}, {28, "Command13_5", 5}, {29, "Command13_5", 5}};
    for (const auto& c : cases) {
        open(c.type);
        QList<NtcOpened> opened;
        // The runner fills the list of this pass, so each pass installs its own.
        modulewindow::dialogRunner() = RecordAndCloseNtcDialog(opened);
        click(QString::fromLatin1(c.button));
        ASSERT_EQ(opened.size(), 1) << c.button;
        EXPECT_EQ(opened.first().name, "diaRizuZANTCCalib");
        EXPECT_EQ(opened.first().channel, c.channel) << int(c.type) << c.button;
        EXPECT_EQ(irState().NtcChannel, c.channel == 2 ? 0 : c.channel);
        EXPECT_EQ(opened.first().reference, "2650");
        EXPECT_FALSE(opened.first().busyAfterClose);
        // Cleared so that the next case cannot pass on the channel left by this one.
        irState().NtcChannel = 0;
    }
}

} // namespace
