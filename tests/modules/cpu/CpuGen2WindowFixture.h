#pragma once

#include "modules/base/ModuleWindowFixture.h"
#include "modules/base/ShownTexts.h"

#include "SimCpuGen2.h"
#include "common/EnglishTexts.h"
#include "core/AppState.h"
#include "modules/cpu/frmOrvixCPU.h"

// The generation II CPU window on the simulated CPU, with the English texts loaded.
class CpuGen2Window : public ModuleWindowFixture<frmOrvixCPU> {
protected:
    void SetUp() override {
        ModuleWindowFixture::SetUp();
        LoadEnglishTexts();
    }

    // Opens the window on a CPU built with the options, shown; with stopped set, the reading is
    // stopped before its first pass and the frames sent so far are forgotten.
    frmOrvixCPU& open(sim::CpuGen2Options options = {}, bool stopped = true) {
        window.reset();
        bus.module(0) = SimModule{};
        sim::loadCpuGen2(bus.module(0), options);
        linkState().ModuleType = 245;
        window = std::make_unique<frmOrvixCPU>();
        window->setLiveTiming(5, 20);
        window->show();
        if (stopped) {
            window->cmdOdczyt_Click();
            bus.clearReceived();
            prompts.shown.clear();
        }
        return *window;
    }

    // Sets byte `index` of a CPU cell and reloads the window, forgetting the frames.
    void setCpuByte(int cell, int index, int value) {
        sim::Cell c = bus.module(0).cell(std::uint16_t(cell));
        c[std::size_t(index)] = std::uint8_t(value);
        bus.module(0).setCell(std::uint16_t(cell), c);
        window->Reload();
        bus.clearReceived();
        prompts.shown.clear();
    }
};
