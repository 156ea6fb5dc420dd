// The IR service results window, offscreen, against simulated IR modules and CPU: the frames of
// a cycle, the rows, the recording and the close rules.
#include "ResultsWindowFixture.h"
#include "SimIrModule.h"
#include "common/QtPrinters.h"
#include "core/CoreState.h"
#include "data/results/IrServiceRecording.h"
#include "data/results/frmResultsService.h"
#include "modules/base/WindowCaptions.h"

#include <QCheckBox>
#include <QLocale>
#include <QPushButton>

#include <memory>

namespace {

using modulewindow::ElementName;

// Runs the service results window against a simulated bus and checks what it asks, shows and
// records. fitIr() puts a module both on the bus and in the module table, and must come before
// open(), because the window looks for its modules while loading. From then on the window repeats
// its cycle by itself: the rows of the modules found, then the ambient temperature from the CPU,
// then a line in the recording if Check1 is set. Tests wait with cycles() and compare the frames
// received. Replies can be replaced through bus.script.
class ServiceResultsWindow : public ResultsWindowFixture {
protected:
    void SetUp() override {
        ResultsWindowFixture::SetUp();
        coreState().ServiceMode = true;
        bus.module(0).channels[3].result = 2215; // the ambient temperature, hundredths
        linkState().NoAnswer = false;            // the connection found the analyser
    }

    void TearDown() override {
        // The window is destroyed first, so that it no longer polls when the base fixture clears
        // up.
        window.reset();
        ResultsWindowFixture::TearDown();
    }

    // An IR module measuring gas in slot, in the analyser and in the module table.
    std::shared_ptr<sim::SimIrModule> fitIr(int slot, int gas, double ppm = 1000, int device = 0) {
        sim::SimModule& m = bus.module(std::uint8_t(slot), std::uint8_t(device));
        auto ir = sim::SimIrModule::install(m);
        m.subType = std::uint8_t(gas);
        // Cell 256 holds the gas and is the one the window asks for on loading: the bytes 0, 1 in
        // those frames are 256 with the low byte first.
        m.setCell(256, {std::uint8_t(gas), 0, 0, 0});
        ir->testGasPpm = ppm;
        linkState().ModuleTable[device][slot] = {19, std::uint8_t(gas), 0};
        return ir;
    }

    frmResultsService& open() {
        window = std::make_unique<frmResultsService>(nullptr, [this] { return clock; });
        window->setPollInterval(10);
        window->show();
        return *window;
    }

    void cycles(int n) { waitForPasses(*window, n); }

    // The frames of one cycle after those already sent.
    QList<QByteArray> oneCycle() {
        cycles(1); // a cycle may have been under way
        // Emptied just after a cycle has ended, so that the frames returned are those of one whole
        // cycle.
        bus.clearReceived();
        cycles(1);
        return frames();
    }

    QString box(const char* name, int row) { return text(*window, ElementName(name, row)); }
    bool enabled(const QString& name) { return control(*window, name)->isEnabled(); }
    // The window shows numbers with the system's decimal sign, so the expected texts are turned to
    // match.
    static QString decimal(const char* number) {
        return QString::fromLatin1(number).replace(u'.', QLocale::system().decimalPoint());
    }
    // The first byte is the kind of request, 1 for a signal and 2 for a result; the address and
    // the channel follow.
    static QByteArray signal(int address, int channel) { return bytes({1, address, channel, 0, 0, 0, 0, 0}); }
    static QByteArray result(int address, int channel) { return bytes({2, address, channel, 0, 0, 0, 0, 0}); }
    // The order is part of what is checked: signal 0, result 0, signal 1 and last result 9, the
    // module's temperature.
    static QList<QByteArray> row(int address) {
        return {signal(address, 0), result(address, 0), signal(address, 1), result(address, 9)};
    }
    QStringList recordingLines() const {
        // The text ends with a line end, so the last element is empty and the list is one longer
        // than the lines in the file.
        return QString::fromUtf8(readTestFile(irservice::RecordingPath())).split(QStringLiteral("\r\n"));
    }

