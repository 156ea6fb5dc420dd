// The main window against the simulated analyser.
#include "link/LinkFixture.h"

#include "SimBus.h"
#include "SimStandAloneIr.h"
#include "SimTcpServer.h"
#include "app/AppStartup.h"
#include "app/MDIGlowne.h"
#include "app/ModuleDispatch.h"
#include "app/StatusBarContent.h"
#include "common/EnglishTexts.h"
#include "common/FileFixtures.h"
#include "core/AppState.h"
#include "core/ColumnMenu.h"
#include "core/SettingsFile.h"
#include "core/Waits.h"
#include "data/common/PollingDialog.h"
#include "data/logger/frmDataLogger.h"
#include "data/reports/frmFlashCardReports.h"
#include "io/frmAnaOutUser.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"
#include "link/Transport.h"
#include "link/WindowSession.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

// Fixture for the main window on a bus with an infrared module in slot 1 and an electrochemical
// one in slot 3. SetUp does not look for the analyser, so a test starts offline until it calls
// NawiazKontakt itself, after any change to the simulated modules.
class MainWindow : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // The reset comes before the assignments below, which it would otherwise undo, and both
        // come before the window is built.
        resetAppState();
        LoadEnglishTexts();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        appState().ProgramTitle = QStringLiteral("Orvix II");
        appState().Edition = QStringLiteral("velor");
        coreState().WaitTickMs = 1;
        SimModule& ir = bus.module(1);
        // These bytes are what detection later turns into menu text: version bytes 2 and 7 appear
        // as "2.7" in the item of slot 1.
        ir.type = 19;
        ir.subType = 5;
        ir.version[0] = 2;
        ir.version[1] = 7;
        SimModule& elch = bus.module(3);
        elch.type = 35;
        elch.version[0] = 1;
        elch.version[1] = 4;
        window = std::make_unique<MDIGlowne>();
        window->LocaliseMainWindow();
    }
    void TearDown() override {
        // The window goes first, while the hooks and the application state it works with are still
        // in place. The base fixture, which was set up first, is torn down last.
        window.reset();
        resetDetectionHooks();
        resetAppState();
        LinkFixture::TearDown();
    }
    // The key must name an existing panel, since the result is used without a check. The same
    // holds for item() and its action.
    QString panelText(const char* key) const { return window->panel(QString::fromLatin1(key))->text(); }
    QAction* item(const char* name) const { return window->action(QString::fromLatin1(name)); }

    QTemporaryDir dataFolder;
    std::unique_ptr<MDIGlowne> window;
};

TEST_F(MainWindow, ShowsTheDetectedModules) {
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Orvix II Software, v. 11.1.9"));
    EXPECT_EQ(panelText("device"), QStringLiteral("Orvix III, 14.3.9"));
    EXPECT_TRUE(item("mnuMainSettings")->isEnabled());
    EXPECT_FALSE(item("mnuServiceSettings")->isVisible());

    coreState().ServiceMode = true;
    // The flag alone does not redraw the menus. UpdateMenus has to follow a change of ServiceMode
    // before the visibility and texts are looked at.
    window->UpdateMenus(true);
    EXPECT_TRUE(item("mnuServiceSettings")->isVisible());
    EXPECT_EQ(item("mnuCPU")->text(), QStringLiteral("CPU: Orvix III, 14.3.9"));
    EXPECT_EQ(item("mnuSlot1")->text(), QStringLiteral("   Slot 1: RizuZA II CO2, 2.7"));
    // SetUp puts modules in slots 1 and 3 only, so the item between them must be greyed while its
    // neighbour stays usable.
    EXPECT_FALSE(item("mnuSlot2")->isEnabled());
    EXPECT_TRUE(item("mnuSlot3")->isEnabled());
    EXPECT_EQ(panelText("service"), QStringLiteral("SERVICE"));
}

