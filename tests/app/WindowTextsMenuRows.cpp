// Rows of the window-text table: the windows the main window's menus open, and the dialogs they
// open in turn, on the demo analyser unless a row names another.
#include "app/WindowTexts.h"

#include "SimDkmModule.h"
#include "SimMainSettings.h"
#include "SimReports.h"
#include "common/SourceTree.h"
#include "core/Waits.h"
#include "core/frmHelp.h"

#include <chrono>

namespace windowtextrows {
namespace {

using windowtexts::FaultKind;

void withDkmModule(F& f) {
    f.bus.dkm().present = true;
    sim::loadDemoScreen(f.bus.dkm().own);
    modMain::NawiazKontakt();
    ASSERT_TRUE(linkState().DkmDisplay);
    f.window->UpdateMenus(true);
}

// A mini analyser in the work mode whose zeroing buffer the main settings show (smart zeroing).
void miniAnalyserWithSmartZeroing(F& f) {
    sim::SimModule& cpu = f.bus.module(0);
    sim::fitMainSettingsUnit(cpu, 28, {8, 8, 0});
    sim::Cell config = cpu.cell(0);
    config[0] = 2;
    cpu.setCell(0, config);
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    f.window->UpdateMenus(true);
}

// An RS485 network of two analysers, the demo analyser at address 2 connected and a second one
// at 5: the settings show the device list, the address change lists both as occupied.
void rs485Network(F& f) {
    // Moved, not copied: the demo analyser's modules answer through hooks that hold it.
    auto demo = f.bus.analysers().extract(0);
    demo.key() = 2;
    f.bus.analysers().insert(std::move(demo));
    f.bus.placeOnBus(2);
    sim::SimModule& other = f.bus.placeOnBus(5).modules[0];
    other.type = 230;
    other.version[0] = 14;
    other.version[1] = 0x21;
    linkState().Rs485Mode = true;
    linkState().Rs485Address = 2;
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    ASSERT_EQ(linkState().DeviceAddress, 32);
    f.window->UpdateMenus(true);
}

// The sample reports of the simulator's flash card in the folder the report list opens.
void reportsOnTheCard(F&) {
    QString error;
    ASSERT_TRUE(sim::WriteDemoReports(appState().DataFolder + QStringLiteral("/reports"), &error))
        << error.toStdString();
}

// The help viewer's one caller is the block picker's Help button, which the picker never shows:
// the viewer is opened as that button would, on the page the program ships.
void openHelp(F&) {
    appState().ProgramFolder = ShippedResources();
    modMain::ShowHelp(QStringLiteral("1-3-4_wyniki.html"));
}

const WindowTextsCase menuRows[] = {
    {"ConnectionSettings", nullptr, item("mnuSettings"), "frmSettings"},
    {"ConnectionSettingsRs485", rs485Network, item("mnuSettings"), "frmSettings"},
    {"Rs485AddressChange", rs485Network, item("mnuSettings"), "diaChangeAddress", {"Command3"}},
    {"ServiceModePassword",
     [](F& f) {
         coreState().ServiceMode = false;
         f.window->UpdateMenus(true);
     },
     item("mnuMode"), "frmPassword"},
    {"MainSettings", nullptr, item("mnuMainSettings"), "frmMainSettings"},
    {"MainSettingsFuel", nullptr, item("mnuMainSettings"), "diaFuel", {"Command5"}},
    {"SmartZeroingMonitor",
     miniAnalyserWithSmartZeroing,
     item("mnuMainSettings"),
     "frmBuforSmartZeroing",
     {"Command6"}},
    {"MainSettingsMiniAnalyser27", standAlone(27), item("mnuMainSettings"), "frmMainSettings"},
    {"MainSettingsMiniAnalyser28", standAlone(28), item("mnuMainSettings"), "frmMainSettings"},
    {"Results", nullptr, item("mnuResults"), "frmResults"},
    {"ResultsBlockPicker", nullptr, item("mnuResults"), "frmBlock", {"btnChannel_0"}},
    {"DataLogger", demo(144, DemoSlots), item("mnuFluvan_DataLogger"), "frmDataLogger"},
    {"FlashCardReports",
     reportsOnTheCard,
     item("mnuMMC_Reports"),
     "frmFlashCardReports",
     {},
     {},
     nullptr,
     click("btnDirRefresh")},
    {"FlashCardSettings", nullptr, item("mnuMMC_Settings"), "frmFlashCardSettings"},
    {"Displays", nullptr, item("mnuDisplays"), "frmDisplays"},
    {"DisplaysOfTheDisplayModule", withDkmModule, item("mnuDisplays"), "frmDisplayDKM"},
    {"DisplayModule", withDkmModule, item("mnuModulDKM"), "frmModulDKM"},
    {"WorkCycle", nullptr, item("mnuOperatingCycle"), "frmCycleTime"},
    // The live state lays its cursor bar over the cycle picture and shows the clock below it:
    // "its height (height of `picCycle` + 300) and the clock box below the picture (top at top of
    // `picCycle` + height of `picCycle` + 240) fix where it must end".
    {"WorkCycleLiveState",
     nullptr,
     item("mnuOperatingCycle"),
     "frmCycleTime",
     {},
     {{FaultKind::Overlap,
       QStringLiteral("picCycleTime1"),
       {},
       "the cursor bar's height (height of picCycle + 300) and the clock box below the picture fix where "
       "it must end: it runs over the picture down to the clock box"}},
     "cmdOdczyt",
     [](QWidget& w) {
         click("cmdOdczyt")(w);
         // The clock shows once the first state has been read.
         auto* clock = w.findChild<QWidget*>(QStringLiteral("picCycleTime2"));
         ASSERT_NE(clock, nullptr);
         EXPECT_TRUE(modMain::WaitUntil([clock] { return clock->isVisible(); }, std::chrono::seconds(30)));
     }},
    {"WorkCycleMiniAnalyser28", standAlone(28), item("mnuOperatingCycle"), "frmCycleTime"},
    {"AnalogueOutputs", nullptr, item("mnuAnalogOutputs"), "frmAnaOutUser"},
    {"AnalogueOutputsMiniAnalyser27", standAlone(27), item("mnuAnalogOutputs"), "frmAnaOutUser"},
    {"AnalogueOutputsMiniAnalyser28", standAlone(28), item("mnuAnalogOutputs"), "frmAnaOutUser"},
    {"Relays", nullptr, item("mnuRelays"), "frmRelays"},
    {"SensorStatus", standAlone(28), item("mnuSensorStatus"), "diaSensHealth"},
    {"ServiceAnalogueOutputs", nullptr, item("mnuServiceAnaOut"), "frmServiceAnaOut"},
    {"ServiceResults", nullptr, item("mnuResultsService"), "frmResultsService", {}, {}, "Command2"},
    {"DeviceTest", nullptr, item("mnuStatus"), "frmServiceStatus"},
    {"Certificate", [](F&) { coreState().FactoryMode = true; }, item("mnuCertifiacate"), "frmCertificate"},
    {"CertificateFolder",
     [](F&) { coreState().FactoryMode = true; },
     item("mnuCertifiacate"),
     "frmDirSelect",
     {"btnDir"}},
    {"FlashMemoryCpu", nullptr, item("mnuFlashEE0"), "frmFlashEE"},
    {"FlashMemoryCpuImage", nullptr, item("mnuFlashEE0"), "frmFlashEE", {}, {}, nullptr, click("Command1")},
    {"FlashMemorySlot1", nullptr, item("mnuFlashEE1"), "frmFlashEE"},
    {"MemoryRead", nullptr, item("mnuRaportROM"), "frmRaportROM"},
    {"FrameLog", nullptr, item("mnuRX"), "frmDebugRX"},
    {"RawFrame", nullptr, item("mnuTX"), "frmDebugTX"},
    {"About", nullptr, item("mnuAbout"), "frmAbout"},
    {"Help", nullptr, openHelp, "frmHelp"},
};

INSTANTIATE_TEST_SUITE_P(Menus, WindowTexts, ::testing::ValuesIn(menuRows), WindowTextsName);

} // namespace
} // namespace windowtextrows
