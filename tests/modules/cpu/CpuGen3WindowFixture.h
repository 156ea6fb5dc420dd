#pragma once

#include "modules/base/ModuleWindowFixture.h"
#include "modules/base/ShownTexts.h"

#include "common/EnglishTexts.h"
#include "modules/base/WindowCaptions.h"
#include "modules/cpu/frmOrvixCPU_3.h"

#include <QTemporaryDir>

// The generation III CPU window on the simulated CPU, with the English texts loaded.
class CpuGen3Window : public ModuleWindowFixture<frmOrvixCPU_3> {
protected:
    void SetUp() override {
        ModuleWindowFixture::SetUp();
        frmOrvixCPU_3::resetState();
        appState().DataFolder = dataFolder.path();
        LoadEnglishTexts();
    }

    void TearDown() override {
        window.reset();
        frmOrvixCPU_3::resetState();
        ModuleWindowFixture::TearDown();
    }

    // Opens the window on a CPU of the type, shown; with stopped set, the reading is stopped
    // at once, before its first pass, and the frames sent so far are forgotten.
    frmOrvixCPU_3& open(int type, bool stopped = true) {
        sim::loadCpuGen3(bus.module(0), std::uint8_t(type));
        linkState().ModuleType = std::uint8_t(type);
        window = std::make_unique<frmOrvixCPU_3>();
        // The first pass still comes at once; the passes after it come sooner than in use.
        window->setLiveTiming(5, 20);
        window->show();
        if (stopped) {
            window->cmdOdczyt_Click();
            bus.clearReceived();
        }
        return *window;
    }

    QTemporaryDir dataFolder;
};
