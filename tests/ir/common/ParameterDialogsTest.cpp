// The four IR parameter dialogs opened from the two-channel window's Change buttons, offscreen on
// the simulated module, driven through their controls: what they select, what they refuse, the
// exact frames they send and what the window shows afterwards.
#include "ir/slot/IrWindowFixture.h"

#include "core/DialogOpener.h"
#include "ir/common/diaTypIR.h"
#include "modules/base/WindowParts.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

namespace {

// Each test prepares the simulated module's cells, calls open(), stores its steps with script()
// and then clicks a Change button of the window. That click opens the dialog and runs the steps,
// so the checks on prompts, frames and window boxes come after it. Cells must be set before
// open(), which loads them; faults for a later save are set after it.
class ParameterDialogs : public IrWindow {
protected:
    void SetUp() override {
        IrWindow::SetUp();
        // Set after the base SetUp, so that this type stands whatever the base has put there.
        linkState().ModuleType = 19;
    }

    // Runs each dialog opened with `script`, which sees the dialog and returns after its clicks.
    void script(std::function<void(QDialog&)> steps) {
        // The steps are kept by copy because the dialog opens only at a later click, after
        // script() has returned. What they capture by reference must live until that click, as the
        // tests' locals do. The value returned is the dialog's result after the steps, 0 unless
        // one of them made the dialog finish with another.
        modulewindow::dialogRunner() = [this, steps](QDialog& d) {
            dialogName = d.objectName();
            steps(d);
            return d.result();
        };
    }
    static QRadioButton* option(QDialog& d, const char* name) {
        auto* o = d.findChild<QRadioButton*>(QString::fromLatin1(name));
        // Names the missing button in the test log before the caller uses the null pointer.
        EXPECT_TRUE(o) << name;
        return o;
    }
    static void save(QDialog& d) { d.findChild<QAbstractButton*>("OKButton")->click(); }
    // The names of the checked buttons of a dialog.
    static QStringList checkedOptions(QDialog& d) {
        QStringList names;
        for (QRadioButton* o : d.findChildren<QRadioButton*>())
            if (o->isChecked())
                names << o->objectName();
        // Sorted as text, so the expected lists don't depend on the order in which the dialog
        // created its buttons.
        names.sort();
        return names;
    }
    // A two-byte write to module 1: cell number and value both go low byte first. word(264, 0,
    // 32768) gives 18, 1, 8, 1, 0, 0, 128, 0, as 264 is 1 * 256 + 8 and 32768 is 128 * 256.
    static QByteArray word(int cell, int index, int value) {
        return bytes({18, 1, cell % 256, cell / 256, index, value % 256, value / 256, 0});
    }
    // The one-byte write, for values up to 255: byte(256, 2, 0) addresses cell 256 as 0, 1 and
    // sets its byte 2, leaving the cell's other bytes alone.
    static QByteArray byte(int cell, int index, int value) {
        return bytes({16, 1, cell % 256, cell / 256, index, value, 0, 0});
    }
    // The store command for module 1. The gas type, divider and range dialogs send it after each
    // write, the zero shift dialog does not, so the expected lists of writes tell the two apart.
    const QByteArray store = bytes({0, 1, 0, 0, 0, 0, 0, 0});
    QString dialogName;
};

// Byte 0 of cell 256 holds the gas type. Code 0 has no button, so nothing is checked and a prompt
// is shown at load. Saving in that state is not refused: 255 goes to the module, and the window
// shows dashes for it.
TEST_F(ParameterDialogs, GasTypeWithoutAButtonReportsLoadFormAndSaves255) {
    bus.module(1).setCell(256, {0, 0, 0, 0});
    open();
    QStringList checked;
    bool chf3 = true;
    script([&](QDialog& d) {
        checked = checkedOptions(d);
        chf3 = option(d, "Option1_34")->isEnabled();
        save(d);
    });
    click("Command9");
    EXPECT_EQ(dialogName, "diaTypIR");
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_FALSE(chf3); // only on the stand-alone sensors
    // Fatal, since first() on an empty list is not allowed.
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_TRUE(prompts.shown.first().text.contains("LoadForm"));
    EXPECT_EQ(writes(), (QList<QByteArray>{byte(256, 0, 255), store}));
    EXPECT_EQ(text("Text6"), "---");
    EXPECT_EQ(deviceStatus().IrGasType, 255);
}

// The simulator is told to keep its old values only after open(), so the dialog starts from the
// real gas type 5, CO2. A write that is sent but not kept must count as a failure, and the window
// goes back to what the module holds.
TEST_F(ParameterDialogs, GasTypeTheModuleDidNotKeepShowsWhatItHoldsAndStaysOpen) {
    open();
    bus.module(1).keepOldValues = true;
    int result = -1;
    script([&](QDialog& d) {
        EXPECT_EQ(checkedOptions(d), QStringList{"Option1_5"});
        option(d, "Option1_33")->setChecked(true);
        save(d);
        // Read inside the steps, straight after the save: 0 means that the dialog did not accept.
        result = d.result();
    });
    click("Command9");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxTexts(), (QStringList{"Saving to the module failed: the entry was refused, or the module "
                                       "did not answer or did not keep the value.",
                                       "The gas type has not been changed."}));
    EXPECT_EQ(text("Text6"), "CO2");
    EXPECT_FALSE(coreState().Busy);
}

