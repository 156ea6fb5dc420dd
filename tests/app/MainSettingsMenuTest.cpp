// "Main settings" of the main window and of its toolbar, on the demo analyser a person tries.
#include "app/DemoAnalyserFixture.h"

#include "app/MDIGlowne.h"
#include "blocks/BlockState.h"
#include "common/WhenModal.h"
#include "core/AppState.h"
#include "core/LanguageFile.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"
#include "settings/frmMainSettings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Each look runs inside the editor's modal loop, so the expectations in it are checked before
// openAndLook returns.
class MainSettingsMenu : public DemoAnalyserFixture {
protected:
    // Triggers `item` and looks at the editor while it is up; then closes it.
    void openAndLook(QAction* item, const std::function<void(frmMainSettings&)>& look) {
        // Set only by the callback. Without the check after the trigger, an item that opens
        // nothing would pass, because the expectations in look would simply never run.
        bool seen = false;
        WhenModal<frmMainSettings>([&](frmMainSettings& editor) {
            seen = true;
            look(editor);
            // The editor is modal, so it has to be closed from in here for trigger() to come back.
            editor.CancelButton->click();
        });
        item->trigger();
        EXPECT_TRUE(seen);
    }
};

TEST_F(MainSettingsMenu, OpensTheEditorOnTheDemoAnalyserAndEndsItsSessionOnClosing) {
    openAndLook(window->action(QStringLiteral("mnuMainSettings")), [](frmMainSettings& editor) {
        EXPECT_EQ(editor.txtFuelName->text(), QStringLiteral("Natural gas"));
        EXPECT_GT(editor.treeSettings->topLevelItemCount(), 1);
        EXPECT_TRUE(editor.values().ReadComplete);
        EXPECT_NE(editor.node(modSettings::TabWorkMode), nullptr) << "firmware 14.3.9: the blow-back page";
    });
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(window->findChildren<frmMainSettings*>().isEmpty()) << "the closed editor is gone";

    // The toolbar's button opens the same window.
    QAction* tool = window->findChild<QAction*>(QStringLiteral("tool_settings"));
    ASSERT_NE(tool, nullptr);
    openAndLook(tool, [](frmMainSettings& editor) { EXPECT_EQ(editor.objectName(), "frmMainSettings"); });
}

TEST_F(MainSettingsMenu, SavesOnTheDemoAnalyser) {
    openAndLook(window->action(QStringLiteral("mnuMainSettings")), [this](frmMainSettings& editor) {
        editor.txtCO2Max->setText(QStringLiteral("12.5"));
        editor.Command3->click();
        // A failed ASSERT leaves only this lambda. openAndLook still clicks Cancel afterwards, so
        // the editor does not stay up.
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].text, "The settings have been saved.");
    });
    // The percentage is stored in tenths in the cell's first byte: 12.5 becomes 125. The store
    // count of 1 shows that saving committed the module once and that Cancel added no second
    // store.
    EXPECT_EQ(bus.module(0).cell(25)[0], 125);
    EXPECT_EQ(bus.module(0).storeCount, 1);
}

TEST_F(MainSettingsMenu, DoesNothingWhileTheAnalyserDoesNotAnswer) {
    linkState().NoAnswer = true;
    // Forgets the frames sent so far, so that the empty list below speaks of this click alone.
    bus.clearReceived();
    window->action(QStringLiteral("mnuMainSettings"))->trigger();
    EXPECT_TRUE(window->findChildren<frmMainSettings*>().isEmpty());
    EXPECT_TRUE(frames().isEmpty());
}

} // namespace
