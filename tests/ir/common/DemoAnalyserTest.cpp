// The two-point window and a parameter dialog through a real pseudo-terminal against the
// simulator program's demo analyser (its IR module in slot 1: CO2 in %, two decimals), as a
// person trying the program with scripts/run.sh reaches them.
#include "ir/common/DemoAnalyserFixture.h"
#include "ir/newer/frmRizuZA2ch_lumen.h"
#include "ir/slot/frm2PointCalibration.h"
#include "ir/slot/frmRizuZA2ch.h"
#include "ir/standalone/frmMiniOrvixRizuZA.h"
#include "link/DeviceIdentity.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Its IR module in slot 1.
class DemoAnalyser : public DemoAnalyserFixture {
protected:
    // No simulator options, and the module in slot 1 described as type 19, version 2.7.0. The
    // fixture writes these numbers straight into the link state without asking the device, so they
    // must match what the simulator serves.
    DemoAnalyser() : DemoAnalyserFixture({}, {1, 19, {2, 7, 0}}) {}
};

TEST_F(DemoAnalyser, TheTwoPointWindowReadsTheModuleAndZeroesIt) {
    frm2PointCalibration window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Calibration - CO2 IR");
    EXPECT_EQ(text(window, "Label6"), "% [##0.00]");
    // A reading has replaced both the empty box and the dashes; which number it is stays open.
    EXPECT_NE(text(window, "Text1"), "");
    EXPECT_NE(text(window, "Text1"), "---");
    click(window, "Command6"); // stop
    click(window, "Command2");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "The module has been zeroed.");
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Information);
    window.close();
}