// In cell 256, byte 2 is the unit (0 ppm, 1 %) and byte 3 the decimal code. Code 7 checks no
// button, so the first save stops at the missing decimal point with nothing written; the second
// has a choice in every group. Changing % to ppm multiplies the grid by 10000, so 2.5 becomes
// 25000, while a box of dashes stays as it is.
TEST_F(ParameterDialogs, DividerNeedsEveryGroupAndWritesInItsOrderConvertingTheGrid) {
    bus.module(1).setCell(256, {5, 0, 1, 7}); // %, a decimal code without a button
    open();
    setText("txtStezenie_2", "2.5");
    setText("txtStezenie_3", "------");
    EXPECT_EQ(text("lblJedn_1"), "%");
    QStringList checked;
    script([&](QDialog& d) {
        checked = checkedOptions(d);
        save(d);
        EXPECT_EQ(d.result(), 0);
        option(d, "Option1_2")->setChecked(true); // 100
        option(d, "Option2_3")->setChecked(true); // 10
        option(d, "Option4_4")->setChecked(true); // 50
        option(d, "Option3_0")->setChecked(true); // "-1": code 255
        option(d, "Option5_0")->setChecked(true); // ppm
        save(d);
    });
    click("Command10");
    EXPECT_EQ(checked, (QStringList{"Option1_0", "Option2_0", "Option4_0", "Option5_1"}));
    EXPECT_EQ(boxTexts(), QStringList{"Choose a decimal point."});
    // The order is fixed: cell 15, then cell 16 at index 0 and at index 2, then the unit, then the
    // decimal code, each followed by its own store. The refused first save adds nothing to this
    // list.
    EXPECT_EQ(writes(), (QList<QByteArray>{word(15, 0, 100), store, word(16, 0, 10), store, word(16, 2, 50),
                                           store, byte(256, 2, 0), store, byte(256, 3, 255), store}));
    const std::pair<const char*, const char*> shown[] = {
        {"Text7", "100"},
        {"Text8", "10"},
        {"Text8a", "50"},
        {"Text15", "ppm"},
        {"Text11", "255"},
        {"txtStezenie_2", "25000"},
        {"txtStezenie_3", "------"},
        {"lblJedn_1", "ppm"},
    };
    for (const auto& [name, expected] : shown)
        EXPECT_EQ(text(QString::fromLatin1(name)), QString::fromLatin1(expected)) << name;
    EXPECT_EQ(dialogOpener().CallerForm, nullptr);
}

// Only reads of cell 16 go unanswered, and only after open(), so the window has loaded every
// value. The divider in cell 15 is written and confirmed; the next value, in cell 16, cannot be
// confirmed and ends the save. The unit and decimal code come later in the order, so no one-byte
// write is sent.
TEST_F(ParameterDialogs, ADividerFailureLeavesTheLaterGlobalsAsRead) {
    open();
    silence([](const QByteArray& f) { return isFrame(f, 17, 16); });
    int result = -1;
    script([&](QDialog& d) {
        option(d, "Option1_1")->setChecked(true);
        option(d, "Option2_5")->setChecked(true);
        option(d, "Option4_5")->setChecked(true);
        option(d, "Option3_2")->setChecked(true);
        option(d, "Option5_1")->setChecked(true);
        save(d);
        result = d.result();
    });
    click("Command10");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxTexts(), QStringList{"Saving to the module failed: the entry was refused, or the module did "
                                      "not answer or did not keep the value."});
    const IrState& s = irState();
    // The divider was confirmed before the failure, so it keeps the new value. The four below it
    // still hold what was read at open().
    EXPECT_EQ(s.IrDivider, 10);
    EXPECT_EQ(s.IrRounder, 1);
    EXPECT_EQ(s.IrRounder1, 1);
    EXPECT_EQ(s.IrUnit, 0);
    EXPECT_EQ(s.IrDecimals, 0);
    EXPECT_EQ(text("Text7"), "10");
    // Dashes for the value whose read-back failed; the box below still shows its loaded value,
    // because the save never reached it.
    EXPECT_EQ(text("Text8"), "---");
    EXPECT_EQ(text("Text8a"), "1");
    EXPECT_TRUE(framesOf(16).isEmpty());
}