TEST_F(MainWindow, NothingAnsweringLeavesTheWindowOffline) {
    // Silence is set before the first detection, so the window has never had a device to show.
    bus.faults().silent = true;
    modMain::NawiazKontakt();
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_EQ(panelText("device"), QStringLiteral("---"));
    EXPECT_FALSE(item("mnuMainSettings")->isEnabled());
    EXPECT_FALSE(item("mnuResults")->isEnabled());
    // A failed search must still hand the window back: the user needs it enabled to try again.
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(MainWindow, ALostNetworkLinkShowsOfflineByItself) {
    sim::SimTcpServer server(bus);
    // Port 0 lets the system pick a free port, which is read back below for the client side. Test
    // runs side by side therefore do not collide.
    ASSERT_TRUE(server.listen(0)) << server.errorString().toStdString();
    LinkState& s = linkState();
    s.LinkType = 1;
    s.TcpHost = QStringLiteral("127.0.0.1");
    s.TcpRemotePort = server.port();
    // The connection is opened first, because detection then talks over whatever link is current.
    // A result of 0 would mean that no connection was made.
    ASSERT_NE(modMain::ConnectTcp(), 0);
    modMain::NawiazKontakt();
    ASSERT_FALSE(s.NoAnswer);
    EXPECT_EQ(panelText("online"), QStringLiteral("TCP: 127.0.0.1"));
    EXPECT_TRUE(item("mnuMainSettings")->isEnabled());

    server.endConnections(sim::PeerEnd::Close);
    // No detection is started here: the window has to notice the closed connection while events
    // are processed. The 30 seconds are an upper limit, as the wait ends as soon as the panel
    // shows "---".
    ASSERT_TRUE(modMain::WaitUntil([this] { return panelText("device") == QStringLiteral("---"); },
                                   std::chrono::seconds(30)));
    EXPECT_EQ(panelText("Status"), "No connection with the analyser");
    EXPECT_FALSE(item("mnuMainSettings")->isEnabled());
    EXPECT_FALSE(ReadStatusBarContent(false).online);
    EXPECT_TRUE(s.TcpMode) << "nothing falls back to the serial port";
    // Not one byte may have gone to the serial line, neither during the network session nor after
    // its loss.
    EXPECT_TRUE(simLine->written.isEmpty());
}

TEST_F(MainWindow, ASessionsEndReturnsToTheMainUnit) {
    modMain::NawiazKontakt();
    // Puts the link in the state a module window leaves behind: slot 2 selected and the device
    // address computed for it. Ending the session must bring back slot 0, address 0 and the main
    // unit's type 230.
    linkState().Slot = 2;
    modMain::ComputeDeviceAddress();
    modMain::EndFormSession(true);
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_EQ(linkState().DeviceAddress, 0);
    EXPECT_EQ(linkState().ModuleType, 230);
}

TEST_F(MainWindow, ModuleItemsConfirmTheModuleBeforeAnythingOpens) {
    modMain::NawiazKontakt();
    coreState().ServiceMode = true;
    window->UpdateMenus(true);
    // Drops whatever was shown during detection, so the check for no message below covers only the
    // click.
    prompts.shown.clear();
    // The electrochemical module answers its type: its window opens.
    ASSERT_TRUE(item("mnuSlot3")->isEnabled());
    ASSERT_FALSE(linkState().NoAnswer);
    QStringList opened;
    // The runner stands in for the modal execution of the dialog. It gets the finished window,
    // notes its name and returns a result at once, so the test does not block.
    modulewindow::dialogRunner() = [&](QDialog& moduleWindow) {
        opened << moduleWindow.objectName();
        // A module window may be reading live from the start, and the reading is switched off
        // before the window is dismissed.
        if (auto* form = qobject_cast<ModuleForm*>(&moduleWindow))
            form->setReading(false);
        moduleWindow.reject();
        return int(QDialog::Rejected);
    };
    item("mnuSlot3")->trigger();
    EXPECT_EQ(opened, QStringList{"frmDodeRiri"});
    EXPECT_TRUE(prompts.shown.isEmpty());
    // The session opened for slot 3 has to be over once the window is gone, or later requests
    // would still go to that module.
    EXPECT_EQ(linkState().Slot, 0);

    // A module that now answers another type: a box names the expected module, nothing opens.
    bus.module(3).type = 40;
    prompts.shown.clear();
    opened.clear();
    // The item is still enabled from the detection that found type 35. Only the fresh query made
    // on the click can reveal the 40.
    item("mnuSlot3")->trigger();
    // The runner is shared state and its lambda refers to locals of this test, so it is removed
    // before they go out of scope.
    modulewindow::dialogRunner() = nullptr;
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_NE(prompts.shown.first().text, QStringLiteral("Not implemented yet"));
    EXPECT_EQ(linkState().Slot, 0);

    // A calibration item for a slot without a calibration window (its item is greyed, so
    // the handler is called as a stale click would).
    linkState().ModuleTable[0][2][0] = 50;
    prompts.shown.clear();
    // The slot type comes from the module table, not from the bus: the 50 put into the entry for
    // slot 2 turns up in the message as "Slot type:50".
    modMain::OpenCalibrationForm(2);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, QStringLiteral("Module error! Slot type:50"));
}

