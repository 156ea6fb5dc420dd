// The memory editor and the certificate window as the main window's menus open them on the demo
// analyser.
#include "link/LinkFixture.h"

#include "SimMemories.h"

#include "app/MDIGlowne.h"
#include "common/EnglishTexts.h"
#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "data/memory/FlashImageState.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Runs the memory windows through the menus of a main window that has already found the demo
// analyser in service mode. The state of the last memory read is shared by the whole program, so
// it is reset before and after each test.
class MemoryWindowsMenu : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        resetAppState();
        LoadEnglishTexts();
        resetFlashImageState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        coreState().WaitTickMs = 1;
        bus.loadDemoAnalyser();
        // The multi-sensor module whose sensors the certificate cells name, in place of the CO IR one.
        sim::loadErasedMultiSensorModule(bus.module(3));
        window = std::make_unique<MDIGlowne>();
        modMain::NawiazKontakt();
        ASSERT_FALSE(linkState().NoAnswer);
        coreState().ServiceMode = true;
        window->UpdateMenus(true);
        // Drops the messages of the detection, so that the tests can count the ones their own
        // windows show.
        prompts.shown.clear();
    }
    void TearDown() override {
        // A test that stops early may leave its runner behind, so it is removed before the window
        // and the states are taken down.
        modulewindow::dialogRunner() = nullptr;
        window.reset();
        resetDetectionHooks();
        resetFlashImageState();
        resetAppState();
        LinkFixture::TearDown();
    }
    QAction* item(const char* name) const { return window->action(QString::fromLatin1(name)); }

    // Triggers the item; look runs on the window it opens, which is closed after it.
    QString openAndClose(const char* name, const std::function<void(QDialog&)>& look) {
        QString opened;
        // The runner takes the place of modal execution and calls look between showing and
        // closing. When the item opens nothing it never runs, and the returned name stays empty.
        modulewindow::dialogRunner() = [&](QDialog& shown) {
            opened = shown.objectName();
            shown.show();
            look(shown);
            shown.close();
            return int(QDialog::Rejected);
        };
        item(name)->trigger();
        // The lambda refers to locals of this call and must not outlive it.
        modulewindow::dialogRunner() = nullptr;
        return opened;
    }

    QTemporaryDir dataFolder;
    std::unique_ptr<MDIGlowne> window;
};