// Cell 14 holds the step itself, not the number of a button: Option1_14 stands for step 4000,
// shown as 100%. Step 3 matches no button, so the first save only asks for a range and the second
// does the writing.
TEST_F(ParameterDialogs, RangeSelectsByStepWritesTheStepAndLeavesTheOpenerSet) {
    bus.module(1).setCell(14, {3, 0, 0, 0});
    open();
    QStringList checked;
    script([&](QDialog& d) {
        checked = checkedOptions(d);
        save(d);
        option(d, "Option1_14")->setChecked(true);
        save(d);
    });
    click("Command6");
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_EQ(boxTexts(), QStringList{"Choose a measurement range."});
    EXPECT_EQ(writes(), (QList<QByteArray>{word(14, 0, 4000), store}));
    EXPECT_EQ(text("Text4"), "4000");
    EXPECT_EQ(text("Text5"), "100%");
    // The range dialog leaves the caller set to the window, unlike the divider and zero shift
    // dialogs, which clear it.
    EXPECT_EQ(dialogOpener().CallerForm, window.get());
    EXPECT_FALSE(window->reading());
}

// Both boxes are checked before the first write, so a valid shift is not sent alone when the gas
// box is wrong. The shift may be 0 to 4000; the gas limit follows the divider, here 10 in cell 15,
// which gives 0 to 3000 ppm.
TEST_F(ParameterDialogs, ZeroShiftIsCheckedBeforeAnythingIsWritten) {
    bus.module(1).setCell(15, {10, 0, 0, 0});
    open();
    QString rangeShown;
    script([&](QDialog& d) {
        rangeShown = d.findChild<QLabel*>("Label4")->text();
        auto* shift = d.findChild<QLineEdit*>("Text1");
        auto* gas = d.findChild<QLineEdit*>("Text2");
        for (const char* refused : {"4001", "-1", "x"}) {
            shift->setText(QString::fromLatin1(refused));
            save(d);
        }
        shift->setText("4000");
        gas->setText("abc");
        save(d);
        // The shift of 4000 is valid by now, yet "abc" in the gas box has kept it from being sent.
        EXPECT_TRUE(writes().isEmpty());
        // Older firmware, divider 10: 3001 is out of range and written as 32768 after the box.
        gas->setText("3001");
        save(d);
    });
    click("Command17");
    EXPECT_EQ(rangeShown, "(0..3000ppm)");
    EXPECT_EQ(boxTexts(), (QStringList{"Incorrect value", "Incorrect value", "Incorrect value",
                                       "Incorrect value", "Incorrect value: Zero Gas"}));
    EXPECT_EQ(writes(), (QList<QByteArray>{word(60, 0, 4000), word(264, 0, 32768)}));
    EXPECT_EQ(text("txtZeroShift"), "4000");
    // The window formats with the system locale's decimal separator, so the expected text is built
    // with it too.
    EXPECT_EQ(text("Label16"), "(" + QString("39.6").replace('.', QLocale::system().decimalPoint()) + "ppm)");
    EXPECT_EQ(text("txtZeroGas"), "32768");
    EXPECT_EQ(dialogOpener().CallerForm, nullptr);
}

// Byte 3 of cell 256 is the decimal code, and 255 there draws a box of its own before the zero gas
// box. As with a value out of range on older firmware, the save goes on and writes 32768.
TEST_F(ParameterDialogs, ZeroGasOfOlderFirmwareWithCode255GivesBothBoxesAnd32768) {
    bus.module(1).setCell(256, {5, 0, 0, 255});
    open();
    script([&](QDialog& d) {
        d.findChild<QLineEdit*>("Text2")->setText("5");
        save(d);
    });
    click("Command17");
    EXPECT_EQ(boxTexts(), (QStringList{"DP IR != 255", "Incorrect value: Zero Gas"}));
    // The zero shift goes out first with the same command, so the zero gas is the last of these
    // frames.
    EXPECT_EQ(framesOf(18).last(), word(264, 0, 32768));
}

