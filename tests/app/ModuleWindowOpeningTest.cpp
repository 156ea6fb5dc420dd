// The module opener shows the generation III CPU window and the two-channel IR window for their
// type codes, modal unless the frame log is open, and the window hands the program back to the
// main unit when it closes; the calibration item of a slot IR module opens the two-point window.
#include "link/DetectionFixture.h"

#include "SimAnalogueInputs.h"
#include "SimCpuGen2.h"
#include "SimCpuGen3.h"
#include "SimIrModule.h"
#include "SimSlotModules.h"
#include "app/ModuleDispatch.h"
#include "common/EnglishTexts.h"
#include "core/Waits.h"
#include "link/WindowSession.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleForm.h"
#include "modules/base/ModuleState.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>

namespace {

// Runs the program's openers against simulated modules, with the modal dialog run replaced by a
// lambda that inspects and closes the window. The tests fill the module table themselves instead
// of detecting the analyser, so bus.module and ModuleTable must be given the same type.
class ModuleWindowOpening : public DetectionFixture {
protected:
    void SetUp() override {
        DetectionFixture::SetUp();
        LoadEnglishTexts();
        resetModuleState();
        coreState().ServiceMode = true;
    }
    // The runner refers to locals of the test that set it, so it must not outlive that test.
    void TearDown() override {
        modulewindow::dialogRunner() = nullptr;
        resetModuleState();
        DetectionFixture::TearDown();
    }

