// The two-point window and a parameter dialog through a real pseudo-terminal against the
// simulator program's demo analyser (its IR module in slot 1: CO2 in %, two decimals), as a
// person trying the program with scripts/run.sh reaches them.
#include "SimProcess.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/DialogOpener.h"
#include "ir/IrState.h"
#include "ir/frm2PointCalibration.h"
#include "ir/frmMiniOrvixRizuZA.h"
#include "ir/frmRizuZA2ch.h"
#include "ir/frmRizuZA2ch_lumen.h"
#include "link/DeviceIdentity.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"
#include "modules/DialogSeam.h"
#include "modules/ModuleState.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for the IR windows against a simulator started without options. The link is addressed to
// module type 19, version 2.7.0, in slot 1.
class DemoAnalyser : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no window is opened
        // without a simulator.
        ASSERT_FALSE(sim.path().isEmpty()) << "no simulator at " << sim::SimProcess::program().toStdString();
        resetLinkState();
        resetIrState();
        resetModuleState();
        coreState() = CoreState{};
        coreState().ServiceMode = true;
        appState().DataFolder = folder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        linkIo().setSerialLine(std::make_unique<QtSerialLine>());
        LinkState& s = linkState();
        s.ComPort = sim.path();
        s.ModuleTable[0][1] = {19, 5, 0};
        s.ModuleVersion[0][1] = {2, 7, 0};
        s.ModuleType = 19;
        s.Slot = 1;
        // Needs the slot and the type set above, so it stays the last step.
        modMain::ComputeDeviceAddress();
    }
    void TearDown() override {
        // A runner may hold references to strings local to a test, so it must not stay installed
        // after the test ends.
        modulewindow::dialogRunner() = nullptr;
        dialogOpener() = DialogOpener{};
        linkIo().line().close();
        resetLinkState();
        resetIrState();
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

    sim::SimProcess sim{QStringList{}};
    QTemporaryDir folder;
    ScriptedPrompter prompts;
};

TEST_F(DemoAnalyser, TheTwoPointWindowReadsTheModuleAndZeroesIt) {
    frm2PointCalibration window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "2 Point Calibration - CO2 IR");
    EXPECT_EQ(text(window, "Label6"), "% [##0.00]");
    // Neither empty nor the "---" placeholder: a reading really came over the line. Its value is
    // not fixed here.
    EXPECT_NE(text(window, "Text1"), "");
    EXPECT_NE(text(window, "Text1"), "---");
    // The window measures by itself, so it is stopped before the zeroing command is sent.
    click(window, "Command6"); // stop
    click(window, "Command2");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Information);
    window.close();
}

// Follows one choice in the range dialog to three places: the step box, the range box and the
// shared IR state.
TEST_F(DemoAnalyser, TheRangeDialogOfTheTwoChannelWindowWritesTheStep) {
    frmRizuZA2ch window;
    window.show();
    click(window, "Command7"); // stop
    // Stands in for the modal dialog loop: it works the dialog in code and returns its result. It
    // has to be installed before the click on Command6, which opens the dialog inside the click.
    modulewindow::dialogRunner() = [](QDialog& d) {
        d.findChild<QRadioButton*>("Option1_7")->setChecked(true); // 20000ppm: step 80
        d.findChild<QAbstractButton*>("OKButton")->click();
        return d.result();
    };
    click(window, "Command6");
    EXPECT_EQ(text(window, "Text4"), "80");
    EXPECT_EQ(text(window, "Text5"), "20000ppm");
    EXPECT_EQ(irState().IrDeltaPpm, 80);
    EXPECT_TRUE(prompts.shown.isEmpty());
    window.close();
}

