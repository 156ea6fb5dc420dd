/*
 * Gives each results window test a fresh global state and undoes it afterwards. SetUp starts from
 * LinkFixture, clears the application, block and hook state, then sets the data folder, loads the
 * texts and puts a type 230 module in slot 0 of both the bus and the module table. The installed
 * hooks capture the fixture and write into its counters and panel list, so TearDown clears them
 * while those members still exist. Tests write their settings through settings() before they build
 * the window, then use waitForPasses to let the window work.
 */
#pragma once

#include "link/LinkFixture.h"

#include "SimCpuGen3.h"
#include "blocks/BlockState.h"
#include "common/EnglishTexts.h"
#include "common/FileFixtures.h"
#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "core/Waits.h"
#include "data/common/PollingDialog.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"

#include <QTemporaryDir>
#include <QWidget>

// A results window on a simulated generation III CPU in the module table, with its settings
// file in a data folder of its own, the shipped English texts, and the main window's hooks
// counted.
class ResultsWindowFixture : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        resetAppState();
        resetBlockState();
        resetDetectionHooks();
        modulewindow::dialogRunner() = nullptr;
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        LoadEnglishTexts();
        sim::loadCpuGen3(bus.module(0), 230);
        LinkState& s = linkState();
        s.ModuleTable[0][0] = {230, 0, 0};
        s.ModuleVersionText[0][0] = QStringLiteral("14.57.0");
        DetectionHooks& h = detectionHooks();
        h.refreshMenus = [this](bool) { ++menuRefreshes; };
        h.refreshStatusBar = [this](bool) { ++statusBarRefreshes; };
        h.setStatusPanel = [this](const QString& panel, const QString& text) {
            statusPanels << panel + QStringLiteral(": ") + text;
        };
    }

    void TearDown() override {
        modulewindow::dialogRunner() = nullptr;
        resetDetectionHooks();
        resetBlockState();
        resetAppState();
        LinkFixture::TearDown();
    }

    void settings(const QByteArray& text) { writeTestFile(modMain::SettingsFilePath(), text); }

    // Waits until n more passes of the window have run to their end.
    static void waitForPasses(const PollingDialog& window, int n) {
        // The target is relative to the count at the call: with 4 passes run and n = 2 the wait
        // ends at 6 or more, once no pass is in progress.
        const int target = window.passesRun() + n;
        EXPECT_TRUE(modMain::WaitUntil([&] { return window.passesRun() >= target && !window.passRunning(); },
                                       std::chrono::seconds(30)));
    }

    template <typename Widget = QWidget> Widget* control(QWidget& window, const QString& name) const {
        Widget* w = window.findChild<Widget*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    QString text(QWidget& window, const QString& name) const {
        // Called for its check alone, so a misspelt control name fails the test here.
        control(window, name);
        return modulewindow::ControlText(&window, name);
    }

    QTemporaryDir dataFolder;
    int menuRefreshes = 0;
    int statusBarRefreshes = 0;
    QStringList statusPanels;
};
