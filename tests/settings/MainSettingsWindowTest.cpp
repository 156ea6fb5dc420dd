// The main settings editor, offscreen, through its named controls, against the simulated analyser.
#include "settings/MainSettingsFixture.h"

#include "blocks/frmBlock.h"
#include "common/EnglishTexts.h"
#include "common/ProgramFont.h"
#include "common/WhenModal.h"
#include "core/Waits.h"
#include "link/WindowSession.h"
#include "settings/frmMainSettings.h"
#include "spinbox/SpinnerBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using modSettings::Setting;

// Drives a live settings window against a simulated analyser and checks both sides: what the
// controls show and which frames reach the bus. A test fits a device with fitCpu or fitMainUnit,
// calls open(), then edits through the window's controls and saves or closes. Edits land in the
// window's value pairs, read back through edited(), while controls get marked and tree nodes turn
// red. The window shares the bus, the prompt recorder and the application state with the fixture,
// so faults are set through bus.script and the user's answers through prompts.replies.
class MainSettingsWindow : public MainSettingsFixture {
protected:
    // The window goes first because it works on state the fixture owns. Left to the destructor, it
    // would outlive MainSettingsFixture::TearDown().
    void TearDown() override {
        window.reset();
        MainSettingsFixture::TearDown();
    }

    // A generation III CPU whose pump flow (channel 6, type 133) makes the minimum flow editable,
    // with NO and CO in the catalogue and the auxiliary gas route fitted.
    sim::SimModule& fitCpu() {
        sim::SimModule& cpu = fitMainUnit(230, {14, 2, 3});
        cpu.setCell(352, {133, 0, 0, 0});
        // Cell 0 is copied, changed in one byte and written back, so the other bytes stay as
        // fitMainUnit left them.
        sim::Cell config = cpu.cell(0);
        config[3] = 0x02;
        cpu.setCell(0, config);
        for (int block : {3, 4})
            blockState().BlockTable[block].Active = true;
        return cpu;
    }

    // Clears the recorded frames and prompts after showing, so a test counts only what follows the
    // opening. A second call destroys the earlier window, and references returned before then
    // dangle; tests that reopen go through the window member instead.
    frmMainSettings& open() {
        window = std::make_unique<frmMainSettings>();
        window->show();
        bus.clearReceived();
        prompts.shown.clear();
        return *window;
    }

