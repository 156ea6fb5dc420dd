// The pressure-compensation dialog of the newer IR window through a real pseudo-terminal against
// the simulator program's demo analyser with the newer IR module in slot 3, as a person trying
// the program with ORVIX_SIM_OPTIONS="--slots ir,elch,ir-newer" scripts/run.sh reaches it.
#include "ir/common/DemoAnalyserFixture.h"
#include "ir/common/MouseClick.h"
#include "ir/newer/NewerIrSettings.h"
#include "ir/newer/frmRizuZA2ch_lumen.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class DemoNewerIr : public DemoAnalyserFixture {
protected:
    DemoNewerIr()
        : DemoAnalyserFixture({QStringLiteral("--slots"), QStringLiteral("ir,elch,ir-newer")},
                              {3, 21, {3, 2, 0}}) {}
    void SetUp() override {
        DemoAnalyserFixture::SetUp();
        linkState().NoAnswer = false; // the last command before the window was answered
    }
};

TEST_F(DemoNewerIr, PressureDialogSavesTheReferenceThenAMultipointTableSortedAndTheWindowShowsLock) {
    frmRizuZA2ch_lumen window;
    window.show();
    EXPECT_EQ(text(window, "Text25"), "1013.2");
    click(window, "Command7"); // stop
    modulewindow::dialogRunner() = [](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmPressAtm");
        EXPECT_TRUE(d.findChild<QRadioButton*>("Option1_1")->isChecked()); // one-point by the sensor
        d.findChild<QLineEdit*>("Text2")->setText("1000");
        click(d, "Command2");
        EXPECT_EQ(text(d, "Text2"), "1000.0"); // read back

        MouseClick(d.findChild<QRadioButton*>("Option1_3"));
        EXPECT_TRUE(d.findChild<QLineEdit*>("txtPress_0")->isEnabled());
        d.findChild<QLineEdit*>("txtPress_4")->setText("950");
        click(d, "Command2");
        // Read back sorted: 900, 950 (not in use), 1000, 1100.
        EXPECT_EQ(text(d, "txtPress_1"), "950.0");
        EXPECT_FALSE(d.findChild<QCheckBox*>("Check2_1")->isChecked());
        EXPECT_EQ(text(d, "txtPress_2"), "1000.0");
        click(d, "cmdClose");
        return d.result();
    };
    click(window, "Command28");
    ASSERT_EQ(prompts.shown.size(), 2);
    for (const auto& box : prompts.shown) {
        EXPECT_EQ(box.text, "The pressure compensation is saved.");
        EXPECT_EQ(box.icon, Prompter::Icon::Information) << box.text.toStdString();
    }
    EXPECT_EQ(ir::newerIrSettings().referencePressure, 10000);
    EXPECT_EQ(text(window, "Text25"), "Lock");
    window.close();
}

} // namespace
