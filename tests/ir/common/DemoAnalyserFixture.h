#pragma once

#include "SimProcess.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/DialogOpener.h"
#include "ir/engine/IrState.h"
#include "ir/engine/IrTestSupport.h"
#include "ir/newer/NewerIrSettings.h"
#include "link/DeviceIdentity.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"

#include <QAbstractButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

// The simulator program's demo analyser on a real pseudo-terminal, started with the given
// options, and the link addressed to the IR module of one slot, in service mode, with the English texts, as a
// person trying the program with scripts/run.sh reaches it.
class DemoAnalyserFixture : public ::testing::Test {
protected:
    struct SlotModule {
        int slot;
        std::uint8_t type;
        std::array<std::uint16_t, 3> version;
    };
    DemoAnalyserFixture(const QStringList& options, SlotModule module) : sim(options), module_(module) {}

    void SetUp() override {
        ASSERT_FALSE(sim.path().isEmpty()) << "no simulator at " << sim::SimProcess::program().toStdString();
        resetLinkState();
        resetIrState();
        ir::resetNewerIrSettings();
        resetModuleState();
        coreState() = CoreState{};
        coreState().ServiceMode = true;
        LoadEnglishTexts();
        appState().DataFolder = folder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        linkIo().setSerialLine(std::make_unique<QtSerialLine>());
        address(sim, module_);
    }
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

    // A second simulator, started with other options, serves from here on in place of the
    // first; false when it did not start.
    bool switchTo(const QStringList& options, SlotModule module) {
        linkIo().line().close();
        other_ = std::make_unique<sim::SimProcess>(options);
        if (other_->path().isEmpty())
            return false;
        address(*other_, module);
        return true;
    }

    sim::SimProcess sim;
    QTemporaryDir folder;
    ScriptedPrompter prompts;

private:
    static void address(const sim::SimProcess& analyser, SlotModule module) {
        LinkState& s = linkState();
        const auto slot = std::size_t(module.slot);
        s.ComPort = analyser.path();
        s.ModuleTable[0][slot] = {module.type, 5, 0};
        s.ModuleVersion[0][slot] = module.version;
        s.ModuleVersionText[0][slot] = QStringLiteral("%1.%2").arg(module.version[0]).arg(module.version[1]);
        s.ModuleType = module.type;
        s.Slot = module.slot;
        modMain::ComputeDeviceAddress();
    }

    SlotModule module_;
    std::unique_ptr<sim::SimProcess> other_;
};