    // Looks the control up by its exact object name; array elements carry their index after an
    // underscore, as in Check4_4. A missing name fails the test but does not stop it, and null is
    // returned.
    template <typename Control> Control* control(const char* name) const {
        Control* found = window->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The 1 picks the edited side of the value pair. The result is in the stored unit, not the
    // displayed one: a minimum flow of 200.0 comes back as 2000.
    qint64 edited(Setting setting, int element = 0) const {
        return window->values().value(setting, 1, element);
    }
    bool marked(const char* name) const { return frmMainSettings::IsMarked(control<QWidget>(name)); }
    // A tab without a node in the tree counts as not red, so a false result alone does not prove
    // that the page exists.
    bool nodeRed(int tab) const {
        QTreeWidgetItem* item = window->node(tab);
        return item && item->foreground(0).color() == QColor(255, 0, 0);
    }
    // Events are processed so that the page switch has taken effect before a test types into the
    // page's controls.
    void showPage(int tab) const {
        window->treeSettings->setCurrentItem(window->node(tab));
        QApplication::processEvents();
    }
    // Sends real key presses, so the window's edit rules see each intermediate text: "250" arrives
    // as 2, 25 and 250. Selecting everything first makes the first key replace the old text.
    static void retype(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // Null until open() is called; the helpers above dereference it without a check.
    std::unique_ptr<frmMainSettings> window;
};

TEST_F(MainSettingsWindow, OpensOnTheAnalysersSettingsWithNothingMarked) {
    fitCpu();
    frmMainSettings& w = open();
    EXPECT_EQ(w.txtFuelName->text(), QStringLiteral("Natural gas"));
    EXPECT_EQ(w.txtCO2Max->text(), QStringLiteral("11.7"));
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("1.428"));
    EXPECT_EQ(w.txtTd->text(), QStringLiteral("57"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("15.0"));
    EXPECT_TRUE(w.Text3->isEnabled());
    EXPECT_EQ(w.txtBlowBackTime->text(), QStringLiteral("15"));
    // 00:02:30 is 150 seconds, the number the stored setting holds.
    EXPECT_EQ(w.upAuxMeasureTime->ValueTime(), QStringLiteral("00:02:30"));
    EXPECT_TRUE(w.optGasRouteTypeAux[1]->isChecked());
    // Box 4 is NO and box 6 is NOx. NOx cannot be chosen by itself; it follows NO.
    EXPECT_TRUE(w.Check4[4]->isEnabled());
    EXPECT_FALSE(w.Check4[6]->isEnabled());
    EXPECT_EQ(w.lblDisplay[0]->text().left(2), QStringLiteral("O2"));
    EXPECT_EQ(w.lblDisplay[3]->text(), QStringLiteral("---"));
    EXPECT_EQ(w.cbAddr485->currentIndex(), -1);
    // The recursive wildcard match reaches the pages below the categories as well as the top
    // level.
    for (QTreeWidgetItem* item : w.findChildren<QTreeWidget*>().first()->findItems(
             QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
        EXPECT_EQ(item->foreground(0).color(), QColor(0, 0, 0)) << item->text(0).toStdString();
    // Walks the settings table itself, so a numeric row added there is covered here too. This
    // catches a control that alters its value merely by being filled. Text20 rows are left out.
    for (const modSettings::SettingRow& row : modSettings::SettingRows()) {
        if (row.encoding == modSettings::Encoding::Text20)
            continue;
        for (int e = 0; e < row.count; ++e) {
            EXPECT_FALSE(w.values().pair(row.id, e).changed()) << row.name << " " << e;
        }
    }
    EXPECT_EQ(w.lblName->text(), QStringLiteral(" ") + w.treeSettings->currentItem()->text(0));
}

TEST_F(MainSettingsWindow, EditRulesCapRoundAndCorrectWhatIsTyped) {
    fitCpu();
    frmMainSettings& w = open();

    showPage(modSettings::TabPump);
    // 250 is above the limit and is cut to 200.0, which is stored in tenths as 2000.
    retype(w.Text3, QStringLiteral("250"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("200.0"));
    EXPECT_EQ(edited(Setting::MinimumFlow), 2000);
    EXPECT_TRUE(marked("Label5"));

    showPage(modSettings::TabTarget);
    // Hysteresis is stored in hundredths and capped at 255: 3.4 would be 340 and becomes 255,
    // while 1 becomes 100. At 100 the label carries no mark, although the box was edited twice.
    retype(w.txtTargetHysteresis, QStringLiteral("3.4"));
    EXPECT_EQ(edited(Setting::TargetHysteresis), 255);
    retype(w.txtTargetHysteresis, QStringLiteral("1"));
    EXPECT_EQ(edited(Setting::TargetHysteresis), 100);
    EXPECT_FALSE(marked("lblTargetHysteresis"));

    showPage(modSettings::TabWorkMode);
    // An empty box falls back to 60. The stored form keeps the decimal digits as hex digits, so 60
    // is 0x60 (96), not 60. A negative entry becomes 0.
    w.txtBlowBackTime->clear();
    EXPECT_EQ(w.txtBlowBackTime->text(), QStringLiteral("60"));
    EXPECT_EQ(edited(Setting::BlowBackTime), 0x60);
    w.txtBlowBackTime->setText(QStringLiteral("-3"));
    EXPECT_EQ(w.txtBlowBackTime->text(), QStringLiteral("0"));
    EXPECT_EQ(edited(Setting::BlowBackTime), 0);

    showPage(modSettings::TabNoInNox);
    w.Command2->click();
    EXPECT_EQ(w.txtNOinNOx->text(), QStringLiteral("97"));
    EXPECT_EQ(edited(Setting::NoInNoxShare), 9700);
    // 96.6 is rounded to 97 before it is scaled to hundredths, hence 9700 and not 9660.
    retype(w.txtNOinNOx, QStringLiteral("96.6"));
    EXPECT_EQ(edited(Setting::NoInNoxShare), 9700) << "whole percent";

    showPage(modSettings::TabResults);
    w.chkResultSize->setChecked(true);
    EXPECT_TRUE(w.txtResultSize->isEnabled());
    retype(w.txtResultSize, QStringLiteral("2000"));
    w.txtResultSize->clearFocus();
    // Emitting the signal directly makes the check independent of whether the focus change is
    // delivered offscreen. The out-of-range 2000 is replaced by 5 only once editing is finished.
    emit w.txtResultSize->editingFinished();
    EXPECT_EQ(w.txtResultSize->text(), QStringLiteral("5"));

    showPage(modSettings::TabPump);
    // The text box and the spinner show the same capacity, so typing in one must move the other.
    retype(w.txtPump, QStringLiteral("180"));
    EXPECT_EQ(w.UpDown1->value(), 180);
    EXPECT_EQ(edited(Setting::PumpCapacity), 180);
    w.Command1->click();
    EXPECT_EQ(w.txtPump->text(), QStringLiteral("200"));
}

TEST_F(MainSettingsWindow, WithoutTheAuxiliaryRouteNoGasCanBeChosenForIt) {
    coreState().ServiceMode = true;
    fitCpu();
    frmMainSettings& w = open();
    showPage(modSettings::TabGasRoute);
    // Makes sure a box is enabled beforehand; otherwise the loop below would pass without the
    // click having done anything.
    ASSERT_TRUE(w.Check4[3]->isEnabled());
    w.optGasRouteTypeAux[0]->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              "Without the auxiliary gas route no gas is measured in the auxiliary channel.");
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Information);
    // Both rows of 14 gas boxes are locked, including those that were already disabled.
    for (int i = 0; i < 14; ++i) {
        EXPECT_FALSE(w.Check4[std::size_t(i)]->isEnabled()) << i;
        EXPECT_FALSE(w.Check5[std::size_t(i)]->isEnabled()) << i;
    }
    EXPECT_EQ(edited(Setting::GasRouteFlags, 1), 0);
    EXPECT_TRUE(marked("frmGasRouteTypeAux"));
    EXPECT_TRUE(nodeRed(modSettings::TabGasRoute));
}

TEST_F(MainSettingsWindow, NoTakesNoxIntoTheAuxiliaryChannelAndMarksBoth) {
    coreState().ServiceMode = true;
    fitCpu();
    frmMainSettings& w = open();
    showPage(modSettings::TabGasRoute);
    ASSERT_FALSE(w.Check4[4]->isChecked());
    // The flags are inverted: checking a box stores 0. One click therefore sets element 4 to 0 and
    // takes element 6, the NOx box, along with it.
    w.Check4[4]->click();
    EXPECT_EQ(edited(Setting::AuxGasFlags, 4), 0);
    EXPECT_EQ(edited(Setting::AuxGasFlags, 6), 0);
    EXPECT_TRUE(marked("Check4_4"));
    EXPECT_TRUE(marked("Check4_6")) << "though it cannot be clicked";
    EXPECT_FALSE(w.Check4[6]->isEnabled());
    EXPECT_TRUE(nodeRed(modSettings::TabGasRoute));
    EXPECT_TRUE(nodeRed(modSettings::TabService) == false) << "a category holds no setting";
}

TEST_F(MainSettingsWindow, LabelsFramesAndCheckBoxesMarkTheirPageTextBoxesDoNot) {
    fitCpu();
    frmMainSettings& w = open();
    // Set from code because a disabled box takes no key presses. The box itself is marked, yet its
    // page stays black.
    w.txtAuxCutOff[2]->setText(QStringLiteral("12")); // enabled with the threshold condition only
    retype(w.txtBlowBackTime, QStringLiteral("30"));
    // Changing the index from code does not emit activated, so this marks the box without the
    // address check that a user's choice sets off.
    w.cbAddr485->setCurrentIndex(4);
    EXPECT_TRUE(marked("txtAuxCutOff_2"));
    EXPECT_FALSE(nodeRed(modSettings::TabAuxChannel));
    EXPECT_FALSE(nodeRed(modSettings::TabWorkMode));
    // Here the mark sits on a label, and that is what turns the fuel page's node red. The factors
    // page, where nothing was edited, stays black.
    retype(w.txtCO2Max, QStringLiteral("12"));
    EXPECT_TRUE(marked("Label7"));
    EXPECT_TRUE(nodeRed(modSettings::TabFuel));
    EXPECT_FALSE(nodeRed(modSettings::TabFactors));
}

TEST_F(MainSettingsWindow, ClosingAsksOnlyAboutRedPagesAndSessionEndsEvenWhenCancelled) {
    fitCpu();
    frmMainSettings& w = open();
    // Text boxes mark no page: closing does not ask.
    w.txtAuxCutOff[2]->setText(QStringLiteral("12"));
    // A non-zero slot stands in for a session in progress; closing must put it back to 0.
    linkState().Slot = 2;
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(linkState().Slot, 0);

    // Replaces the closed window, so w no longer refers to a living object and the rest of the
    // test uses window.
    open();
    showPage(modSettings::TabFuel);
    retype(window->txtCO2Max, QStringLiteral("12"));
    // Set by hand to show that the close attempt resets it even though the answer is Cancel and
    // the window stays.
    coreState().Busy = true;
    prompts.replies = {Prompter::Reply::Cancel};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompts.shown[0].buttons, Prompter::Buttons::YesNoCancel);
    EXPECT_EQ(prompts.shown[0].text, "Some settings were changed.\nSave them in the analyser?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(coreState().Busy) << "the window session ended all the same";

    // No closes the window and discards the edit: not one write has gone out since opening.
    prompts.replies = {Prompter::Reply::No};
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(MainSettingsWindow, YesOnClosingWritesWithoutAStoreAndStaysOpenWhenAWriteFails) {
    fitCpu();
    open();
    retype(window->txtCO2Max, QStringLiteral("12"));
    // Cell 69 is not the edited one, which is cell 25. The save writes unedited settings too, so
    // losing this answer is enough to make it fail.
    bus.script = sim::leaveUnanswered(19, 69);
    prompts.replies = {Prompter::Reply::Yes};
    EXPECT_FALSE(window->close());
    // The first prompt is the question whether to save, the second the report of the failure.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[1].text, "The settings could not be saved: the analyser did not answer.");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(bus.module(0).storeCount, 0);

    bus.script = nullptr;
    // The lost answer leaves this flag set, so it is cleared together with the script before the
    // second attempt.
    linkState().NoAnswer = false;
    bus.clearReceived();
    prompts.replies = {Prompter::Reply::Yes};
    EXPECT_TRUE(window->close());
    // A frame holds the command, a zero, the cell number over two bytes and four data bytes.
    // Command 19 here writes cell 25, with 12 % stored in tenths as 120.
    EXPECT_TRUE(writes().contains(bytes({19, 0, 25, 0, 120, 0, 0x67, 0x01})));
    EXPECT_EQ(bus.module(0).storeCount, 0);
}

TEST_F(MainSettingsWindow, TheSaveButtonStoresReportsAndReadsEverythingAgain) {
    fitCpu();
    frmMainSettings& w = open();
    retype(w.txtCO2Max, QStringLiteral("12"));
    w.Command3->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "The settings have been saved.");
    EXPECT_EQ(prompts.shown[0].title, "Main settings");
    EXPECT_EQ(bus.module(0).storeCount, 1);
    const QList<QByteArray> sent = frames();
    // The store command is eight zero bytes. Its position splits the traffic, so the read checked
    // below is known to come after the store and not before it. indexOf gives -1 when it is
    // absent, hence the assertion before the list is cut.
    const qsizetype store = sent.indexOf(bytes({0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_GE(store, 0);
    // Then the catalogue and every setting are read again.
    EXPECT_TRUE(sent.mid(store).contains(bytes({17, 0, 51, 0, 0, 0, 0, 0})));
    EXPECT_EQ(bus.module(0).cell(25)[0], 120);
    EXPECT_FALSE(marked("Label7"));
    EXPECT_FALSE(nodeRed(modSettings::TabFuel));
    EXPECT_TRUE(w.isEnabled());
}

// A write's answer carries no refusal: the read after the save decides. A setting the analyser
// did not keep, or whose unguarded write went unanswered, is named in place of the success box;
// an unguarded write does not stop the save, so the store still goes out.
TEST_F(MainSettingsWindow, SettingsNotKeptAreNamedInPlaceOfTheSuccessBox) {
    // Each case names the fault, the setting that must be listed and the CO2max shown afterwards.
    // In the first, cell 25 refuses 12.5 and 11.7 is read back. In the second, 12.5 is kept and
    // only the blow-back time is named, although nobody edited it.
    const struct {
        const char* what;
        std::function<void(sim::SimModule&)> fault;
        const char* named;
        const char* co2Shown;
    } cases[] = {
        {"acknowledged but not kept", [](sim::SimModule& cpu) { cpu.readOnly[25] = true; }, "CO2max [%]",
         "11.7"},
        {"unguarded write unanswered", [this](sim::SimModule&) { bus.script = sim::leaveUnanswered(16, 51); },
         "Blow-back time [s]", "12.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimModule& cpu = fitCpu();
        frmMainSettings& w = open();
        retype(w.txtCO2Max, QStringLiteral("12.5"));
        // The fault is applied after opening, so the first read is complete and only the save
        // meets it.
        c.fault(cpu);
        // The count is compared with its value before the save, so the check holds whatever
        // earlier stores it includes.
        const int stores = cpu.storeCount;
        w.Command3->click();
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
        EXPECT_EQ(
            prompts.shown[0].text,
            "These settings were not saved: the analyser did not answer, or it reads back another value:\n" +
                QString::fromUtf8(c.named));
        EXPECT_EQ(cpu.storeCount, stores + 1);
        EXPECT_EQ(w.txtCO2Max->text(), QString::fromLatin1(c.co2Shown))
            << "the window shows what the analyser holds";
        EXPECT_TRUE(w.isEnabled());
        // Both faults are undone here, or the next case would open its window with them still in
        // force.
        bus.script = nullptr;
        cpu.readOnly.clear();
    }
}

TEST_F(MainSettingsWindow, AValueThatDoesNotFitIsNamedAndNothingIsWritten) {
    fitCpu();
    frmMainSettings& w = open();
    // 7000 % is 70000 in tenths, more than the 65535 that two bytes can hold.
    retype(w.txtCO2Max, QStringLiteral("7000"));
    w.Command3->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
    EXPECT_TRUE(prompts.shown[0].text.endsWith(QStringLiteral("CO2max [%]")))
        << prompts.shown[0].text.toStdString();
    // The values are checked before the first write, so one that does not fit leaves the analyser
    // untouched.
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(w.txtCO2Max->text(), QStringLiteral("7000")) << "the edit stays for correcting";
    EXPECT_TRUE(w.isEnabled());

    // CO2max is put right first, so that the next refusal comes from the last of the 14 factor
    // boxes, which does not accept -1.
    retype(w.txtCO2Max, QStringLiteral("12"));
    retype(w.Text1[13], QStringLiteral("-1"));
    w.Command3->click();
    EXPECT_TRUE(prompts.shown.last().text.endsWith(QStringLiteral("(xxx)")));
}

TEST_F(MainSettingsWindow, AnIncompleteReadRefusesEverySave) {
    fitCpu();
    // Loses one answer, the read of cell 62, while the window opens. The link is restored right
    // afterwards, so the refusals below come from the window remembering the incomplete read, not
    // from a dead line.
    bus.script = sim::leaveUnanswered(17, 62);
    frmMainSettings& w = open();
    bus.script = nullptr;
    linkState().NoAnswer = false;
    retype(w.txtCO2Max, QStringLiteral("12"));
    w.Command3->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "Not every setting could be read from the analyser, so nothing was "
                                     "written. Close the window and open it again.");
    // Closing with Yes takes the same refusal, and the window stays open.
    prompts.replies = {Prompter::Reply::Yes};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompts.shown.last().text, "Not every setting could be read from the analyser, so nothing was "
                                         "written. Close the window and open it again.");
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(MainSettingsWindow, AnAddressThatAnotherAnalyserAnswersIsRefused) {
    fitCpu();
    sim::SimAnalyser& other = bus.placeOnBus(5);
    other.modules[0].type = 230;
    other.answersDeviceZero = false;
    frmMainSettings& w = open();
    showPage(modSettings::TabRs485);
    // List index 4 is address 5, where the second analyser sits. Setting the index does not emit
    // activated, so the test emits it as a user's choice would.
    w.cbAddr485->setCurrentIndex(4);
    emit w.cbAddr485->activated(4);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "Another analyser answers at this address. Choose another address.");
    EXPECT_EQ(prompts.shown[0].title, w.windowTitle());
    // The probe carries address 5 as 0x50 in its second byte. It goes out before any other frame.
    EXPECT_EQ(frames().first(), bytes({9, 0x50, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w.cbAddr485->currentIndex(), -1);
    EXPECT_FALSE(w.values().pair(Setting::Rs485AddressSetting).changed());
    EXPECT_FALSE(linkState().NoAnswer);

    // A free address is taken.
    prompts.shown.clear();
    w.cbAddr485->setCurrentIndex(6);
    emit w.cbAddr485->activated(6);
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(edited(Setting::Rs485AddressSetting), 7);
    EXPECT_TRUE(marked("cbAddr485"));
    // Silence is the good result when probing for a free address, so it must not leave the link
    // flagged as unanswered.
    EXPECT_FALSE(linkState().NoAnswer);
}

TEST_F(MainSettingsWindow, AnUnfinishedTimeKeepsTheLastCompleteOneForTheSave) {
    fitCpu();
    frmMainSettings& w = open();
    // The underscore is a digit not yet typed. The value stays at the last complete time, 00:02:30
    // or 150 seconds; 00:03:05 then gives 3 * 60 + 5 = 185.
    w.upAuxMeasureTime->setValueTime(QStringLiteral("12:3_:45"));
    EXPECT_EQ(edited(Setting::AuxMeasureTime), 150);
    w.upAuxMeasureTime->setValueTime(QStringLiteral("00:03:05"));
    EXPECT_EQ(edited(Setting::AuxMeasureTime), 185);
    EXPECT_TRUE(marked("Label36"));
    w.upAuxMeasureTime->setValueTime(QStringLiteral("0_:03:05"));
    w.Command3->click();
    // The box holds an unfinished time during the save, yet 00:03:05 is written, seconds first,
    // then minutes and hours.
    EXPECT_TRUE(writes().contains(bytes({19, 0, 126, 0, 0x05, 0x03, 0x00, 0})));
}

TEST_F(MainSettingsWindow, TheDisplayPickerOffersNoneAndMarksTheDisplay) {
    fitCpu();
    frmMainSettings& w = open();
    showPage(modSettings::TabDisplays);
    // The handler is set up before the click because the picker is modal and the click returns
    // only once it has closed.
    WhenModal<frmBlock>([](frmBlock& picker) {
        ASSERT_NE(picker.blockOption(NoBlock), nullptr) << "none is offered";
        EXPECT_TRUE(picker.blockOption(1)->isChecked()) << "the display's block is chosen";
        picker.blockOption(NoBlock)->setChecked(true);
        picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    w.CmdDispChange[1]->click();
    EXPECT_EQ(edited(Setting::DisplayBlocks, 1), NoBlock);
    EXPECT_EQ(w.lblDisplay[1]->text(), QStringLiteral("---"));
    EXPECT_TRUE(marked("lblDisplay_1"));
    EXPECT_TRUE(nodeRed(modSettings::TabDisplays));
}

TEST_F(MainSettingsWindow, TheActiveNodeIsRememberedAndAnImpossibleOneSelectsTheFirst) {
    fitCpu();
    // Must be in place before open(), which reads it. 40 lies beyond the end of this tree.
    modMain::SaveIniValue(QStringLiteral("MainSettings"), QStringLiteral("ActiveNode"), QStringLiteral("40"));
    frmMainSettings& w = open();
    EXPECT_EQ(w.treeSettings->currentItem(), w.node(modSettings::TabCombustion));
    w.treeSettings->setCurrentItem(w.node(modSettings::TabPump));
    EXPECT_EQ(w.tabSettings->currentWidget(), w.RamkaGlowna[modSettings::TabPump]);
    EXPECT_TRUE(w.close());
    // 10, 11, 12, 13, 14, 20, 21, 22: the eighth node.
    EXPECT_EQ(modMain::ReadIniValue(QStringLiteral("MainSettings"), QStringLiteral("ActiveNode"), {}),
              QStringLiteral("8"));
    open();
    EXPECT_EQ(window->treeSettings->currentItem(), window->node(modSettings::TabPump));
}

TEST_F(MainSettingsWindow, TheMiniAnalysersWorkModeThreeShowsTheCycleDuration) {
    fitMainUnit(27, {8, 8, 0});
    frmMainSettings& w = open();
    // isHidden tells whether the control itself was hidden. isVisible would also be false whenever
    // another page is on top.
    EXPECT_FALSE(w.Frame7->isHidden());
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.Combo1->currentIndex(), 1);
    w.Combo1->setCurrentIndex(2);
    EXPECT_FALSE(w.Command6->isHidden());
    EXPECT_TRUE(marked("Frame7"));
    w.Combo1->setCurrentIndex(3);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(w.Command6->isHidden());
    // The duration arrives through the running timer, not from the selection itself, so the test
    // waits until the text appears.
    ASSERT_TRUE(modMain::WaitUntil([&w] { return !w.Text4->text().isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(w.Text4->text(), QStringLiteral("01:02:05"));
    EXPECT_TRUE(of(frames(), {17}).contains(bytes({17, 0, 12, 0, 6, 0, 0, 0})));
    w.Combo1->setCurrentIndex(0);
    EXPECT_FALSE(w.Timer1->isActive());
    // The cut-offs are the smart-zeroing buffer here: shown, not edited.
    EXPECT_TRUE(w.txtAuxCutOff[0]->isReadOnly());
}

TEST_F(MainSettingsWindow, TheSensorConditionIsWrittenAtOnceAndCheckedBack) {
    fitMainUnit(28, {8, 8, 0});
    frmMainSettings& w = open();
    showPage(modSettings::TabSensor);
    ASSERT_TRUE(w.Check3->isChecked());
    w.Check3->click();
    // One write and no others, without the save button: clearing the box puts 1 into cell 13.
    EXPECT_EQ(writes(), (QList<QByteArray>{bytes({16, 0, 13, 0, 1, 0, 0, 0})}));
    EXPECT_TRUE(prompts.shown.isEmpty());
    // A cell that does not take the value: the message, and the box keeps the user's state.
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.at(0) == 16 && f.at(2) == 13)
            return f;
        return std::nullopt;
    };
    w.Check3->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Error, don't save."));
    EXPECT_TRUE(w.Check3->isChecked());

    // Type 29 shows the box but has no cell for it.
    window.reset();
    fitMainUnit(29, {8, 8, 0});
    open();
    EXPECT_FALSE(window->Check3->isEnabled());
}

// The factor page's headings, in English, over the controls they name.
TEST_F(MainSettingsWindow, TheFactorHeadingsStandOverTheirColumns) {
    const ProgramFont programFont;
    // Font and texts are set before the window is built, so that it is laid out with the captions
    // under test.
    LoadEnglishTexts();
    fitCpu();
    frmMainSettings& w = open();
    // The page has to be the current one and its events processed, or its controls would not have
    // their final geometry.
    w.tabSettings->setCurrentWidget(w.Frame2->parentWidget());
    QApplication::processEvents();
    // Both rectangles are mapped to the window, since the two widgets may have different parents.
    // A heading is over a control when they overlap horizontally and its bottom edge is not below
    // the control's top.
    const auto under = [&w](const QWidget* heading, const QWidget* control) {
        const QRect h(heading->mapTo(&w, QPoint()), heading->size());
        const QRect c(control->mapTo(&w, QPoint()), control->size());
        return h.left() < c.right() && c.left() < h.right() && h.bottom() <= c.top();
    };
    struct Row {
        const QLabel* heading;
        const char* text;
        int firstRow;
        bool gasNames; // over the gas names, else over the factor boxes
    };
    // Each column holds seven gases: the first covers rows 0 to 6, the second starts at 7 * 1 and
    // covers 7 to 13.
    for (int column = 0; column < 2; ++column) {
        const std::size_t c = std::size_t(column);
        const Row rows[] = {{w.Label2[c], "Gas", 7 * column, true},
                            {w.Label3[c], "Factor", 7 * column, false},
                            {w.Label26[c], "mg/m3 per ppm", 7 * column, false}};
        for (const Row& row : rows) {
            SCOPED_TRACE(row.text);
            EXPECT_EQ(row.heading->text(), QString::fromLatin1(row.text));
            for (int i = row.firstRow; i < row.firstRow + 7; ++i) {
                const std::size_t n = std::size_t(i);
                // The cast gives both branches of the conditional one type, as a label and a text
                // box pointer have none in common.
                EXPECT_TRUE(
                    under(row.heading, row.gasNames ? static_cast<QWidget*>(w.Label4[n]) : w.Text1[n]))
                    << i;
                // The opposite check is needed as well: a heading wide enough to span names and
                // boxes would pass the first one.
                EXPECT_FALSE(
                    under(row.heading, row.gasNames ? static_cast<QWidget*>(w.Text1[n]) : w.Label4[n]))
                    << i;
            }
        }
    }
}

} // namespace
