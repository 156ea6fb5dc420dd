#pragma once

#include "SimIrModule.h"
#include "ir/engine/IrState.h"
#include "ir/engine/IrTestSupport.h"
#include "ir/standalone/StandAloneIrHardware.h"
#include "link/LinkFixture.h"
#include "link/OutputLinesState.h"

#include <memory>

// A stand-alone IR sensor of the simulator as the main unit (slot 0) of the analyser addressed
// by the link, in the module table with its firmware.
class StandAloneFixture : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        install(27);
        useKeysAsTexts();
        resetIrState();
        resetIrHardware();
        resetOutputLinesState();
    }

    void TearDown() override {
        resetIrState();
        resetIrHardware();
        resetOutputLinesState();
        LinkFixture::TearDown();
    }

    void install(std::uint8_t type) {
        bus.module(0) = sim::SimModule{};
        sensor = sim::SimIrModule::install(bus.module(0), sim::IrFirmware::Newer,
                                           sim::IrModuleKind::StandAlone, type);
        LinkState& s = linkState();
        s.Slot = 0;
        s.ModuleType = type;
        s.ModuleTable[0][0] = {type, 5, 0};
        s.ModuleVersion[0][0] = {20, 1, 0};
        s.ModuleVersionText[0][0] = QStringLiteral("20.1");
        modMain::ComputeDeviceAddress();
        // Detected: the link is online.
        s.NoAnswer = false;
        bus.clearReceived();
    }

    sim::Cell cell(int number) { return bus.module(0).cell(std::uint16_t(number)); }

    // The sensor leaves the frames `silent` picks unanswered and answers the others as before.
    void silence(std::function<bool(const QByteArray& frame)> silent) {
        SimModule& module = bus.module(0);
        module.ownCommands = [inner = module.ownCommands, silent](SimModule& m, bool mainUnit,
                                                                  const QByteArray& frame) {
            return silent(frame) ? std::optional(QByteArray()) : inner(m, mainUnit, frame);
        };
    }
    static int cellOf(const QByteArray& frame) {
        return std::uint8_t(frame.at(2)) | std::uint8_t(frame.at(3)) << 8;
    }

    std::shared_ptr<sim::SimIrModule> sensor;
};