    QDateTime clock{QDate(2026, 12, 14), QTime(9, 5, 7)};
    std::unique_ptr<frmResultsService> window;
};

// Rows belong to gases and not to slots: gas 5 in slot 1 fills row 0, gas 4 in slot 3 fills row 2.
// A cycle is 4 + 4 frames for the modules and 1 for the CPU.
TEST_F(ServiceResultsWindow, ACycleReadsEachModuleRowThenTheAmbientTemperature) {
    const auto co2 = fitIr(1, 5, 2000);
    fitIr(3, 4, 400);
    open();
    // Loading reads the gas cell of each module, row by row, and starts measuring.
    EXPECT_EQ(framesOf(17),
              (QList<QByteArray>{bytes({17, 1, 0, 1, 0, 0, 0, 0}), bytes({17, 3, 0, 1, 0, 0, 0, 0})}));
    EXPECT_TRUE(window->measuring());
    EXPECT_EQ(oneCycle(), row(1) + row(3) + QList<QByteArray>{result(0, 3)});

    const sim::SimModule& m = bus.module(1);
    EXPECT_EQ(box("Text1", 0), QString::number(co2->ch1(m)));
    EXPECT_EQ(box("Text3", 0), QString::number(co2->normalised(m)));
    EXPECT_EQ(box("Text30", 0), QString::number(sim::SimIrModule::ReferenceCh2));
    EXPECT_EQ(box("Text10", 0), QString::number(std::llround(co2->concentrationPpm(m))));
    EXPECT_EQ(box("TxtTemp", 0), decimal("23.50"));
    // The CPU's 2215 hundredths are shown as 22.15.
    EXPECT_EQ(text(*window, "Text2_1"), decimal("22.15"));
    for (int r : {1, 3, 4}) {
        for (const char* name : {"Text1", "Text3", "Text30", "Text10", "TxtTemp"})
            EXPECT_EQ(box(name, r), "---") << name << r;
        // While measuring, the rows without a module are greyed.
        EXPECT_FALSE(enabled(ElementName("Text1", r))) << r;
    }
    EXPECT_TRUE(enabled("Text1_0"));
    EXPECT_TRUE(enabled("TxtTemp_2"));
    // The temperatures on either side of the ambient one are not read here: they show no value and
    // stay greyed.
    for (const char* unmeasured : {"Text2_0", "Text2_2"}) {
        EXPECT_EQ(text(*window, unmeasured), "---");
        EXPECT_FALSE(enabled(unmeasured));
    }
    EXPECT_FALSE(enabled("Command1"));
    EXPECT_EQ(text(*window, "Command2"), "Stop");
    // Nothing is recorded unless asked for.
    EXPECT_FALSE(QFile::exists(irservice::RecordingPath()));
}

TEST_F(ServiceResultsWindow, WithoutIrModulesOnlyTheAmbientTemperatureIsRead) {
    open();
    EXPECT_TRUE(framesOf(17).isEmpty());
    EXPECT_EQ(oneCycle(), QList<QByteArray>{result(0, 3)});
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(box("Text10", r), "---") << r;
}

// Slots 2 and 3 both hold gas 5, but there is one row per gas, so slot 3 is not asked at all. Slot
// 1 has the same sub-type and a lower number, yet its type rules it out.
TEST_F(ServiceResultsWindow, OfTwoModulesWithOneGasTheLowerSlotIsShown) {
    fitIr(2, 5);
    fitIr(3, 5);
    // A module outside the IR family never counts, whatever its sub-type.
    bus.module(1).type = 33;
    linkState().ModuleTable[0][1] = {33, 5, 0};
    open();
    EXPECT_EQ(oneCycle(), row(2) + QList<QByteArray>{result(0, 3)});
}

TEST_F(ServiceResultsWindow, AnswersAreDecodedAsTheModuleSendsThem) {
    fitIr(1, 5);
    // Result word 32768 with a normalised signal of three zero bytes; channel 9 at 0x8000 + 2512.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        if (frame == result(1, 0))
            return bytes({2, 0x00, 0x80, 0, 0, 0, 0, 0});
        if (frame == result(1, 9))
            return bytes({2, 0xD0, 0x89, 0, 0, 0, 0, 0});
        if (frame == signal(1, 0))
            return bytes({1, 0x00, 0x00, 0x7F, 0, 0x80, 0, 0});
        if (frame == result(0, 3))
            return bytes({2, 0, 0, 0, 0, 0, 0, 0});
        // No scripted answer: the simulated module replies as usual.
        return std::nullopt;
    };
    open();
    cycles(1);
    EXPECT_EQ(box("Text3", 0), "---");
    EXPECT_EQ(box("Text10", 0), "0");
    // The bytes D0 89, low byte first, are 0x89D0. Less the offset 0x8000 that leaves 0x09D0 =
    // 2512 hundredths, so 25.12. In the same way the result 0x8000 is 0.
    EXPECT_EQ(box("TxtTemp", 0), decimal("25.12"));
    // The bytes 00 00 7F, low byte first, are 0x7F0000 = 8323072. Less the offset 0x800000 =
    // 8388608 that gives -65536.
    EXPECT_EQ(box("Text1", 0), "-65536");
    // Two zero bytes from the CPU are no value.
    EXPECT_EQ(text(*window, "Text2_1"), "---");
}