TEST_F(MemoryWindowsMenu, EachFlashMemoryItemOpensTheEditorOfItsModule) {
    const char* const items[] = {"mnuFlashEE0", "mnuFlashEE1", "mnuFlashEE2", "mnuFlashEE3"};
    const char* const serials[] = {"12345678", "19000123", "33004512", "23000789"};
    for (int slot = 0; slot < 4; ++slot) {
        // Starts at -1 because 0 is a valid slot: a look that never ran cannot pass for the main
        // unit.
        int slotSeen = -1;
        const QString opened = openAndClose(items[slot], [&](QDialog&) { slotSeen = linkState().Slot; });
        EXPECT_EQ(opened, "frmFlashEE") << slot;
        // The slot is selected only while the window is open, so it is noted inside look. After
        // closing, the link is back at 0.
        EXPECT_EQ(slotSeen, slot);
        // The serial text is read after closing, since it stays in the module state beyond the
        // session.
        EXPECT_EQ(moduleState().DeviceSerialText, serials[slot]);
        EXPECT_EQ(linkState().Slot, 0) << "the session ended";
    }
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(MemoryWindowsMenu, TheEditorOfAnotherSlotShowsNothingOfTheLastRead) {
    openAndClose("mnuFlashEE1", [](QDialog& editor) {
        editor.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    // The image read from slot 1 must be whole, or the empty editor of slot 2 below would prove
    // nothing.
    ASSERT_TRUE(flashImageState().FlashImageComplete);
    struct Seen {
        bool grid = false;
        bool saveToFile = false;
        bool writeOneCell = false;
    };
    // Makes a look that fills the given Seen. It keeps only a reference, so the Seen must live
    // until openAndClose has returned.
    const auto look = [](Seen& seen) {
        return [&seen](QDialog& editor) {
            seen.grid = editor.findChild<QTableView*>(QStringLiteral("MSFlexGrid1"))->isVisibleTo(&editor);
            seen.saveToFile = editor.findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled();
            seen.writeOneCell = editor.findChild<QPushButton*>(QStringLiteral("btnSaveEE"))->isEnabled();
        };
    };
    Seen inSlot2, inSlot1;
    openAndClose("mnuFlashEE2", look(inSlot2));
    // A complete image is in memory, but it belongs to slot 1. Showing it here would allow data of
    // one module to be saved or written as that of another.
    EXPECT_FALSE(inSlot2.grid);
    EXPECT_FALSE(inSlot2.saveToFile);
    EXPECT_FALSE(inSlot2.writeOneCell);
    openAndClose("mnuFlashEE1", look(inSlot1));
    // Back in slot 1 the image is offered again without a new read, so opening the editor of slot
    // 2 did not discard it.
    EXPECT_TRUE(inSlot1.grid);
    EXPECT_TRUE(inSlot1.saveToFile);
    EXPECT_TRUE(inSlot1.writeOneCell);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(MemoryWindowsMenu, TheCertificateOpensInFactoryModeAndEndsIt) {
    coreState().FactoryMode = true;
    QStringList serials;
    const QString opened = openAndClose("mnuCertifiacate", [&](QDialog& certificate) {
        for (int slot = 0; slot < 4; ++slot)
            serials << certificate.findChild<QLabel*>(QStringLiteral("lblSerialNo_%1").arg(slot))->text();
    });
    EXPECT_EQ(opened, "frmCertificate");
    // The order is slot 0 to 3, with the same numbers that the memory editor finds in each module.
    EXPECT_EQ(serials, (QStringList{"12345678", "19000123", "33004512", "23000789"}));
    // Closing the certificate has to take factory mode away again, although the test switched it
    // on itself.
    EXPECT_FALSE(coreState().FactoryMode);
    // The demo's electrochemical module has no certificate data and says so.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "Elch");
}

TEST_F(MemoryWindowsMenu, OnTheDemoAnalyserEveryModuleReadsWholeAndTheBackupWritesFourFiles) {
    const char* const items[] = {"mnuFlashEE0", "mnuFlashEE1", "mnuFlashEE2", "mnuFlashEE3"};
    for (int slot = 0; slot < 4; ++slot) {
        openAndClose(items[slot], [&](QDialog& editor) {
            editor.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        // Checked after each module, because there is one shared image state and the next read
        // replaces it.
        EXPECT_TRUE(flashImageState().FlashImageComplete) << slot;
    }
    EXPECT_TRUE(prompts.shown.isEmpty());

    coreState().FactoryMode = true;
    QTemporaryDir backups;
    // The backup goes to the folder stored under this entry. A temporary one keeps the files apart
    // from others and makes the count below exact.
    modMain::SaveIniValue(QStringLiteral("Certificate"), QStringLiteral("DirInit"), backups.path());
    openAndClose("mnuCertifiacate", [&](QDialog& certificate) {
        // Opening the certificate shows a message of its own. It is dropped here, so that the
        // first message afterwards is the one from saving.
        prompts.shown.clear();
        certificate.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    });
    const QStringList files = QDir(backups.path()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 4) << files.join(u' ').toStdString();
    // Each file must hold a whole memory of 4096 bytes. The count alone would accept empty or
    // cut-off files.
    for (const QString& file : files)
        EXPECT_EQ(QFileInfo(QDir(backups.path()).filePath(file)).size(), 4096) << file.toStdString();
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.first().text,
              "Zapis plikow FlashEE dla urzadzenia zostal zakonczony powodzeniem!");
}

} // namespace
