/*
 * Opens the block picker on a catalogue held in global state and checks where its radio buttons
 * sit, how they are labelled and enabled, and how a choice comes back. Each test arranges the
 * block table, SelectedBlock or a hook first and calls open() after that, then finds the widgets
 * by object name; the button of block N is test_N. The choice returns through SelectedBlock once
 * btnOK is clicked.
 */
#include "blocks/BlockState.h"
#include "blocks/frmBlock.h"
#include "common/EnglishTexts.h"
#include "core/AppState.h"
#include "core/Encodings.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/WindowSession.h"

#include <QApplication>
#include <QPointer>

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The picker laid out from a catalogue filled by hand, as a rebuild would leave it.
class BlockPicker : public ::testing::Test {
protected:
    void SetUp() override {
        resetBlockState();
        resetLinkState();
        resetDeviceStatus();
        resetAppState();
        BlockCatalogueTable& t = blockState().BlockTable;
        // Every block gets a name and plain unit first, and the entries below replace some of
        // them. Entry 255, the "none" choice, lies outside this loop and stays inactive until a
        // test switches it on.
        for (int b = 0; b < BlockCount; ++b) {
            t[b].ShortName = QStringLiteral("B%1").arg(b);
            t[b].Unit = 0;
            t[b].Decimals = 0;
        }
        // The group number picks the frame: 1 is frmSkladowe, 2 frmTox, 4 frmTemperatury, 6
        // frmToxMG and 9 frmToxU, while 0 gives a button that is not shown.
        t[0] = entry("O2", 1, true, 1, 2);
        t[3] = entry("CO", 2, true, 0, 0);
        // Set after the assignment, because entry() builds a whole new BlockInfo and would wipe
        // it.
        t[3].Auxiliary = true;
        t[3].LongName = QStringLiteral("Carbon monoxide");
        t[4] = entry("NO", 2, false, 0, 0);
        t[2] = entry("CH4", 2, false, 0, 0);
        t[17] = entry("Tamb", 4, true, 2, 1);
        t[28] = entry("COmg", 6, true, 4, 0);
        t[40] = entry("U_1", 9, true, 40, 0); // unit code outside the table
        t[63] = entry("PressMedium", 0, true, 6, 0);
    }

    // The tens hook is global too: a lambda left in it would decide the resolutions in later
    // tests.
    void TearDown() override {
        resetBlockState();
        resetLinkState();
        resetDeviceStatus();
        resetAppState();
        modMain::TensRuleProvider() = nullptr;
    }

    static BlockInfo entry(const char* name, int group, bool active, int unit, int decimals) {
        BlockInfo info;
        info.ShortName = QString::fromLatin1(name);
        info.Group = group;
        info.Active = active;
        info.Unit = unit;
        info.Decimals = decimals;
        return info;
    }

    // Uses show() rather than exec(), which would block in its own event loop before the test
    // could click anything. The dialog must be shown for the isVisible() checks to mean something,
    // and it goes with the returned pointer.
    std::unique_ptr<frmBlock> open() {
        auto picker = std::make_unique<frmBlock>();
        picker->show();
        return picker;
    }

    static QGroupBox* frame(frmBlock& p, const char* name) { return p.findChild<QGroupBox*>(name); }
    // Null when the picker made no button for the block, as with 255 while "none" is not offered.
    static QRadioButton* option(frmBlock& p, int block) {
        return p.findChild<QRadioButton*>(QStringLiteral("test_%1").arg(block));
    }
    static void click(frmBlock& p, const char* button) { p.findChild<QPushButton*>(button)->click(); }
};