TEST_F(ServiceResultsWindow, TheRecordingStartsWithTheHeadingsOnceAndAddsALinePerReading) {
    fitIr(1, 5);
    // The folder is not there beforehand: the recording has to create it.
    ASSERT_FALSE(QDir(dataFolder.filePath("zapisy")).exists());
    open();
    control<QCheckBox>(*window, "Check1")->setChecked(true);
    cycles(3);
    const QStringList lines = recordingLines();
    const QString headings =
        "\"Time\",\"CO2 [uV]\",\"CO2 norm.\",\"CO2 ref.\",\"CO2\",\"Temp\",\"CH4 [uV]\",\"CH4 norm.\","
        "\"CH4 ref.\",\"CH4\",\"Temp\",\"CO [uV]\",\"CO norm.\",\"CO ref.\",\"CO\",\"Temp\",\"NO [uV]\","
        "\"NO norm.\",\"NO ref.\",\"NO\",\"Temp\",\"SO2 [uV]\",\"SO2 norm.\",\"SO2 ref.\",\"SO2\",\"temp\","
        "\"Tgas\",\"Tamb\",\"Tint\"";
    // At least the headings, the dashes, two readings and the empty text after the last line end.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], headings);
    EXPECT_EQ(lines[1], "\"----------\"");
    EXPECT_EQ(lines.count(headings), 1);
    EXPECT_EQ(lines.last(), "");
    // The clock stands still in this test, so the time is the same in each reading.
    QStringList expected{"09:05:07"};
    for (int r = 0; r < 5; ++r)
        for (const char* name : {"Text1", "Text3", "Text30", "Text10", "TxtTemp"})
            expected << box(name, r);
    // Three temperatures close the line, and only the middle one is measured. With the time and 5
    // rows of 5 values that makes 1 + 25 + 3 = 29 columns.
    expected << "---" << decimal("22.15") << "---";
    EXPECT_EQ(lines[2].split(u','), [&] {
        QStringList quoted;
        for (const QString& e : expected)
            quoted << u'"' + e + u'"';
        return quoted;
    }());
    EXPECT_EQ(irservice::Headings().size(), 29);
}

TEST_F(ServiceResultsWindow, ARecordingThatCannotBeWrittenIsReportedOnceWhileTheReadingGoesOn) {
    // A file where the folder should be.
    writeTestFile(dataFolder.filePath("zapisy"), "not a folder");
    open();
    control<QCheckBox>(*window, "Check1")->setChecked(true);
    cycles(3);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.contains(irservice::RecordingPath()))
        << prompts.shown[0].text.toStdString();
    EXPECT_TRUE(window->measuring());
    // The status bar says lines are lost for as long as they are.
    ASSERT_FALSE(statusPanels.isEmpty());
    EXPECT_EQ(statusPanels.last(), "2: Recording failed: result lines are being lost");
    // With the file out of the way the folder can be made, and the next cycle records again
    // without the user doing anything.
    ASSERT_TRUE(QFile::remove(dataFolder.filePath("zapisy")));
    cycles(1);
    EXPECT_EQ(statusPanels.last(), "2: Results recording");
    EXPECT_TRUE(QFile::exists(irservice::RecordingPath()));
}

