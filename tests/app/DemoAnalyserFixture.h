/*
 * Gives each test a fresh main window in contact with the simulated demo analyser, and takes both
 * down afterwards. SetUp resets the shared state first, loads the analyser onto the bus, and only
 * then builds the window and makes contact. A test starts with an empty prompt list.
 */
#pragma once

#include "link/LinkFixture.h"

#include "app/MDIGlowne.h"
#include "blocks/BlockState.h"
#include "common/EnglishTexts.h"
#include "core/AppState.h"
#include "core/LanguageFile.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// The main window connected to the demo analyser a person tries, with the English texts.
class DemoAnalyserFixture : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        resetAppState();
        resetBlockState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        LoadEnglishTexts();
        coreState().WaitTickMs = 1;
        bus.loadDemoAnalyser();
        window = std::make_unique<MDIGlowne>();
        modMain::NawiazKontakt();
        ASSERT_FALSE(linkState().NoAnswer);
        prompts.shown.clear();
    }
    void TearDown() override {
        // The window goes first, while the state and the bus it worked with still stand.
        window.reset();
        resetDetectionHooks();
        resetBlockState();
        resetAppState();
        LinkFixture::TearDown();
    }

    QTemporaryDir dataFolder;
    std::unique_ptr<MDIGlowne> window;
};
