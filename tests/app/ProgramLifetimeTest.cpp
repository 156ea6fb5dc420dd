// The main window's life with the simulated analyser: ending the program, closing it with
// windows open, the settings it writes back, and the RS485 device it serves.
#include "link/DetectionFixture.h"

#include "app/MDIGlowne.h"
#include "app/frmSettings.h"
#include "common/EnglishTexts.h"
#include "core/Encodings.h"
#include "core/ProgramEnd.h"
#include "core/SettingsFile.h"
#include "link/Detection.h"
#include "link/frmDebugRX.h"
#include "link/frmDebugTX.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>

namespace {

class ProgramLifetime : public DetectionFixture {
protected:
    void SetUp() override {
        DetectionFixture::SetUp();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        appState().ProgramTitle = QStringLiteral("Orvix II");
        LoadEnglishTexts();
    }
    void TearDown() override {
        delete window.data();
        DetectionFixture::TearDown();
    }

    MDIGlowne& openMainWindow() {
        window = new MDIGlowne;
        window->setAttribute(Qt::WA_DeleteOnClose);
        return *window;
    }
    QString setting(const char* key) const {
        return modMain::ReadIniValue(QStringLiteral("Settings"), QString::fromLatin1(key),
                                     QStringLiteral("(none)"));
    }
    // Deletes what closing left for the event loop to delete.
    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir dataFolder;
    QPointer<MDIGlowne> window;
};

constexpr char TooNew[] = "The firmware of this analyser is too new for this program.\r\n"
                          "Please install a newer version of the program.";
constexpr char TooOld[] = "The firmware of this analyser is too old for this program.\r\n"
                          "Please update the analyser's firmware.";

struct MainUnitFirmware {
    std::array<std::uint8_t, 3> version;
    const char* box; // the message that ends the program; empty when the program goes on
};

class MainUnit241 : public ProgramLifetime, public ::testing::WithParamInterface<MainUnitFirmware> {};

TEST_P(MainUnit241, FirmwareOutsideTheServedRangeEndsTheProgramWithoutAnotherFrameOrBox) {
    const MainUnitFirmware& c = GetParam();
    SimModule& cpu = bus.module(0);
    cpu.type = 241;
    for (int i = 0; i < 3; ++i)
        cpu.version[i] = c.version[i];
    // The analyser's clock is 200 s off, so a running program asks to set it.
    setClock(cpu, 0x00, 0x03, 0x12);
    openMainWindow();
    qsizetype framesAtFirstBox = -1;
    prompts.whenShown = [&] {
        if (framesAtFirstBox < 0)
            framesAtFirstBox = frames().size();
    };

    modMain::NawiazKontakt();
    window->UpdateMenus(true);

    if (*c.box == 0) {
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].text,
                  "The analyser clock differs from the PC clock. Set the analyser clock to the PC time?")
            << "the clock question";
        EXPECT_FALSE(modMain::ProgramEnding());
        return;
    }
    ASSERT_EQ(prompts.shown.size(), 1) << "the clock question is neither shown nor answered";
    EXPECT_EQ(prompts.shown[0].text, c.box);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(frames().size(), framesAtFirstBox) << "no frame follows the box";
    EXPECT_TRUE(modMain::ProgramEnding());
    // Asked before the main loop runs, the end still comes: the loop is never entered.
    EXPECT_EQ(modMain::RunMainLoop(), 1);
    // A program ended that way keeps the old settings.
    window->close();
    runDeferredDeletes();
    EXPECT_EQ(setting("Com"), "(none)");
}

INSTANTIATE_TEST_SUITE_P(Versions, MainUnit241,
                         ::testing::Values(MainUnitFirmware{{10, 0, 0}, TooNew},
                                           MainUnitFirmware{{9, 9, 9}, TooNew},
                                           MainUnitFirmware{{8, 9, 9}, TooOld},
                                           MainUnitFirmware{{9, 0, 0}, ""}, MainUnitFirmware{{9, 9, 8}, ""}),
                         [](const ::testing::TestParamInfo<MainUnitFirmware>& info) {
                             const auto& v = info.param.version;
                             return "v" + std::to_string(v[0]) + "_" + std::to_string(v[1]) + "_" +
                                    std::to_string(v[2]);
                         });

TEST_F(ProgramLifetime, QuittingWithEveryModelessWindowOpenEndsCleanly) {
    coreState().ServiceMode = true;
    openMainWindow();
    modMain::NawiazKontakt();
    window->action(QStringLiteral("mnuRX"))->trigger();
    window->action(QStringLiteral("mnuTX"))->trigger();
    // Beside the frame log the settings window opens modeless too.
    window->action(QStringLiteral("mnuSettings"))->trigger();
    ASSERT_NE(window->findChild<frmDebugRX*>(), nullptr);
    ASSERT_NE(window->findChild<frmDebugTX*>(), nullptr);
    ASSERT_NE(window->findChild<frmSettings*>(), nullptr);

    window->action(QStringLiteral("mnuQuit"))->trigger();
    runDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(mainWindow(), nullptr);
    // Nothing is left pointing into the closed window.
    const DetectionHooks& h = detectionHooks();
    EXPECT_FALSE(h.settingsWindowDetecting);
    EXPECT_FALSE(linkIo().showConnectionSettings);
    EXPECT_FALSE(modMain::TensRuleProvider());
    EXPECT_TRUE(modMain::ProgramEnding());
    EXPECT_EQ(setting("Com"), "/dev/sim0");
}

