// The pressure-compensation dialog of the newer IR window through a real pseudo-terminal against
// the simulator program's demo analyser with the newer IR module in slot 3, as a person trying
// the program with ORVIX_SIM_OPTIONS="--slots ir,elch,ir-newer" scripts/run.sh reaches it.
#include "SimProcess.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/DialogOpener.h"
#include "ir/IrState.h"
#include "ir/MouseClick.h"
#include "ir/NewerIrSettings.h"
#include "ir/frmRizuZA2ch_lumen.h"
#include "link/DeviceIdentity.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"
#include "modules/DialogSeam.h"
#include "modules/ModuleState.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture for the newer IR module, type 21 and version 3.2.0, in slot 3. The simulator's options
// have to place such a module there, or the address would lead to a different one.
class DemoNewerIr : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(sim.path().isEmpty()) << "no simulator at " << sim::SimProcess::program().toStdString();
        resetLinkState();
        resetIrState();
        // These settings are shared by the whole program; without the reset, a reference pressure
        // from an earlier test could show up in this one.
        ir::resetNewerIrSettings();
        resetModuleState();
        coreState() = CoreState{};
        coreState().ServiceMode = true;
        appState().DataFolder = folder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        linkIo().setSerialLine(std::make_unique<QtSerialLine>());
        LinkState& s = linkState();
        s.ComPort = sim.path();
        s.ModuleTable[0][3] = {21, 5, 0};
        s.ModuleVersion[0][3] = {3, 2, 0};
        s.ModuleType = 21;
        s.Slot = 3;
        modMain::ComputeDeviceAddress();
        s.NoAnswer = false; // the last command before the window was answered
    }
    void TearDown() override {
        modulewindow::dialogRunner() = nullptr;
        dialogOpener() = DialogOpener{};
        // Closed before the simulator goes, since the sim member is destroyed after TearDown().
        linkIo().line().close();
        resetLinkState();
        resetIrState();
        ir::resetNewerIrSettings();
        resetModuleState();
        resetAppState();
        coreState() = CoreState{};
    }
    static QString text(QWidget& w, const char* name) {
        return modulewindow::ControlText(&w, QString::fromLatin1(name));
    }
    static void click(QWidget& w, const char* name) {
        w.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
    }

    // The list fills the slots in order from 1, so ir-newer, the third entry, is in slot 3 as
    // addressed in SetUp().
    sim::SimProcess sim{QStringList{QStringLiteral("--slots"), QStringLiteral("ir,elch,ir-newer")}};
    QTemporaryDir folder;
    ScriptedPrompter prompts;
};

// One visit to the dialog makes two saves: first the single reference, then the table. The window
// is checked once the dialog has closed.
TEST_F(DemoNewerIr, PressureDialogSavesTheReferenceThenAMultipointTableSortedAndTheWindowShowsLock) {
    frmRizuZA2ch_lumen window;
    window.show();
    EXPECT_EQ(text(window, "Text25"), "1013.2");
    click(window, "Command7"); // stop
    // The runner works the dialog in place of a user and is installed before Command28 opens it.
    // Its checks are EXPECTs because a fatal assertion cannot stand in a lambda that returns a
    // value.
    modulewindow::dialogRunner() = [](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmPressAtm");
        EXPECT_TRUE(d.findChild<QRadioButton*>("Option1_1")->isChecked()); // one-point by the sensor
        d.findChild<QLineEdit*>("Text2")->setText("1000");
        click(d, "Command2");
        // The typed text was 1000; the added decimal shows that the box was filled again after the
        // save.
        EXPECT_EQ(text(d, "Text2"), "1000.0"); // read back

        MouseClick(d.findChild<QRadioButton*>("Option1_3"));
        EXPECT_TRUE(d.findChild<QLineEdit*>("txtPress_0")->isEnabled());
        // Typed into the last row on purpose: after sorting, 950 has to turn up in row 1, between
        // 900 and 1000.
        d.findChild<QLineEdit*>("txtPress_4")->setText("950");
        click(d, "Command2");
        // Read back sorted: 900, 950 (not in use), 1000, 1100.
        EXPECT_EQ(text(d, "txtPress_1"), "950.0");
        // The in-use tick has to move along with its pressure, so the row now holding 950 is
        // unticked.
        EXPECT_FALSE(d.findChild<QCheckBox*>("Check2_1")->isChecked());
        EXPECT_EQ(text(d, "txtPress_2"), "1000.0");
        click(d, "cmdClose");
        return d.result();
    };
    click(window, "Command28");
    // One information box for each of the two saves; an error would show as another icon or a
    // different count.
    ASSERT_EQ(prompts.shown.size(), 2);
    for (const auto& box : prompts.shown)
        EXPECT_EQ(box.icon, Prompter::Icon::Information) << box.text.toStdString();
    // The reference is kept in tenths: 1000.0 in the box is 10000 here.
    EXPECT_EQ(ir::newerIrSettings().referencePressure, 10000);
    // With the table chosen, the window shows this word where it showed 1013.2 at the start.
    EXPECT_EQ(text(window, "Text25"), "Lock");
    window.close();
}

} // namespace
