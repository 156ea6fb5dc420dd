// Esc in every module and calibration window, opened by the program's own openers on the simulated
// analyser: while the reading runs, and once it is stopped with something typed into the window.
#include "link/DetectionFixture.h"

#include "SimAnalogueInputs.h"
#include "SimCpuGen2.h"
#include "SimCpuGen3.h"
#include "SimIrModule.h"
#include "SimNewerIrModule.h"
#include "SimSlotModules.h"
#include "app/ModuleDispatch.h"
#include "common/EnglishTexts.h"
#include "core/Waits.h"
#include "link/WindowSession.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleForm.h"
#include "modules/base/ModuleState.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>

namespace {

// Sets up simulated modules and enters them in the module table by hand, since no detection runs
// in these tests. The placing methods are public because the lambdas in the test's table call them
// through a reference to this class.
class ModuleWindowEscape : public DetectionFixture {
public:
    // The analyser a window opens on: a generation III main unit with the module in its slot,
    // or a main unit of its own kind.
    void cpu(std::uint8_t type = 230) {
        // Starts from a blank module, because the table rows run in one fixture and would
        // otherwise inherit cells left by the row before.
        bus.module(0) = SimModule{};
        sim::loadCpuGen3(bus.module(0), type);
        place(0, type);
    }
    void cpuGen2() {
        bus.module(0) = SimModule{};
        sim::loadCpuGen2(bus.module(0));
        place(0, 245);
    }
    // The main unit is placed first, then the slot. The table entry takes its type from the loaded
    // module, so the simulated module and the table cannot disagree.
    void slotModule(int slot, void (*load)(SimModule&)) {
        cpu();
        bus.module(slot) = SimModule{};
        load(bus.module(slot));
        place(slot, bus.module(slot).type);
    }
    // Like slotModule, but the module is installed by its own class and entered in the table with
    // version 5 instead of 0.
    void irModule(int slot) {
        cpu();
        bus.module(slot) = SimModule{};
        sim::SimIrModule::install(bus.module(slot));
        place(slot, bus.module(slot).type, 5);
    }
    void newerIrModule(int slot) {
        cpu();
        bus.module(slot) = SimModule{};
        sim::SimNewerIrModule::install(bus.module(slot));
        place(slot, bus.module(slot).type, 5);
    }
    // The sensor takes position 0 in place of a main unit, so cpu() is not called here.
    void standAloneSensor(std::uint8_t type) {
        bus.module(0) = SimModule{};
        sim::SimIrModule::install(bus.module(0), sim::IrFirmware::Newer, sim::IrModuleKind::StandAlone, type);
        place(0, type, 5);
    }

protected:
    // Moves the working directory to a temporary folder, so files opened by relative name land
    // there. The previous folder is stored before the assertion: TearDown runs even when SetUp
    // fails, and it needs that path.
    void SetUp() override {
        DetectionFixture::SetUp();
        LoadEnglishTexts();
        resetModuleState();
        coreState().ServiceMode = true;
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(folder.isValid());
        QDir::setCurrent(folder.path());
        appState().DataFolder = folder.path();
    }
    // Leaves the temporary folder before the QTemporaryDir member is destroyed and removes it. The
    // runner is dropped as well, because it holds references to locals of the finished test.
    void TearDown() override {
        QDir::setCurrent(previousFolder);
        modulewindow::dialogRunner() = nullptr;
        resetModuleState();
        DetectionFixture::TearDown();
    }

private:
    // Clearing NoAnswer goes with the entry, so the link state describes an analyser that is
    // present and answering.
    void place(int slot, std::uint8_t type, std::uint8_t version = 0) {
        linkState().ModuleTable[0][slot] = {type, version, 0};
        linkState().NoAnswer = false;
    }

    QTemporaryDir folder;
    QString previousFolder;
};

// sendEvent delivers at once and does not take ownership, so the event can live on the stack and
// its effects can be checked on return. A key event the target ignores goes on to its parent
// widgets, which is how Esc typed in a box reaches the window.
void pressEsc(QWidget* target) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &esc);
}