TEST_F(DemoAnalyser, TheRangeDialogOfTheTwoChannelWindowWritesTheStep) {
    frmRizuZA2ch window;
    window.show();
    click(window, "Command7"); // stop
    // The runner acts in place of a user at the dialog, so it has to be set before the click that
    // opens the dialog. Its choice of 20000 ppm over the chart's 250 steps gives 20000 / 250 = 80.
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

// Each drift button opens its dialog on the table of the analyser scripts/run.sh serves with
// these options: the demo's two-channel module, the newer module in slot 3, a stand-alone sensor.
TEST_F(DemoAnalyser, TheDriftButtonsOpenTheirTables) {
    struct Case {
        QStringList flags;
        SlotModule module;
        // A factory and not a finished window, because the window has to be built after switchTo
        // has addressed the module it reads.
        std::function<std::unique_ptr<QDialog>()> window;
        const char* button;
        const char* dialog;
    };
    const Case cases[] = {
        {{},
         {1, 19, {2, 7, 0}},
         [] { return std::make_unique<frmRizuZA2ch>(); },
         "Command20",
         "diaDryftTermiczny"},
        {{QStringLiteral("--slots"), QStringLiteral("ir,elch,ir-newer")},
         {3, 21, {3, 2, 0}},
         [] { return std::make_unique<frmRizuZA2ch_lumen>(); },
         "Command20",
         "frmDryftTermiczny"},
        {{QStringLiteral("--main-type"), QStringLiteral("28")},
         {0, 28, {20, 1, 0}},
         [] { return std::make_unique<frmMiniOrvixRizuZA>(); },
         "Command8",
         "diaDryftTermiczny"},
    };
    for (const Case& c : cases) {
        // Each case starts its own simulator, the first included. The window built below is gone
        // at the end of the round, before the next switch closes the line.
        ASSERT_TRUE(switchTo(c.flags, c.module));
        const std::unique_ptr<QDialog> window = c.window();
        window->show();
        click(*window, "Command7"); // stop
        QString opened;
        QString reference;
        // Runs inside the button click below, while the two strings captured by reference are
        // still alive; each round sets a new runner. Rejected ends the dialog without pressing its
        // OK button.
        modulewindow::dialogRunner() = [&](QDialog& d) {
            opened = d.objectName();
            reference = text(d, "txtWzorzecC1");
            return int(QDialog::Rejected);
        };
        click(*window, c.button);
        EXPECT_EQ(opened, c.dialog) << int(c.module.type);
        EXPECT_EQ(reference, "10000") << int(c.module.type);
        window->close();
    }
}

// Stops the dialog's measurements, calibrates at 2700 ohm and notes the reference shown after,
// then closes it.
modulewindow::DialogRunner calibrateAt2700(QString& name, QString& shown) {
    // The runner outlives this call, so name and shown must belong to the caller and last until
    // the dialog has run.
    return [&name, &shown](QDialog& d) {
        name = d.objectName();
        // Some dialogs number their controls. Whether Text1_1 exists decides both names: Text1_1
        // goes with OKButton_1, otherwise Text1 goes with OKButton.
        const bool two = d.findChild<QLineEdit*>(QStringLiteral("Text1_1"));
        const QString box = two ? QStringLiteral("Text1_1") : QStringLiteral("Text1");
        d.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
        d.findChild<QLineEdit*>(box)->setText(QStringLiteral("2700"));
        d.findChild<QAbstractButton*>(two ? QStringLiteral("OKButton_1") : QStringLiteral("OKButton"))
            ->click();
        shown = modulewindow::ControlText(&d, box);
        d.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
        d.findChild<QAbstractButton*>(QStringLiteral("CancelButton"))->click();
        return d.result();
    };
}

// Opens one window, presses one button in it and leaves the dialog's name and reference in the two
// strings. The runner must be in place before that press. Window is a template parameter, so the
// findChild calls need the template keyword.
template <typename Window> void openAndPress(const char* button, QString& name, QString& shown) {
    Window window;
    window.show();
    window.template findChild<QAbstractButton*>(QStringLiteral("Command7"))->click(); // stop
    modulewindow::dialogRunner() = calibrateAt2700(name, shown);
    window.template findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
    window.close();
}

// The NTC calibration as scripts/run.sh reaches it, also with other simulator flags: the newer
// module's window (--slots ir,elch,ir-newer) and a type-28 stand-alone sensor (--main-type 28).
TEST_F(DemoAnalyser, EachIrKindCalibratesItsTemperatureChannel) {
    QString name, shown;
    openAndPress<frmRizuZA2ch>("Command19", name, shown);
    EXPECT_EQ(name, "diaRizuZANTCCalib");
    EXPECT_EQ(shown, "2700");

    ASSERT_TRUE(
        switchTo({QStringLiteral("--slots"), QStringLiteral("ir,elch,ir-newer")}, {3, 21, {3, 2, 0}}));
    // Cleared so that a dialog that failed to open leaves empty strings; otherwise the 2700 from
    // the window before would pass for the new one.
    name.clear();
    shown.clear();
    openAndPress<frmRizuZA2ch_lumen>("Command19", name, shown);
    EXPECT_EQ(name, "frmRizuZANTCCalib");
    EXPECT_EQ(shown, "2700");

    ASSERT_TRUE(switchTo({QStringLiteral("--main-type"), QStringLiteral("28")}, {0, 28, {20, 1, 0}}));
    name.clear();
    shown.clear();
    openAndPress<frmMiniOrvixRizuZA>("Command13_5", name, shown);
    EXPECT_EQ(name, "diaRizuZANTCCalib");
    EXPECT_EQ(shown, "2700");
    // The suffix of Command13_5 matches the channel the state now holds.
    EXPECT_EQ(irState().NtcChannel, 5);
    QStringList questions;
    // The prompter collects over all three windows, so the whole list is compared in order: an
    // error box from any of them would be an extra entry and fail the test.
    for (const auto& box : prompts.shown)
        questions << box.title + ": " + box.text;
    EXPECT_EQ(questions, (QStringList{"NTC channel calibration: Start the calibration now?",
                                      "NTC calibration: Write to the module?",
                                      "NTC channel calibration: Start the calibration now?"}))
        << "the three questions, no error box";
}

} // namespace
