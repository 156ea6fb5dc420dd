/*
 * Runs the simulator as a separate process and points the program's link at it, for tests of one
 * IR module. A derived fixture passes the simulator's options and the module to address. SetUp()
 * clears the shared link, IR, module and core state before filling in the port, slot, type and
 * version, and TearDown() clears it again, since these globals outlive a test.
 */
#pragma once

#include "SimProcess.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/DialogOpener.h"
#include "ir/IrState.h"
#include "ir/NewerIrSettings.h"
#include "link/DeviceIdentity.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"
#include "modules/DialogSeam.h"
#include "modules/ModuleState.h"

#include <QAbstractButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

// The simulator program's demo analyser on a real pseudo-terminal, started with the given
// options, and the link addressed to the IR module of one slot, in service mode, as a person
// trying the program with scripts/run.sh reaches it.
class DemoAnalyserFixture : public ::testing::Test {
protected:
    struct SlotModule {
        int slot;
        std::uint8_t type;
        std::array<std::uint16_t, 3> version;
    };
    // The simulator starts here, before SetUp() runs, so its port path is ready to be checked
    // there.
    DemoAnalyserFixture(const QStringList& options, SlotModule module) : sim(options), module_(module) {}

    void SetUp() override {
        ASSERT_FALSE(sim.path().isEmpty()) << "no simulator at " << sim::SimProcess::program().toStdString();
        resetLinkState();
        resetIrState();
        ir::resetNewerIrSettings();
        resetModuleState();
        coreState() = CoreState{};
        coreState().ServiceMode = true;
        appState().DataFolder = folder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        linkIo().setSerialLine(std::make_unique<QtSerialLine>());
        LinkState& s = linkState();
        s.ComPort = sim.path();
        s.ModuleTable[0][std::size_t(module_.slot)] = {module_.type, 5, 0};
        s.ModuleVersion[0][std::size_t(module_.slot)] = module_.version;
        s.ModuleType = module_.type;
        s.Slot = module_.slot;
        // Comes last, once the slot and the module type are set.
        modMain::ComputeDeviceAddress();
    }
    // The line is closed while the simulator still runs, because the sim member is destroyed after
    // TearDown(). The runner and the opener are reset so that no callback from a finished test is
    // left behind.
    void TearDown() override {
        modulewindow::dialogRunner() = nullptr;
        dialogOpener() = DialogOpener{};
        linkIo().line().close();
        resetLinkState();
        resetIrState();
        ir::resetNewerIrSettings();
        resetModuleState();
        resetAppState();
        coreState() = CoreState{};
    }
    static QString text(QWidget& w, const char* name) {
        return modulewindow::ControlText(&w, QString::fromLatin1(name));
    }
    static void click(QWidget& w, const char* name) {
        w.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
    }

    sim::SimProcess sim;
    QTemporaryDir folder;
    ScriptedPrompter prompts;

private:
    SlotModule module_;
};