// Esc is pressed twice in each window: once while it reads, and once after the reading has been
// stopped. The first press may stop the reading but must leave the window open; the second closes
// it only where the row says so. For frmOrvixCPU_3 (true, true) the first press ends the reading
// and the second closes the window. For frmAnaInUser (false, false) neither press has an effect,
// and the test itself stops the reading and closes the window.
TEST_F(ModuleWindowEscape, EscStopsTheReadingAndClosesAStoppedWindowOnlyWhereItsCloseButtonAnswersEsc) {
    enum class Opener { Service, Calibration };
    const struct Case {
        const char* window;
        std::function<void(ModuleWindowEscape&)> placeModule;
        Opener opener;
        std::uint8_t slot;
        const char* typedBox;
        bool escStopsReading;
        bool escClosesStoppedWindow;
    } cases[] = {
        {"frmOrvixCPU_3", [](auto& f) { f.cpu(); }, Opener::Service, 0, "RefSig_4", true, true},
        {"frmOrvixCPU", [](auto& f) { f.cpuGen2(); }, Opener::Service, 0, "RefSig_1", true, false},
        {"frm1PointCalibration_CPU", [](auto& f) { f.cpu(); }, Opener::Calibration, 0, "RefSig_2", false,
         false},
        {"frmDodeRiri", [](auto& f) { f.slotModule(2, sim::loadElchModule); }, Opener::Service, 2, "RefSig_0",
         true, false},
        {"frmZuveVodav", [](auto& f) { f.slotModule(2, sim::loadMultiSensorModule); }, Opener::Service, 2,
         "RefSig_5", true, false},
        {"frmRuveRaza", [](auto& f) { f.slotModule(2, sim::loadTemperatureModule); }, Opener::Service, 2,
         "RefSig_1", true, false},
        {"frm1PointCalibration", [](auto& f) { f.slotModule(2, sim::loadElchModule); }, Opener::Calibration,
         2, "RefSig_0", false, false},
        // The point grid typed for a calibration stays with the stopped window.
        {"frmRizuZA2ch", [](auto& f) { f.irModule(1); }, Opener::Service, 1, "txtStezenie_2", true, false},
        {"frm2PointCalibration", [](auto& f) { f.irModule(2); }, Opener::Calibration, 2, "Text3", true, true},
        {"frmMiniOrvixRizuZA", [](auto& f) { f.standAloneSensor(25); }, Opener::Service, 0, "txtPote_0", true,
         false},
        {"frm2PointCalibration_miniOrvix", [](auto& f) { f.standAloneSensor(27); }, Opener::Calibration, 0,
         "Text3", true, true},
        {"frmRizuZA2ch_lumen", [](auto& f) { f.newerIrModule(1); }, Opener::Service, 1, "txtStezenie_2", true,
         true},
        {"frmAnaInUser", [](auto& f) { f.slotModule(2, sim::loadAnalogueInputModule); }, Opener::Service, 2,
         "txtURef_0", false, false},
    };
    for (const Case& c : cases) {
        c.placeModule(*this);
        QString opened;
        bool readingAtFirst = false, readingAfterEsc = false, openAfterEsc = false, openWhenStopped = false;
        QString typedWhenStopped;
        // The opener calls this in place of running the dialog modally, so the whole exchange with
        // the window happens before the opener returns. Results go to the locals above, because
        // the window may be gone by the time they are checked.
        modulewindow::dialogRunner() = [&](QDialog& dialog) {
            opened = dialog.objectName();
            dialog.show();
            // A guarded pointer, since Esc can close the window while this lambda still runs.
            const QPointer<ModuleForm> window(qobject_cast<ModuleForm*>(&dialog));
            auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(c.typedBox));
            // Leaving here keeps readingAtFirst false, so a window of another class or a missing
            // box fails the check below instead of crashing.
            if (!window || !box)
                return int(QDialog::Rejected);
            readingAtFirst = window->reading();
            box->setText(QStringLiteral("1234"));
            box->setFocus();
            // Esc where the user types: the box passes it on to its window.
            pressEsc(box);
            readingAfterEsc = window->reading();
            openAfterEsc = window->isVisible();
            // Needed for the rows where Esc leaves the reading on; the second press must meet a
            // stopped window in every row.
            window->setReading(false);
            pressEsc(box);
            // This is checked before box is used again, because box belongs to the window and goes
            // with it. Returning here leaves openWhenStopped false, which records that Esc closed
            // it.
            if (!window || !window->isVisible())
                return int(QDialog::Rejected);
            openWhenStopped = true;
            typedWhenStopped = box->text();
            // The window outlived both presses, so it is closed here to end its session before the
            // next row.
            window->close();
            return int(QDialog::Rejected);
        };
        if (c.opener == Opener::Service)
            modMain::OpenSlotServiceForm(c.slot);
        else
            modMain::OpenCalibrationForm(c.slot);
        // Stops the test on a wrong window, since the flags below would then describe something
        // else. The name stays empty if the runner was never called.
        ASSERT_EQ(opened, c.window);
        EXPECT_TRUE(readingAtFirst) << c.window;
        EXPECT_EQ(readingAfterEsc, !c.escStopsReading) << c.window;
        EXPECT_TRUE(openAfterEsc) << c.window << ": Esc while reading never closes";
        EXPECT_EQ(openWhenStopped, !c.escClosesStoppedWindow) << c.window;
        // A window closed by Esc recorded no text, so there is nothing to compare.
        if (openWhenStopped) {
            EXPECT_EQ(typedWhenStopped, "1234") << c.window;
        }
        // However the window closed, its session ended.
        EXPECT_TRUE(modMain::WaitUntil([] { return linkState().Slot == 0; }, std::chrono::seconds(30)));
        EXPECT_FALSE(moduleState().CyclicReading) << c.window;
        // Deletes closed windows now instead of waiting for the event loop; until then a closed
        // window can still exist and be found by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(modMain::IsFormLoaded(QString::fromLatin1(c.window))) << c.window;
    }
}

} // namespace