// Cell 60 holds the zero shift. After the failed save both the window and the shared state must
// show 100, the module's value, not the 200 that was typed.
TEST_F(ParameterDialogs, ZeroShiftTheModuleDidNotKeepShowsWhatItHoldsAndStaysOpen) {
    bus.module(1).setCell(60, {100, 0, 0, 0});
    open();
    bus.module(1).keepOldValues = true;
    int result = -1;
    script([&](QDialog& d) {
        d.findChild<QLineEdit*>("Text1")->setText("200");
        save(d);
        result = d.result();
    });
    click("Command17");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxTexts(), QStringList{"Saving to the module failed: the entry was refused, or the module did "
                                      "not answer or did not keep the value."});
    EXPECT_EQ(text("txtZeroShift"), "100");
    EXPECT_EQ(irState().IrZeroShift, 100);
}

// The version must be set before open(). Unit code 2 is neither ppm nor %, so the gas box shows
// dashes and even 0 is refused. Here the refusal stops the whole save, where older firmware writes
// 32768 after its box.
TEST_F(ParameterDialogs, NewerFirmwareRefusesAZeroGasForAModuleWithoutPpmOrPercent) {
    linkState().ModuleVersion[0][1] = {20, 1, 0};
    bus.module(1).setCell(256, {5, 0, 2, 0});
    open();
    QString gasShown;
    script([&](QDialog& d) {
        gasShown = d.findChild<QLineEdit*>("Text2")->text();
        d.findChild<QLineEdit*>("Text2")->setText("0");
        save(d);
    });
    click("Command17");
    EXPECT_EQ(gasShown, "---");
    EXPECT_EQ(boxTexts(), QStringList{"Incorrect value"});
    EXPECT_TRUE(writes().isEmpty());
}

} // namespace

namespace {

TEST_F(ParameterDialogs, ARangeTheModuleDidNotKeepShowsWhatItHoldsAndStaysOpen) {
    open();
    bus.module(1).keepOldValues = true;
    int result = -1;
    script([&](QDialog& d) {
        EXPECT_EQ(checkedOptions(d), QStringList{"Option1_6"}); // step 40: 10000ppm
        option(d, "Option1_0")->setChecked(true);
        save(d);
        result = d.result();
    });
    click("Command6");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxTexts(), QStringList{"Saving to the module failed: the entry was refused, or the module did "
                                      "not answer or did not keep the value."});
    EXPECT_EQ(text("Text4"), "40");
    EXPECT_EQ(text("Text5"), "10000ppm");
}

// The mini analyser's sensor (type 27) in place of the main unit, and a window of its name.
class StandAloneGasType : public IrDeviceFixture {
protected:
    void SetUp() override {
        IrDeviceFixture::SetUp();
        // The module that the base fixture set up is replaced by a blank one first, so the
        // stand-alone sensor doesn't inherit its cells.
        bus.module(0) = sim::SimModule{};
        sim::SimIrModule::install(bus.module(0), sim::IrFirmware::Newer, sim::IrModuleKind::StandAlone);
        LinkState& s = linkState();
        s.Slot = 0;
        s.ModuleType = 27;
        // Called after the slot is set, since the address follows from the link state; the frame
        // expected below carries address 0.
        modMain::ComputeDeviceAddress();
        // Two windows with a box of the same name are alive at once, so the test can tell that the
        // gas name goes to the stand-alone window and not just to any Text6.
        miniWindow.setObjectName("frmMiniOrvixRizuZA");
        gasBox = modulewindow::Named<QLineEdit>("Text6", &miniWindow);
        twoChannelWindow.setObjectName("frmRizuZA2ch");
        twoChannelGasBox = modulewindow::Named<QLineEdit>("Text6", &twoChannelWindow);
        LoadEnglishTexts();
    }
    void TearDown() override {
        appState().TextDictionary.clear();
        IrDeviceFixture::TearDown();
    }
    QWidget miniWindow;
    QWidget twoChannelWindow;
    QLineEdit* gasBox = nullptr;
    QLineEdit* twoChannelGasBox = nullptr;
};

TEST_F(StandAloneGasType, OffersChf3AndWritesTheGasIntoTheStandAloneWindow) {
    diaTypIR dialog;
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("Option1_34")->isEnabled());
    // Drops what creating the dialog may have sent, so that the first frame is the gas write.
    bus.clearReceived();
    EXPECT_TRUE(diaTypIR::ZapiszTypGazuDoEEPROM(34));
    EXPECT_EQ(frames().first(), bytes({16, 0, 0, 1, 0, 34, 0, 0}));
    EXPECT_EQ(gasBox->text(), "CHF3");
    EXPECT_TRUE(twoChannelGasBox->text().isEmpty());
}

} // namespace