    // Types 144 and 152 are loaded as themselves; another code borrows the contents of type 230
    // and then has its type overwritten. Code 225, for example, is loaded as 230 and then answers
    // as 225. The table gets the same code.
    void placeCpu(int type) {
        sim::loadCpuGen3(bus.module(0), std::uint8_t(type == 144 || type == 152 ? type : 230));
        bus.module(0).type = std::uint8_t(type);
        linkState().ModuleTable[0][0] = {std::uint8_t(type), 0, 0};
        linkState().NoAnswer = false;
    }
};

// Covers both generation III ranges, 144 to 159 and 224 to 239, which makes 32 openings in a row.
// Each must leave nothing behind for the next.
TEST_F(ModuleWindowOpening, EveryGenerationIIICodeOpensTheCpuWindowModal) {
    QList<int> types;
    for (int t = 144; t <= 159; ++t)
        types << t;
    for (int t = 224; t <= 239; ++t)
        types << t;
    for (int type : types) {
        placeCpu(type);
        QString opened;
        bool modal = false;
        modulewindow::dialogRunner() = [&](QDialog& window) {
            opened = window.objectName();
            // Being called at all is the evidence: the runner stands for the modal run, and the
            // modeless test below expects it not to be called.
            modal = true;
            window.show();
            window.close();
            return int(QDialog::Rejected);
        };
        // With 0 here, the later check that Slot is 0 would pass even if the session never touched
        // it.
        linkState().Slot = 3; // left by an earlier session
        modMain::OpenSlotServiceForm(0);
        EXPECT_EQ(opened, "frmOrvixCPU_3") << type;
        EXPECT_TRUE(modal) << type;
        // The window has closed and ended its session.
        EXPECT_EQ(linkState().Slot, 0);
        EXPECT_FALSE(coreState().Busy);
        // Without this the closed window could still exist, and the name check here and in the
        // next round would find it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(modMain::IsFormLoaded("frmOrvixCPU_3")) << type;
    }
}

TEST_F(ModuleWindowOpening, WithTheFrameLogOpenTheWindowIsModeless) {
    placeCpu(152);
    // The open log is the only thing that makes this opening modeless.
    frameLog().setOn(true);
    bool ran = false;
    // Only records that it was called. It must not be, so it neither shows nor closes the window.
    modulewindow::dialogRunner() = [&](QDialog&) {
        ran = true;
        return 0;
    };
    modMain::OpenSlotServiceForm(0);
    EXPECT_FALSE(ran);
    // The opener has returned while the window stays open, so the test can look at it directly.
    // These are assertions because the pointer is used right after.
    ASSERT_TRUE(modMain::IsFormLoaded("frmOrvixCPU_3"));
    QWidget* window = modulewindow::WindowNamed("frmOrvixCPU_3");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(moduleState().CyclicReading);
    // The CPU window accepts a close while it is still reading, and closing must end both the
    // reading and the session.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(modMain::IsFormLoaded("frmOrvixCPU_3"));
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_FALSE(moduleState().CyclicReading);
}

// Unlike the CPU window, this one refuses to close while it reads. The test closes it twice, with
// a click on Command7 in between, and expects only the second close to succeed.
TEST_F(ModuleWindowOpening, EveryTwoChannelIrCodeOpensTheIrWindowWhichClosesOnlyWhenStopped) {
    for (int type = 16; type <= 20; ++type) {
        bus.module(1) = SimModule{};
        sim::SimIrModule::install(bus.module(1));
        // The same simulated module serves all five codes; only the type it reports changes, and
        // the table must match it.
        bus.module(1).type = std::uint8_t(type);
        linkState().ModuleTable[0][1] = {std::uint8_t(type), 5, 0};
        linkState().NoAnswer = false;
        QString opened;
        bool refusedWhileReading = false;
        modulewindow::dialogRunner() = [&](QDialog& window) {
            opened = window.objectName();
            window.show();
            window.close();
            // A window still visible after close() has refused it. The flag is taken before the
            // click, which ends the reading and lets the next close through.
            refusedWhileReading = window.isVisible();
            window.findChild<QAbstractButton*>("Command7")->click();
            window.close();
            return int(QDialog::Rejected);
        };
        modMain::OpenSlotServiceForm(1);
        EXPECT_EQ(opened, "frmRizuZA2ch") << type;
        EXPECT_TRUE(refusedWhileReading) << type;
        EXPECT_EQ(linkState().Slot, 0);
        EXPECT_FALSE(coreState().Busy);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(modMain::IsFormLoaded("frmRizuZA2ch")) << type;
    }
}

TEST_F(ModuleWindowOpening, TheCalibrationItemOfASlotIrModuleOpensTheTwoPointWindowWhichClosesWhileReading) {
    // One code from each group: 19 is two-channel IR, 22 the newer two-channel IR, and 31 a code
    // with no service window that still has a slot calibration.
    for (const int type : {19, 22, 31}) {
        bus.module(2) = SimModule{};
        sim::SimIrModule::install(bus.module(2));
        bus.module(2).type = std::uint8_t(type);
        linkState().ModuleTable[0][2] = {std::uint8_t(type), 5, 0};
        linkState().NoAnswer = false;
        QString opened;
        bool readingWhenClosed = false;
        modulewindow::dialogRunner() = [&](QDialog& window) {
            opened = window.objectName();
            window.show();
            // Sampled before the close, to prove that the window was reading when it was told to
            // close and, unlike the IR service window, did not refuse.
            readingWhenClosed = moduleState().CyclicReading;
            window.close();
            return int(QDialog::Rejected);
        };
        modMain::OpenCalibrationForm(2);
        EXPECT_EQ(opened, "frm2PointCalibration") << type;
        EXPECT_TRUE(readingWhenClosed) << type;
        // The close interrupts a reading, so the session is given up to 30 seconds to end instead
        // of being checked at once.
        EXPECT_TRUE(modMain::WaitUntil([] { return linkState().Slot == 0; }, std::chrono::seconds(30)));
        EXPECT_FALSE(coreState().Busy);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(modMain::IsFormLoaded("frm2PointCalibration")) << type;
    }
}

// Places both modules first and then opens three windows in turn: the service window of the
// generation II main unit, its calibration, and the calibration of the electrochemical module in
// slot 2. The main unit and the slot each get their own one-point window.
TEST_F(ModuleWindowOpening, AGenerationIICpuOpensItsWindowAndTheOnePointCalibrationsOpenByKind) {
    bus.module(0) = SimModule{};
    sim::loadCpuGen2(bus.module(0));
    linkState().ModuleTable[0][0] = {245, 0, 0};
    bus.module(2) = SimModule{};
    sim::loadElchModule(bus.module(2));
    linkState().ModuleTable[0][2] = {bus.module(2).type, 0, 0};
    linkState().NoAnswer = false;
    // Collects names in opening order, so the comparison below also catches a window that is
    // missing, extra or out of turn.
    QStringList opened;
    modulewindow::dialogRunner() = [&](QDialog& window) {
        opened << window.objectName();
        window.show();
        // Stops the reading first, so that closing does not depend on whether the particular
        // window accepts a close while it reads.
        if (auto* form = qobject_cast<ModuleForm*>(&window))
            form->setReading(false);
        window.close();
        return int(QDialog::Rejected);
    };
    modMain::OpenSlotServiceForm(0);
    modMain::OpenCalibrationForm(0);
    modMain::OpenCalibrationForm(2);
    EXPECT_EQ(opened, (QStringList{"frmOrvixCPU", "frm1PointCalibration_CPU", "frm1PointCalibration"}));
    EXPECT_TRUE(modMain::WaitUntil([] { return linkState().Slot == 0; }, std::chrono::seconds(30)));
    EXPECT_FALSE(coreState().Busy);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const char* name : {"frmOrvixCPU", "frm1PointCalibration_CPU", "frm1PointCalibration"})
        EXPECT_FALSE(modMain::IsFormLoaded(QString::fromLatin1(name))) << name;
}

} // namespace