// The NTC calibration as scripts/run.sh reaches it, also with other simulator flags: the newer
// module's window (--slots ir,elch,ir-newer) and a type-28 stand-alone sensor (--main-type 28).
class NtcOnTheDemoAnalyser : public DemoAnalyser {
protected:
    // The line on a simulator started with these flags, its module of `type` at `slot` addressed.
    bool start(const QStringList& flags, int slot, std::uint8_t type) {
        // The line still sits on the earlier simulator's port and must be closed before ComPort
        // changes.
        linkIo().line().close();
        // Replaces a simulator from an earlier call; the base fixture's own one keeps running
        // beside it.
        other = std::make_unique<sim::SimProcess>(flags);
        // With no port the link state is left as it was, and the caller's ASSERT_TRUE ends the
        // test.
        if (other->path().isEmpty())
            return false;
        LinkState& s = linkState();
        s.ComPort = other->path();
        s.Slot = slot;
        s.ModuleType = type;
        s.ModuleTable[0][slot] = {type, 5, 0};
        // Slot 0, the stand-alone sensor, gets version 20.1.0; other slots get 3.2.0.
        s.ModuleVersion[0][slot] = {std::uint8_t(slot == 0 ? 20 : 3), std::uint8_t(slot == 0 ? 1 : 2), 0};
        modMain::ComputeDeviceAddress();
        return true;
    }

    std::unique_ptr<sim::SimProcess> other;
};

// Stops the dialog's measurements, calibrates at 2700 ohm and notes the reference shown after,
// then closes it.
modulewindow::DialogRunner calibrateAt2700(QString& name, QString& shown) {
    // The strings are captured by reference, so they must outlive the use of the runner.
    return [&name, &shown](QDialog& d) {
        name = d.objectName();
        // Some dialogs number their controls. If Text1_1 exists, that box and OKButton_1 are used,
        // otherwise Text1 and OKButton.
        const bool two = d.findChild<QLineEdit*>(QStringLiteral("Text1_1"));
        const QString box = two ? QStringLiteral("Text1_1") : QStringLiteral("Text1");
        d.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
        d.findChild<QLineEdit*>(box)->setText(QStringLiteral("2700"));
        d.findChild<QAbstractButton*>(two ? QStringLiteral("OKButton_1") : QStringLiteral("OKButton"))
            ->click();
        // Read after the calibration, so it shows what the dialog made of the 2700 and not just
        // the typed text.
        shown = modulewindow::ControlText(&d, box);
        d.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
        d.findChild<QAbstractButton*>(QStringLiteral("CancelButton"))->click();
        return d.result();
    };
}

// Opens a window, stops its measuring and presses the button that brings up the NTC dialog. The
// extra template keyword is needed because the type of window depends on the parameter.
template <typename Window> void openAndPress(const char* button, QString& name, QString& shown) {
    Window window;
    window.show();
    window.template findChild<QAbstractButton*>(QStringLiteral("Command7"))->click(); // stop
    // Installed before the press, because the dialog runs within that click.
    modulewindow::dialogRunner() = calibrateAt2700(name, shown);
    window.template findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
    window.close();
}

TEST_F(NtcOnTheDemoAnalyser, EachIrKindCalibratesItsTemperatureChannel) {
    QString name, shown;
    openAndPress<frmRizuZA2ch>("Command19", name, shown);
    EXPECT_EQ(name, "diaRizuZANTCCalib");
    EXPECT_EQ(shown, "2700");

    ASSERT_TRUE(start({QStringLiteral("--slots"), QStringLiteral("ir,elch,ir-newer")}, 3, 21));
    // Cleared between kinds; otherwise a dialog that did not open would pass on the name or the
    // 2700 left from the one before.
    name.clear();
    shown.clear();
    openAndPress<frmRizuZA2ch_lumen>("Command19", name, shown);
    EXPECT_EQ(name, "frmRizuZANTCCalib");
    EXPECT_EQ(shown, "2700");

    // The stand-alone sensor is addressed at slot 0, with type 28 matching the flag given to the
    // simulator.
    ASSERT_TRUE(start({QStringLiteral("--main-type"), QStringLiteral("28")}, 0, 28));
    name.clear();
    shown.clear();
    openAndPress<frmMiniOrvixRizuZA>("Command13_5", name, shown);
    EXPECT_EQ(name, "diaRizuZANTCCalib");
    EXPECT_EQ(shown, "2700");
    // The channel follows the index of the pressed button, Command13_5.
    EXPECT_EQ(irState().NtcChannel, 5);
    // The prompts are not cleared between the kinds, so three is the total of one question for
    // each window.
    EXPECT_EQ(prompts.shown.size(), 3) << "the three questions, no error box";
}

} // namespace