TEST_F(BlockPicker, BlocksSitInTheFramesOfTheirGroupsWithUnitAndResolution) {
    auto picker = open();
    struct Case {
        int block;
        const char* frame;
        const char* caption;
    } cases[] = {
        {0, "frmSkladowe", "O2 [0.01%]"},
        {3, "frmTox", "CO [1ppm]"},
        {17, "frmTemperatury", "Tamb [0.1°C]"},
        {28, "frmToxMG", "COmg [1mg/m3]"},
        {40, "frmToxU", "U_1 [??]"},
        {4, "frmTox", "NO [1ppm]"},
    };
    for (const Case& c : cases) {
        QRadioButton* o = option(*picker, c.block);
        ASSERT_NE(o, nullptr) << c.block;
        EXPECT_TRUE(frame(*picker, c.frame)->isAncestorOf(o)) << c.block;
        EXPECT_EQ(o->text(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(o->isVisible()) << c.block;
    }
    EXPECT_EQ(option(*picker, 3)->toolTip(), "Carbon monoxide");
    // Inactive blocks are greyed where they usually sit; group 0 gets a hidden button.
    EXPECT_FALSE(option(*picker, 4)->isEnabled());
    EXPECT_TRUE(option(*picker, 3)->isEnabled());
    EXPECT_FALSE(option(*picker, 63)->isVisible());
    // Auxiliary gases in dark green, the rest in the usual colour.
    EXPECT_EQ(option(*picker, 3)->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_NE(option(*picker, 0)->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // "None" is not offered and the help button never shows.
    EXPECT_FALSE(frame(*picker, "frmOFF")->isVisible());
    EXPECT_EQ(option(*picker, 255), nullptr);
    EXPECT_FALSE(picker->findChild<QPushButton*>("btnHelp")->isVisible());
}

TEST_F(BlockPicker, TheTensCodeShowsItsResolution) {
    // 255 is no count of decimals but the tens code: with the rule in force one step is 10,
    // without it 1.
    blockState().BlockTable[3].Decimals = 255;
    modMain::TensRuleProvider() = [] { return true; };
    auto picker = open();
    EXPECT_EQ(option(*picker, 3)->text(), "CO [10ppm]");
}

TEST_F(BlockPicker, OkHandsTheChoiceBackAndCancelOrCloseLeaveIt) {
    blockState().SelectedBlock = 17;
    {
        auto picker = open();
        EXPECT_TRUE(option(*picker, 17)->isChecked());
        option(*picker, 28)->click();
        // Qt makes radio buttons exclusive only among siblings, and these two have different
        // frames as parents, so the picker itself must clear the old choice.
        EXPECT_FALSE(option(*picker, 17)->isChecked()); // one choice across all frames
        click(*picker, "btnOK");
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        EXPECT_EQ(blockState().SelectedBlock, 28);
    }
    {
        auto picker = open();
        option(*picker, 0)->click();
        click(*picker, "btnCancel");
        EXPECT_EQ(picker->result(), QDialog::Rejected);
        // Still the 28 accepted in the block above; the state is not reset between these blocks.
        EXPECT_EQ(blockState().SelectedBlock, 28);
    }
    {
        auto picker = open();
        option(*picker, 0)->click();
        picker->close();
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(blockState().SelectedBlock, 28);
    }
}

TEST_F(BlockPicker, NoneWhenOfferedAndNoChoiceWhenNot) {
    // 255 has no button yet, so nothing is checked, and OK must hand 255 back rather than some
    // block.
    blockState().SelectedBlock = 255;
    {
        auto picker = open();
        for (int b = 0; b < BlockCount; ++b)
            EXPECT_FALSE(option(*picker, b)->isChecked()) << b;
        click(*picker, "btnOK");
        EXPECT_EQ(blockState().SelectedBlock, 255);
    }
    blockState().BlockTable[255].Active = true;
    blockState().BlockTable[255].ShortName = QStringLiteral("---");
    blockState().SelectedBlock = 3;
    auto picker = open();
    QRadioButton* none = option(*picker, 255);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(frame(*picker, "frmOFF")->isVisible());
    EXPECT_TRUE(frame(*picker, "frmOFF")->isAncestorOf(none));
    none->click();
    click(*picker, "btnOK");
    EXPECT_EQ(blockState().SelectedBlock, 255);
}

TEST_F(BlockPicker, APreselectedInactiveBlockShowsChosen) {
    // Block 4 is inactive in SetUp. The current setting must still be seen, though it cannot be
    // picked anew.
    blockState().SelectedBlock = 4;
    auto picker = open();
    EXPECT_TRUE(option(*picker, 4)->isChecked());
    EXPECT_FALSE(option(*picker, 4)->isEnabled());
}

TEST_F(BlockPicker, Ch4AmongTheComponentsMovesTheToxicGasesOneRowDown) {
    // Rows are measured inside their frame, so values from two separate dialogs can be compared.
    const auto rowIn = [](frmBlock& p, int block, const char* frameName) {
        return option(p, block)->mapTo(frame(p, frameName), QPoint(0, 0)).y();
    };
    auto toxic = open();
    const int top = rowIn(*toxic, 2, "frmTox");
    const int coAmongToxic = rowIn(*toxic, 3, "frmTox");
    EXPECT_GT(coAmongToxic, top);

    // Moves CH4 from the toxic gases to the components, which takes effect in the picker opened
    // next.
    blockState().BlockTable[2].Group = 1;
    auto component = open();
    EXPECT_TRUE(frame(*component, "frmSkladowe")->isAncestorOf(option(*component, 2)));
    // The first toxic row stays empty: CO keeps its row.
    EXPECT_EQ(rowIn(*component, 3, "frmTox"), coAmongToxic);
}

TEST_F(BlockPicker, VoltageAndCurrentFrameOnlyAfterAnAnalogueInputModule) {
    // The picker is a temporary that lives to the end of the statement; a frame pointer kept
    // longer would dangle.
    EXPECT_FALSE(frame(*open(), "frmToxU")->isEnabled());
    deviceStatus().RoroRuSeen = true;
    EXPECT_TRUE(frame(*open(), "frmToxU")->isEnabled());
}

TEST_F(BlockPicker, CaptionsAreTheShippedEnglishTexts) {
    // SetUp loads no texts, so they are loaded here before the picker opens.
    LoadEnglishTexts();
    auto picker = open();
    EXPECT_EQ(picker->windowTitle(), "Measurement blocks");
    EXPECT_EQ(picker->findChild<QLabel*>(QStringLiteral("Label1"))->text(), "Choose a measurement block");
    const std::pair<const char*, const char*> titles[] = {
        {"frmSkladowe", "Components"},
        {"frmTox", "Toxic gases"},
        {"frmOFF", "None"},
        {"frmSpalanie", "Combustion"},
        {"frmTemperatury", "Temperatures"},
        {"frmCisnienie", "Pressure, flow"},
        {"frmToxMG", "Toxic in mg"},
        {"frmToxU", "U or I"},
        {"frmToxREL", "Toxic relative"},
    };
    for (const auto& [name, title] : titles)
        EXPECT_EQ(frame(*picker, name)->title(), title) << name;
}

TEST_F(BlockPicker, HelpOpensThePickersHelpPage) {
    auto picker = open();
    // The help button is hidden, but click() still works on a hidden button as long as it is
    // enabled.
    click(*picker, "btnHelp");
    QPointer<QWidget> help;
    // The help page is a window of its own, so it is looked for among the top-level widgets, not
    // under the picker.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmHelp")
            help = w;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(modMain::IsFormLoaded(QStringLiteral("frmHelp")));
    // Deleting the window must also end its entry as a loaded form, and keeps it from staying open
    // into later tests.
    delete help.data();
    EXPECT_FALSE(modMain::IsFormLoaded(QStringLiteral("frmHelp")));
}

} // namespace