TEST_F(MainWindow, F6SwitchesServiceModeOffAndKeepsFactoryMode) {
    coreState().ServiceMode = true;
    coreState().FactoryMode = true;
    // Brings the check mark of mnuMode in line with the flag just set, so the trigger below starts
    // from a checked item and means switching off.
    window->UpdateMenus(false);
    EXPECT_TRUE(item("mnuMode")->isChecked());
    item("mnuMode")->trigger();
    EXPECT_FALSE(coreState().ServiceMode);
    // Factory mode is a separate flag and has to survive the end of service mode.
    EXPECT_TRUE(coreState().FactoryMode);
    EXPECT_FALSE(item("mnuMode")->isChecked());
    EXPECT_FALSE(item("mnuDebug")->isVisible());
    EXPECT_EQ(item("mnuMode")->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(item("mnuReconnect")->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(item("mnuQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(MainWindow, TheSettingsAreReadAndWrittenBack) {
    // Writes the current port to the file first. The port is then cleared in memory, so the value
    // found after loading can only have come from the file.
    window->SaveSettings();
    linkState().ComPort.clear();
    // The two RS485 values are put into the file as text, which tests the conversion on loading:
    // "True" to a flag and "5" to a number.
    modMain::SaveIniValue(QStringLiteral("Settings"), QStringLiteral("RS485"), QStringLiteral("True"));
    modMain::SaveIniValue(QStringLiteral("Settings"), QStringLiteral("AdresRS485"), QStringLiteral("5"));
    window->LoadSettings();
    EXPECT_EQ(linkState().ComPort, QStringLiteral("/dev/sim0"));
    EXPECT_TRUE(linkState().Rs485Mode);
    EXPECT_EQ(linkState().Rs485Address, 5);
}

TEST_F(MainWindow, ARefusedSettingsWriteAtCloseShowsOneBox) {
    window->SaveSettings();
    const QString path = modMain::SettingsFilePath();
    // The bytes are kept for the comparison at the end, and the check for a Language entry makes
    // sure the file has real content to lose.
    const QByteArray before = readTestFile(path);
    ASSERT_TRUE(before.contains("Language="));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Gives the save a changed value to write. With the same settings, the file would look
    // untouched even if the write had gone through.
    linkState().Rs485Mode = !linkState().Rs485Mode;
    prompts.shown.clear();

    window->SaveSettings();
    // Saving covers several values, yet the user must get a single message for the whole refused
    // write, not one for each value.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].title, "ReportQRX Class");
    EXPECT_EQ(readTestFile(path), before);
}

TEST_F(MainWindow, EditionsSetTheTitleAndTheFluvanEditionHidesItsMenus) {
    appState().ProgramTitle = QStringLiteral("Fluvan");
    appState().Edition = QStringLiteral("fluvan");
    // SetUp has already given the window the title of another edition, so the texts must be
    // applied again after the change. Detection comes next and must leave the menus of this
    // edition hidden.
    window->LocaliseMainWindow();
    modMain::NawiazKontakt();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fluvan Software, v. 11.1.9"));
    for (const char* name : {"mnuRelays", "mnuMMC_Down", "mnuSensorStatus", "mnu2point", "mnuDisplays"})
        EXPECT_FALSE(item(name)->isVisible()) << name;
    EXPECT_TRUE(item("mnuResults")->isVisible());
}

TEST_F(MainWindow, TheAnalogueOutputModuleAloneIsServedDirectly) {
    // No analyser answers; the stand-alone analogue-output module does. The technician is in
    // service mode, whose menu serves the module.
    coreState().ServiceMode = true;
    // The analyser is not yet found at this point. The menus are set for service mode beforehand,
    // and detection must then enable the items that serve the module.
    window->UpdateMenus(false);
    bus.module(0).type = 255;
    // Only a frame of exactly five bytes that starts with 0 gets the reply of five zero bytes. For
    // other frames the script supplies no reply.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        if (frame.size() == 5 && frame.at(0) == 0)
            return QByteArray(5, '\0');
        return std::nullopt;
    };
    modMain::NawiazKontakt();
    ASSERT_TRUE(linkState().AoModuleMode);
    // Direct contact with the module counts as an answer, so the window is not offline although no
    // main unit was found. The device panel says so in words, and the serial number stays empty.
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_EQ(panelText("device"), QStringLiteral("Directly module"));
    EXPECT_EQ(panelText("serial"), QStringLiteral("sn: ---"));
    EXPECT_TRUE(item("mnuServiceSettings")->isEnabled());
    EXPECT_TRUE(item("mnuServiceAnaOut")->isEnabled());
}

TEST_F(MainWindow, ServiceItemsDoNothingOutsideServiceMode) {
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    coreState().ServiceMode = false;
    // Detection has succeeded, so a missing analyser cannot be the reason why the items stay
    // quiet: only the mode can.
    window->UpdateMenus(false);
    prompts.shown.clear();
    // Clears the frames of the detection. From here on, any frame in the list was caused by one of
    // the items in the loop.
    bus.clearReceived();
    for (const char* name : {"mnuCPU", "mnuSlot1", "mnuSlot3", "mnuVOCSensor", "mnuFlashEE0", "mnuFlashEE2",
                             "mnuServiceAnaOut", "mnuResultsService", "mnuStatus", "mnuCertifiacate",
                             "mnuModulDKM", "mnuRX", "mnuTX", "mnuRaportROM"}) {
        // Checked after each item and not once at the end, so a failure names the item that showed
        // a box, sent a frame or left a slot selected.
        item(name)->trigger();
        EXPECT_TRUE(prompts.shown.isEmpty()) << name;
        EXPECT_TRUE(frames().isEmpty()) << name;
        EXPECT_EQ(linkState().Slot, 0) << name;
    }
    // Some effects would show neither as a box nor as a frame: the log of frames switched on, or a
    // frmDebugTX window opened.
    EXPECT_FALSE(frameLog().isOn());
    EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("frmDebugTX")).size(), 0);

    // In service mode the same items answer: the FTP test opens, without a window session.
    coreState().ServiceMode = true;
    QString opened;
    modulewindow::dialogRunner() = [&opened](QDialog& d) {
        opened = d.objectName();
        d.close();
        return int(QDialog::Rejected);
    };
    // UpdateMenus is not called after the flag was set, so the item has to go by the mode at the
    // moment of the click.
    item("mnuModulDKM")->trigger();
    modulewindow::dialogRunner() = nullptr;
    EXPECT_EQ(opened, QStringLiteral("frmModulDKM"));
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(MainWindow, DisplaysOpenTheDisplayRecorderWindowWhenThatModuleAnswered) {
    // The module must be present before detection, because DkmDisplay is set while the analyser is
    // being found and the Displays item depends on it.
    bus.dkm().present = true;
    modMain::NawiazKontakt();
    ASSERT_TRUE(linkState().DkmDisplay);
    QString opened;
    modulewindow::dialogRunner() = [&opened](QDialog& d) {
        opened = d.objectName();
        d.close();
        return int(QDialog::Rejected);
    };
    item("mnuDisplays")->trigger();
    modulewindow::dialogRunner() = nullptr;
    EXPECT_EQ(opened, QStringLiteral("frmDisplayDKM"));
}

namespace {
// A grid as the report grid will be: it records what the column menu asks of it.
struct RecordingGrid : ColumnMenuClient {
    // Kept as texts in the order of the calls, so one comparison checks which actions came, in
    // what order and with which column.
    QStringList calls;
    void HideColumn(int column) override { calls.append(QStringLiteral("hide %1").arg(column)); }
    void ShowAllColumns() override { calls.append(QStringLiteral("show all")); }
    void HideAllColumns() override { calls.append(QStringLiteral("hide all")); }
    // Column 1 is the one that refuses to be hidden. The test of the greyed Hide item relies on
    // this.
    bool CanHideColumn(int column) const override { return column != 1; }
};
} // namespace

TEST_F(MainWindow, TheColumnMenuActsOnTheGridThatPoppedItUp) {
    RecordingGrid grid;
    QMenu* menu = window->menu(QStringLiteral("mnuKolumny"));
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"mnuHide", "mnuShowAll", "mnuHideAll"}) {
        // The item is chosen while the menu is up, as a click would.
        QTimer::singleShot(0, menu, [this, menu, name] {
            item(name)->trigger();
            // Triggering an item from code does not take the menu down. Closing it ends the
            // pop-up, so that the call below can return and the next round can start.
            menu->close();
        });
        // The timer is queued before this call and fires while the menu is up. Column 3 reaches
        // the grid only through Hide, as "hide 3". The two other actions concern all columns and
        // ignore it.
        modMain::ColumnMenuPopup()(grid, 3, QPoint(10, 10));
    }
    EXPECT_EQ(grid.calls, (QStringList{"hide 3", "show all", "hide all"}));
    // Outside a pop-up the items reach no grid.
    item("mnuHide")->trigger();
    // The menu must let go of its grid when the pop-up ends, because a grid need not live as long
    // as the main window. The count staying at 3 shows that it did.
    EXPECT_EQ(grid.calls.size(), 3);
}