TEST_F(ProgramLifetime, AClosedMainWindowGivesBackTheHooksItFound) {
    int refreshes = 0;
    detectionHooks().refreshMenus = [&refreshes](bool) { ++refreshes; };
    openMainWindow();
    delete window.data();
    callHook(detectionHooks().refreshMenus, false);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ProgramLifetime, APortNamedForOneRunIsNotWrittenBackUnlessTheUserChoosesOne) {
    ASSERT_TRUE(
        modMain::SaveIniValue(QStringLiteral("Settings"), QStringLiteral("Com"), QStringLiteral("ttyUSB3")));
    openMainWindow().LoadSettings();
    window->UsePortForThisRun(QStringLiteral("/dev/sim0"));
    EXPECT_EQ(linkState().ComPort, "/dev/sim0");
    window->SaveSettings();
    EXPECT_EQ(setting("Com"), "ttyUSB3");

    // The user picks the port in the connection settings window: that choice is kept.
    {
        frmSettings settings(window);
        auto* ports = settings.findChild<QComboBox*>(QStringLiteral("cboCOMM"));
        const int other = ports->findText(QStringLiteral("/dev/sim0")) == 0 ? 1 : 0;
        ports->setCurrentIndex(other);
        emit ports->activated(other);
        window->SaveSettings();
        EXPECT_EQ(setting("Com"), ports->itemText(other));
    }
}

// One noisy start does not make every later start scan the bus: the settings keep the mode
// the user chose or a scan confirmed.
TEST_F(ProgramLifetime, AnUnconfirmedSwitchToRs485IsNotWrittenBack) {
    ASSERT_TRUE(
        modMain::SaveIniValue(QStringLiteral("Settings"), QStringLiteral("RS485"), QStringLiteral("False")));
    openMainWindow().LoadSettings();
    bus.script = [](const QByteArray&) { return std::optional(QByteArray(12, '\xC2')); };
    modMain::NawiazKontakt();
    EXPECT_FALSE(linkState().Rs485Mode);
    // Even a switch left standing is not saved unless a scan confirmed it.
    linkState().Rs485Mode = true;
    window->SaveSettings();
    EXPECT_EQ(setting("RS485"), "False");

    // A bus of two analysers found after the switch is kept.
    bus.script = nullptr;
    bus.module(0).type = 255;
    busAnalyser(3);
    busAnalyser(7);
    linkState().Rs485Mode = false;
    modMain::NawiazKontakt();
    EXPECT_TRUE(linkState().Rs485Mode);
    window->SaveSettings();
    EXPECT_EQ(setting("RS485"), "True");
}

TEST_F(ProgramLifetime, TheFrameLogOpensOnceAndComesToTheFront) {
    coreState().ServiceMode = true;
    openMainWindow();
    window->action(QStringLiteral("mnuRX"))->trigger();
    auto* log = window->findChild<frmDebugRX*>();
    ASSERT_NE(log, nullptr);
    window->action(QStringLiteral("mnuRX"))->trigger();
    EXPECT_EQ(window->findChildren<frmDebugRX*>().size(), 1);
    EXPECT_TRUE(frameLog().isOn());
    log->close();
    runDeferredDeletes();
    EXPECT_FALSE(frameLog().isOn());
    window->action(QStringLiteral("mnuRX"))->trigger();
    EXPECT_EQ(window->findChildren<frmDebugRX*>().size(), 1);
    EXPECT_TRUE(frameLog().isOn());
}

TEST_F(ProgramLifetime, Rs485StatusTextAndARefusedDeviceChange) {
    bus.module(0).type = 255;
    busAnalyser(3);
    busAnalyser(4).modules[0].setCell(5, {0, 0, 0, 64});
    linkState().Rs485Mode = true;
    linkState().Rs485Address = 4;
    openMainWindow();
    modMain::NawiazKontakt();
    ASSERT_EQ(linkState().Rs485Address, 4);
    EXPECT_TRUE(window->panel(QStringLiteral("device"))->text().endsWith(QStringLiteral(" - RS485 #4 (64)")))
        << window->panel(QStringLiteral("device"))->text().toStdString();

    QComboBox* box = window->rs485Box();
    ASSERT_EQ(box->count(), 2);
    ASSERT_EQ(box->currentIndex(), 1);
    prompts.shown.clear();
    prompts.replies = {Prompter::Reply::No};
    bus.clearReceived();
    window->ChooseRs485Device(0);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "Connect to the chosen analyser?");
    EXPECT_EQ(box->currentIndex(), 1) << "the box stays on the current device";
    EXPECT_EQ(linkState().Rs485Address, 4);
    EXPECT_TRUE(frames().isEmpty());
}

} // namespace
