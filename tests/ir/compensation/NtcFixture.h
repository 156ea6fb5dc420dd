#pragma once

#include "SimIrModule.h"
#include "SimNewerIrModule.h"
#include "ir/compensation/NtcDialog.h"
#include "ir/engine/IrState.h"
#include "ir/engine/IrTestSupport.h"
#include "modules/base/ModuleWindowFixture.h"

#include <QLocale>

#include <memory>

// An IR module of the simulator with its temperature channels, addressed by the link: the
// two-channel slot module (type 19, slot 1), a stand-alone sensor (slot 0) or the newer module
// (type 21, slot 1). The shipped English texts
// are loaded; menu refreshes are counted.
class NtcFixture : public ModuleWindowFixture<NtcDialog> {
protected:
    void SetUp() override {
        ModuleWindowFixture::SetUp();
        resetIrState();
        LoadEnglishTexts();
    }

    void TearDown() override {
        appState().TextDictionary.clear();
        ModuleWindowFixture::TearDown();
        resetIrState();
    }

    void slotModule() {
        bus.module(1) = SimModule{};
        older = sim::SimIrModule::install(bus.module(1));
        ntcSim = older->ntc;
        address(1, 19);
    }
    void standAlone(std::uint8_t type) {
        bus.module(0) = SimModule{};
        older = sim::SimIrModule::install(bus.module(0), sim::IrFirmware::Newer,
                                          sim::IrModuleKind::StandAlone, type);
        ntcSim = older->ntc;
        address(0, type);
    }
    void newerModule() {
        bus.module(1) = SimModule{};
        newer = sim::SimNewerIrModule::install(bus.module(1));
        ntcSim = newer->ntc;
        address(1, 21);
    }

    SimModule& module() { return bus.module(linkState().Slot); }
    int A() const { return linkState().DeviceAddress; }

    // Frames of the module at A, the slot's address in byte 1.
    QByteArray frame(std::initializer_list<int> values) const {
        QByteArray out = bytes(values);
        out[1] = char(A());
        return out;
    }
    QByteArray cellRead(int cell) const { return frame({17, 0, cell % 256, cell / 256, 0, 0, 0, 0}); }
    QByteArray store() const { return frame({0, 0, 0, 0, 0, 0, 0, 0}); }

    // Takes the dialog the test built, shown; unless asked otherwise its reading is stopped and
    // the frames of its opening are forgotten.
    template <typename Dialog> Dialog& take(std::unique_ptr<Dialog> dialog, bool stop = true) {
        Dialog& d = *dialog;
        window = std::move(dialog);
        window->timer().setInterval(5);
        window->show();
        if (stop) {
            click("Command2");
            bus.clearReceived();
        }
        return d;
    }

    // Waits until the live reading has run n times and nothing waits.
    void ticks(int n) {
        EXPECT_TRUE(modMain::WaitUntil([&] { return window->ticksRun() >= n && !window->working(); },
                                       std::chrono::seconds(30)));
    }

    static QString dec(const char* text) {
        return QString::fromUtf8(text).replace(u'.', QLocale::system().decimalPoint());
    }

    std::shared_ptr<sim::SimIrModule> older;
    std::shared_ptr<sim::SimNewerIrModule> newer;
    std::shared_ptr<sim::SimNtcChannels> ntcSim;

private:
    void address(int slot, std::uint8_t type) {
        LinkState& s = linkState();
        s.Slot = slot;
        s.ModuleType = type;
        s.ModuleTable[0][slot] = {type, 5, 0};
        modMain::ComputeDeviceAddress();
        s.NoAnswer = false;
        bus.clearReceived();
    }
};