TEST_F(MainWindow, TheCpuServiceItemOpensTheCpuWindowOnTheDemoAnalyser) {
    // Replaces the modules from SetUp. It has to come before detection, which fills the module
    // table that the menus are built from.
    bus.loadDemoAnalyser();
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    coreState().ServiceMode = true;
    window->UpdateMenus(true);
    QString opened, o2Result;
    modulewindow::dialogRunner() = [&](QDialog& cpuWindow) {
        opened = cpuWindow.objectName();
        // With the runner in place nobody else shows the dialog, so it is shown here as modal
        // execution would do.
        cpuWindow.show();
        // The live reading runs from the start. On a loaded machine an answer can miss its
        // time-out, which stops this window's reading; the technician's Read goes on.
        auto* result = cpuWindow.findChild<QLineEdit*>("txtWynik_4");
        auto* form = qobject_cast<ModuleForm*>(&cpuWindow);
        modMain::WaitUntil(
            [&] {
                // Evaluated again and again during the wait. The reading is switched on only when
                // it has stopped and there is still no result, so a running one is never
                // disturbed.
                if (form && !form->reading() && result->text().isEmpty())
                    form->setReading(true);
                return !result->text().isEmpty();
            },
            std::chrono::seconds(30));
        // Copied while the window still exists, because the checks come after the item's handler
        // has returned.
        o2Result = result->text();
        cpuWindow.close();
        return int(QDialog::Rejected);
    };
    item("mnuCPU")->trigger();
    modulewindow::dialogRunner() = nullptr;
    EXPECT_EQ(opened, "frmOrvixCPU_3");
    EXPECT_TRUE(o2Result.startsWith("20")) << o2Result.toStdString();
    // Closing the window has to leave the link as detection did: main unit selected, not busy, and
    // the item ready for another click.
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(item("mnuCPU")->isEnabled());
}