TEST_F(ServiceResultsWindow, AnUnansweredModuleEndsItsRowAndAnUnansweredCpuTheCycle) {
    fitIr(1, 5);
    fitIr(3, 4);
    open();
    control<QCheckBox>(*window, "Check1")->setChecked(true);
    cycles(1);
    // The menus read the main unit's configuration: they are refreshed with the main unit as target.
    QList<int> targets;
    // Notes which device is addressed at the moment the menus are refreshed.
    detectionHooks().refreshMenus = [&targets](bool) { targets << linkState().DeviceAddress; };
    // Cleared by hand, so that finding it set below shows that the cycle with the lost module did
    // it.
    coreState().Busy = false;
    // Slot 1 stops after its first signal; slot 3 and the CPU still answer.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        // An empty answer is silence, while no answer from the script leaves the reply to the
        // simulated module.
        return frame == result(1, 0) ? std::optional(QByteArray()) : std::nullopt;
    };
    const QString tempBefore = box("TxtTemp", 0);
    const int linesBefore = recordingLines().size();
    bus.clearReceived();
    cycles(1);
    // The result request goes out three times before the module is given up. Its signal 1 and
    // result 9 are then left out, and the cycle goes on with slot 3 and the CPU.
    EXPECT_EQ(frames(), QList<QByteArray>{signal(1, 0)} + QList<QByteArray>(3, result(1, 0)) + row(3) +
                            QList<QByteArray>{result(0, 3)});
    EXPECT_TRUE(coreState().Busy);
    EXPECT_EQ(targets, QList<int>{0});
    // The line is written even though one row is incomplete, and that row keeps the temperature
    // read before.
    EXPECT_EQ(recordingLines().size(), linesBefore + 1);
    EXPECT_EQ(box("TxtTemp", 0), tempBefore);
    // The main unit is the target again once a cycle has run.
    EXPECT_EQ(linkState().DeviceAddress, 0);

    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        return frame == result(0, 3) ? std::optional(QByteArray()) : std::nullopt;
    };
    // Without the CPU's answer the cycle does not count as complete, so neither of the two adds a
    // line.
    cycles(2);
    EXPECT_EQ(recordingLines().size(), linesBefore + 1);
}

TEST_F(ServiceResultsWindow, ClosingIsRefusedWhileMeasuringAndLeavesTheSessionOpen) {
    fitIr(1, 5);
    open();
    ASSERT_TRUE(window->measuring());
    // The request to close is turned down while measuring, and the button Command1 is greyed for
    // the same reason. Command2 has to stop the measurement first.
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(enabled("Command1"));
    control<QPushButton>(*window, "Command2")->click();
    EXPECT_FALSE(window->measuring());
    EXPECT_EQ(text(*window, "Command2"), "Start");
    EXPECT_TRUE(enabled("Command1"));
    EXPECT_TRUE(enabled("Text30_2"));
    const int menus = menuRefreshes;
    control<QPushButton>(*window, "Command1")->click();
    // Closing may take a while after the click, so the test waits for the window to vanish, for 30
    // seconds at most.
    ASSERT_TRUE(modMain::WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(30)));
    EXPECT_GT(menuRefreshes, menus);
    EXPECT_EQ(statusBarRefreshes, 0);
    // Once the window has closed, no further request may reach the bus.
    bus.clearReceived();
    modMain::WaitMs(50);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(ServiceResultsWindow, WithoutAnAnswerWhileLoadingTheWindowWaitsStopped) {
    fitIr(1, 5);
    // Silent before the window opens, so that already the reading of the gas cell fails. The
    // window stays open but stopped, and its rows are not greyed, as that is done only while
    // measuring.
    bus.faults().silent = true;
    open();
    EXPECT_FALSE(window->measuring());
    EXPECT_TRUE(enabled("Text1_0"));
    EXPECT_EQ(box("Text1", 0), "---");
}

TEST_F(ServiceResultsWindow, InRs485ModeTheCurrentDeviceIsServed) {
    LinkState& s = linkState();
    s.Rs485Mode = true;
    s.Rs485Address = 2;
    // Device 2 gets a CPU like that of device 0, so it has an ambient temperature to give.
    bus.placeOnBus(2).modules[0] = bus.module(0);
    s.ModuleTable[2][0] = {230, 0, 0};
    fitIr(1, 5, 1000, 2);
    // Device 0's table does not count.
    s.ModuleTable[0][3] = {19, 4, 0};
    open();
    // The address holds the device in its upper four bits and the slot in the lower: device 2,
    // slot 1 is 2 * 16 + 1 = 0x21, and its CPU in slot 0 is 0x20.
    EXPECT_EQ(oneCycle(), row(0x21) + QList<QByteArray>{result(0x20, 3)});
}

} // namespace