namespace {

// A stand-alone IR sensor as the main unit: its service item opens the sensor window for every
// type 25..30, the calibration item of type 27 the mini analyser's two-point calibration.
TEST_F(ModuleWindowOpening, AStandAloneIrSensorOpensItsOwnWindows) {
    // Reuses position 0 for six sensor types; the blank module at the start of each round removes
    // what the last one left.
    for (int type = 25; type <= 30; ++type) {
        bus.module(0) = SimModule{};
        sim::SimIrModule::install(bus.module(0), sim::IrFirmware::Newer, sim::IrModuleKind::StandAlone,
                                  std::uint8_t(type));
        linkState().ModuleTable[0][0] = {std::uint8_t(type), 5, 0};
        linkState().NoAnswer = false;
        // A list, because type 27 opens two windows in one round and the others open one.
        QStringList opened;
        modulewindow::dialogRunner() = [&](QDialog& window) {
            opened << window.objectName();
            window.show();
            window.close(); // closed while it reads
            return int(QDialog::Rejected);
        };
        modMain::OpenSlotServiceForm(0);
        // Type 27 is the only one whose calibration is opened here, after the service window has
        // closed. Its expected list therefore has two names, in that order.
        if (type == 27)
            modMain::OpenCalibrationForm(0);
        const QStringList expected = type == 27
                                         ? QStringList{"frmMiniOrvixRizuZA", "frm2PointCalibration_miniOrvix"}
                                         : QStringList{"frmMiniOrvixRizuZA"};
        EXPECT_EQ(opened, expected) << type;
        // The sensor is at position 0, so a Slot of 0 would say little about whether the session
        // has ended; Busy is waited on instead.
        EXPECT_TRUE(modMain::WaitUntil([] { return !coreState().Busy; }, std::chrono::seconds(30)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(modMain::IsFormLoaded("frmMiniOrvixRizuZA")) << type;
    }
}

// Uses 104, the lowest analogue input code, in slot 2 beside a type 230 main unit. Slot and Busy
// are checked without waiting, so the session must be over by the time the opener returns.
TEST_F(ModuleWindowOpening, AnAnalogueInputModuleOpensItsWindowWhichEndsTheSessionWhenItCloses) {
    placeCpu(230);
    sim::loadAnalogueInputModule(bus.module(2));
    linkState().ModuleTable[0][2] = {104, 0, 0};
    QString opened;
    modulewindow::dialogRunner() = [&opened](QDialog& window) {
        opened = window.objectName();
        window.show();
        window.close();
        return int(QDialog::Rejected);
    };
    modMain::OpenSlotServiceForm(2);
    EXPECT_EQ(opened, "frmAnaInUser");
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_FALSE(coreState().Busy);
}

} // namespace
