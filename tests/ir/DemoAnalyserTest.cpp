// The two-point window and a parameter dialog through a real pseudo-terminal against the
// simulator program's demo analyser (its IR module in slot 1: CO2 in %, two decimals), as a
// person trying the program with scripts/run.sh reaches them.
#include "ir/DemoAnalyserFixture.h"
#include "ir/frm2PointCalibration.h"
#include "ir/frmRizuZA2ch.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Its IR module in slot 1.
class DemoAnalyser : public DemoAnalyserFixture {
protected:
    DemoAnalyser() : DemoAnalyserFixture({}, {1, 19, {2, 7, 0}}) {}
};

TEST_F(DemoAnalyser, TheTwoPointWindowReadsTheModuleAndZeroesIt) {
    frm2PointCalibration window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "2 Point Calibration - CO2 IR");
    EXPECT_EQ(text(window, "Label6"), "% [##0.00]");
    EXPECT_NE(text(window, "Text1"), "");
    EXPECT_NE(text(window, "Text1"), "---");
    click(window, "Command6"); // stop
    click(window, "Command2");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Information);
    window.close();
}

TEST_F(DemoAnalyser, TheRangeDialogOfTheTwoChannelWindowWritesTheStep) {
    frmRizuZA2ch window;
    window.show();
    click(window, "Command7"); // stop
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

} // namespace