TEST_F(MainWindow, TheSlot1ServiceItemOpensTheIrWindowOnTheDemoAnalyser) {
    bus.loadDemoAnalyser();
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    coreState().ServiceMode = true;
    window->UpdateMenus(true);
    QString opened, concentration;
    // Starts as true so that the check at the end also fails when the runner is never called.
    bool closedWhileReading = true;
    modulewindow::dialogRunner() = [&](QDialog& irWindow) {
        opened = irWindow.objectName();
        irWindow.show();
        // The reading made while opening; the module measures in % with two decimals.
        concentration = irWindow.findChild<QLineEdit*>("Text10")->text();
        irWindow.close();
        // The first close must be refused while the module is being read, so the window is still
        // visible and this becomes false. Command7 is then clicked before the second close.
        closedWhileReading = !irWindow.isVisible();
        irWindow.findChild<QAbstractButton*>("Command7")->click();
        irWindow.close();
        return int(QDialog::Rejected);
    };
    item("mnuSlot1")->trigger();
    modulewindow::dialogRunner() = nullptr;
    EXPECT_EQ(opened, "frmRizuZA2ch");
    // The field uses the decimal sign of the system, so the expected text is "0.00" or, for
    // example, "0,00".
    EXPECT_EQ(concentration, QStringLiteral("0.00").replace(u'.', QLocale::system().decimalPoint()));
    EXPECT_FALSE(closedWhileReading);
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(MainWindow, TheSlotItemsOpenTheSlotModuleWindowsOnTheDemoAnalyser) {
    // The three kinds fill slots 1 to 3 in this order, and the table below expects their windows
    // in the same order.
    bus.loadDemoAnalyser(230, {sim::SlotKind::Elch, sim::SlotKind::MultiSensor, sim::SlotKind::Temperature});
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    coreState().ServiceMode = true;
    window->UpdateMenus(true);
    const struct {
        const char* item;
        const char* window;
    } slots_[] = {{"mnuSlot1", "frmDodeRiri"}, {"mnuSlot2", "frmZuveVodav"}, {"mnuSlot3", "frmRuveRaza"}};
    for (const auto& slot : slots_) {
        QString opened, result;
        modulewindow::dialogRunner() = [&](QDialog& moduleWindow) {
            opened = moduleWindow.objectName();
            moduleWindow.show();
            // The live reading runs from the start and fills channel 0's result.
            auto* box = moduleWindow.findChild<QLineEdit*>("txtWynik_0");
            // Both an empty box and "---" mean that no reading has arrived yet. A missing box also
            // keeps the condition false, so the test then fails on the empty result and does not
            // crash.
            modMain::WaitUntil([&] { return box && !box->text().isEmpty() && box->text() != "---"; },
                               std::chrono::seconds(30));
            result = box ? box->text() : QString();
            auto* form = qobject_cast<ModuleForm*>(&moduleWindow);
            form->setReading(false);
            // Switching the reading off does not cut short a job already under way. The window is
            // dismissed only when that job has ended.
            modMain::WaitUntil([&] { return !form->jobRunning(); }, std::chrono::seconds(30));
            moduleWindow.reject();
            return int(QDialog::Rejected);
        };
        item(slot.item)->trigger();
        modulewindow::dialogRunner() = nullptr;
        EXPECT_EQ(opened, slot.window);
        EXPECT_FALSE(result.isEmpty() || result == "---") << slot.window;
        // Checked after each window, since a slot left selected by one of them would spoil the
        // opening of the next.
        EXPECT_EQ(linkState().Slot, 0);
        EXPECT_FALSE(coreState().Busy);
    }
}

TEST_F(MainWindow, HideColumnIsOfferedWhereTheGridAllowsIt) {
    RecordingGrid grid;
    QMenu* menu = window->menu(QStringLiteral("mnuKolumny"));
    QList<bool> offered;
    // RecordingGrid refuses column 1 and allows column 2, which gives false and then true. The
    // second round also shows that a greyed item becomes usable again.
    for (int column : {1, 2}) {
        QTimer::singleShot(0, menu, [this, menu, &offered] {
            // The state is read while the menu is up, because it is decided for the column of each
            // pop-up.
            offered.append(item("mnuHide")->isEnabled());
            menu->close();
        });
        modMain::ColumnMenuPopup()(grid, column, QPoint(10, 10));
    }
    EXPECT_EQ(offered, (QList<bool>{false, true}));
}

TEST_F(MainWindow, ReportsOpenShowsTheOneReportList) {
    // Files only: the list opens also while no analyser answers.
    ASSERT_TRUE(linkState().NoAnswer);
    // The menu item and the toolbar button are used one after the other. The second must bring up
    // the list already open and not make another.
    item("mnuMMC_Reports")->trigger();
    window->findChild<QAction*>(QStringLiteral("tool_flashcard"))->trigger();
    // Lets events still queued by the two clicks run before the windows are counted.
    QCoreApplication::processEvents();
    const auto lists = window->findChildren<frmFlashCardReports*>();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_TRUE(lists.first()->isVisible());
    // The list is not modal, so both triggers return while it stays open, and no dialog runner is
    // needed.
    EXPECT_FALSE(lists.first()->isModal());
    lists.first()->close();
}

TEST_F(MainWindow, ResultsFromTheMenuAndTheToolbarReadTheDemoAnalyserLive) {
    bus.loadDemoAnalyser();
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    // The window takes its choice of displayed values from this file, so it is written before the
    // item is triggered. The first two places are set, and these are the two labels read below.
    writeTestFile(modMain::SettingsFilePath(), "[Results]\r\ncmbResults_0=0\r\ncmbResults_1=17\r\n");
    QStringList opened;
    QList<QStringList> readings;
    modulewindow::dialogRunner() = [&](QDialog& results) {
        opened << results.objectName();
        // Readings come sooner than in use.
        qobject_cast<PollingDialog*>(&results)->setPollInterval(20);
        results.show();
        QStringList seen;
        // Two different readings of O2: the demo's values move.
        auto* o2 = results.findChild<QLabel*>(QStringLiteral("Label2_0"));
        modMain::WaitUntil(
            [&] {
                // A text is noted once, and only when it starts with "20.", so a placeholder does
                // not count. With 20.9, 20.9 and 20.8 the list holds two entries after the third
                // look, and the wait ends.
                if (!seen.contains(o2->text()) && o2->text().startsWith(QStringLiteral("20.")))
                    seen << o2->text();
                return seen.size() >= 2;
            },
            std::chrono::seconds(30));
        // Added after the two O2 texts, so a full list has three entries with this value at index
        // 2. If the wait ran out early the list is shorter, and the size check below stops the
        // test before the index is used.
        seen << results.findChild<QLabel*>(QStringLiteral("Label2_1"))->text();
        readings << seen;
        results.close();
        return int(QDialog::Rejected);
    };
    item("mnuResults")->trigger();
    window->findChild<QAction*>(QStringLiteral("tool_results"))->trigger();
    modulewindow::dialogRunner() = nullptr;
    // Two entries with the same name show that the menu and the toolbar each opened the window
    // once.
    EXPECT_EQ(opened, (QStringList{"frmResults", "frmResults"}));
    for (const QStringList& seen : readings) {
        ASSERT_EQ(seen.size(), 3);
        EXPECT_TRUE(seen[2].startsWith(QStringLiteral("22."))) << seen[2].toStdString();
    }
    EXPECT_EQ(linkState().Slot, 0);
    // While the analyser does not answer, the item opens nothing.
    linkState().NoAnswer = true;
    item("mnuResults")->trigger();
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(MainWindow, ServiceResultsShowTheDemoAnalysersIrModulesInServiceMode) {
    bus.loadDemoAnalyser();
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    coreState().ServiceMode = true;
    window->UpdateMenus(true);
    QHash<QString, QString> shown;
    modulewindow::dialogRunner() = [&](QDialog& results) {
        qobject_cast<PollingDialog*>(&results)->setPollInterval(20);
        results.show();
        const auto textOf = [&results](const char* name) {
            return results.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        };
        // The texts are collected only once this value has replaced its placeholder. Collecting at
        // once would find "---" everywhere.
        modMain::WaitUntil([&] { return textOf("Text2_1") != QStringLiteral("---"); },
                           std::chrono::seconds(30));
        for (const char* name : {"Text10_0", "Text10_2", "TxtTemp_2", "Text10_1", "Text2_1"})
            shown.insert(QString::fromLatin1(name), textOf(name));
        // Stopped first: closing is refused while measuring.
        results.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
        results.findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
        // The close can take effect some time after the click, so the runner waits for the window
        // to go before it returns.
        modMain::WaitUntil([&] { return !results.isVisible(); }, std::chrono::seconds(30));
        return int(QDialog::Rejected);
    };
    item("mnuResultsService")->trigger();
    modulewindow::dialogRunner() = nullptr;
    // Without this check a text that was never collected would read as empty, and an empty text
    // would pass the comparisons with "---" below.
    ASSERT_EQ(shown.size(), 5);
    // CO2 in slot 1 and CO in slot 3 measure; no CH4 module.
    EXPECT_NE(shown["Text10_0"], QStringLiteral("---"));
    EXPECT_NE(shown["Text10_2"], QStringLiteral("---"));
    // Two decimals and the decimal sign of the system: 23.5 is expected as "23.50" or, for
    // example, "23,50".
    EXPECT_EQ(shown["TxtTemp_2"],
              QString::number(23.5, 'f', 2).replace(u'.', QLocale::system().decimalPoint()));
    EXPECT_EQ(shown["Text10_1"], QStringLiteral("---"));
    EXPECT_TRUE(shown["Text2_1"].startsWith(QStringLiteral("22"))) << shown["Text2_1"].toStdString();
}

namespace {

// Adds to MainWindow what the output windows need: the demo analyser found and service mode on.
// Its tests can trigger an item straight away.
class OutputWindowsOnTheDemoAnalyser : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        bus.loadDemoAnalyser();
        modMain::NawiazKontakt();
        // A failure here ends SetUp, and the test body is then not run, so no test works on an
        // analyser that was not found.
        ASSERT_FALSE(linkState().NoAnswer);
        coreState().ServiceMode = true;
        window->UpdateMenus(true);
    }
    void TearDown() override {
        // Done here so that the runner is removed even when a test stops at a failed ASSERT. Tests
        // of this fixture therefore need not clear it themselves.
        modulewindow::dialogRunner() = nullptr;
        MainWindow::TearDown();
    }
};

TEST_F(OutputWindowsOnTheDemoAnalyser, RelaysShowTheirSettingsAndLiveState) {
    QString opened, onThreshold, state;
    modulewindow::dialogRunner() = [&](QDialog& relays) {
        opened = relays.objectName();
        relays.show();
        auto* status = relays.findChild<QLabel*>("lblStatus_0");
        // The state comes from the live reading and is empty at first, so the test waits for it.
        // The threshold is read afterwards from the same window.
        modMain::WaitUntil([&] { return !status->text().isEmpty(); }, std::chrono::seconds(30));
        state = status->text();
        onThreshold = relays.findChild<QLabel*>("RelOn_0")->text();
        relays.close();
        return int(QDialog::Rejected);
    };
    item("mnuRelays")->trigger();
    EXPECT_EQ(opened, "frmRelays");
    EXPECT_EQ(onThreshold, "20.0%");
    EXPECT_EQ(state, "OFF");
    EXPECT_EQ(linkState().Slot, 0);
}

TEST_F(OutputWindowsOnTheDemoAnalyser, AnalogueOutputsShowTheHoldTime) {
    QString opened, hold;
    modulewindow::dialogRunner() = [&](QDialog& outputs) {
        opened = outputs.objectName();
        outputs.show();
        hold = outputs.findChild<QLineEdit*>("txtPrzedlu")->text();
        outputs.close();
        return int(QDialog::Rejected);
    };
    // Cleared right before the trigger, because the messages shown while the window opens are what
    // is examined at the end.
    prompts.shown.clear();
    item("mnuAnalogOutputs")->trigger();
    EXPECT_EQ(opened, "frmAnaOutUser");
    EXPECT_EQ(hold, "30");
    // The demo's outputs follow blocks it measures: no message about a missing source.
    // "TxtCpu_012" and the output number, then "TxtBlk_012" on the next line.
    static const QRegularExpression missingSource(QStringLiteral(" [1-8]\n"));
    // Messages as such are allowed. Only one with a space, a digit from 1 to 8 and a line break
    // fails, such as a text with " 3" at the end of its first line.
    for (const auto& shown : prompts.shown)
        EXPECT_FALSE(shown.text.contains(missingSource)) << shown.text.toStdString();
}

// Opened and closed without an edit, on the demo analyser and the mini analysers: the x values
// read lie within their sources' ranges, so nothing is marked changed and closing asks nothing.
TEST_F(OutputWindowsOnTheDemoAnalyser, AnalogueOutputsUnchangedMarkNothingAndCloseWithoutAQuestion) {
    // Type 0 stands for the demo analyser that SetUp has already loaded and found, so nothing is
    // loaded for it. The two other values are passed on as the type of a mini analyser.
    for (const int type : {0, 27, 28}) {
        SCOPED_TRACE(type);
        if (type != 0) {
            // All four modules are blanked first, so that none of the demo's is left in a slot
            // when the mini analyser is loaded and detected.
            for (std::uint8_t m = 0; m < 4; ++m)
                bus.module(m) = sim::SimModule{};
            sim::loadStandAloneIrAnalyser(bus, std::uint8_t(type));
            modMain::NawiazKontakt();
            ASSERT_FALSE(linkState().NoAnswer);
            // The menus still describe the previous analyser until they are brought up to date.
            window->UpdateMenus(true);
        }
        QStringList marked, shownOnOpening, shownOnClosing;
        bool closed = false;
        modulewindow::dialogRunner() = [&](QDialog& outputs) {
            outputs.show();
            // Hidden controls are left out: only marks that the user could see count.
            for (QWidget* control : outputs.findChildren<QWidget*>())
                if (control->isVisibleTo(&outputs) && frmAnaOutUser::IsMarked(control))
                    marked << control->objectName();
            for (const auto& shown : prompts.shown)
                shownOnOpening << shown.text;
            // The messages from opening have been copied, so whatever is in the list after the
            // click belongs to closing. A question about unsaved changes would appear there.
            prompts.shown.clear();
            outputs.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
            // Noted inside the runner, where the window still exists. It starts as false, so a
            // runner that was never called fails the test too.
            closed = !outputs.isVisible();
            for (const auto& shown : prompts.shown)
                shownOnClosing << shown.text;
            return int(QDialog::Rejected);
        };
        prompts.shown.clear();
        item("mnuAnalogOutputs")->trigger();
        EXPECT_TRUE(marked.isEmpty()) << marked.join(u' ').toStdString();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(shownOnClosing.isEmpty()) << shownOnClosing.join(u'|').toStdString();
        // The outputs follow blocks the analyser measures: no "Channel k" message about a source.
        static const QRegularExpression missingSource(QStringLiteral(" [1-8]\n"));
        for (const QString& text : shownOnOpening)
            EXPECT_FALSE(text.contains(missingSource)) << text.toStdString();
    }
}

TEST_F(OutputWindowsOnTheDemoAnalyser, CalibrationShowsThePointsAndReleasesOnClosing) {
    QString opened, lowPoint;
    modulewindow::dialogRunner() = [&](QDialog& calibration) {
        opened = calibration.objectName();
        calibration.show();
        // The box already holds its value when show() returns, so no wait is needed here.
        lowPoint = calibration.findChild<QLineEdit*>("Text1_0")->text();
        calibration.close();
        return int(QDialog::Rejected);
    };
    item("mnuServiceAnaOut")->trigger();
    EXPECT_EQ(opened, "frmServiceAnaOut");
    EXPECT_EQ(lowPoint, "400");
    // All four bytes of cell 100 must be zero again after closing: this is the release that the
    // test is named for.
    EXPECT_EQ(bus.module(0).cell(100), (sim::Cell{0, 0, 0, 0}));
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(MainWindow, TheStatusBarLeavesTheOutputModeOfType144Alone) {
    SimModule& cpu = bus.module(0);
    cpu.type = 144;
    // A recognisable pattern that is unlike the zeros of an empty cell, so that any write to cell
    // 79 would show.
    cpu.setCell(79, {1, 1, 1, 1});
    cpu.setCell(256, {9, 0, 0, 0});
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    ASSERT_EQ(linkState().ModuleType, 144);
    ReadStatusBarContent(false);
    // The pattern was set before detection, so this covers both steps: neither finding the
    // analyser nor reading the status bar may have written to the cell.
    EXPECT_EQ(cpu.cell(79), (sim::Cell{1, 1, 1, 1}));
}

} // namespace

TEST_F(MainWindow, TheDataLoggerOpensOfflineAndTheMemoryToolOnlyWithAnAnalyser) {
    ASSERT_TRUE(linkState().NoAnswer);
    item("mnuFluvan_DataLogger")->trigger();
    item("mnuFluvan_DataLogger")->trigger();
    const auto loggers = window->findChildren<frmDataLogger*>();
    // The item was triggered twice, and the second click must reuse the open window. No analyser
    // is needed and no message appears.
    ASSERT_EQ(loggers.size(), 1);
    EXPECT_TRUE(loggers.first()->isVisible());
    EXPECT_TRUE(prompts.shown.isEmpty());
    loggers.first()->close();

    // With service mode on, the missing analyser is the only thing left to keep the memory tool
    // from opening.
    coreState().ServiceMode = true;
    QStringList opened;
    modulewindow::dialogRunner() = [&](QDialog& tool) {
        opened << tool.objectName();
        tool.reject();
        return int(QDialog::Rejected);
    };
    item("mnuRaportROM")->trigger();
    EXPECT_TRUE(opened.isEmpty());
    // The runner stays installed while the analyser is loaded and found. The same item is then
    // triggered again, so the single entry at the end can only come from the second click.
    bus.loadDemoAnalyser();
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    item("mnuRaportROM")->trigger();
    modulewindow::dialogRunner() = nullptr;
    EXPECT_EQ(opened, QStringList{"frmRaportROM"});
}
