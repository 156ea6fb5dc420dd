#pragma once

#include "link/LinkFixture.h"

#include "app/MDIGlowne.h"
#include "blocks/BlockState.h"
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
        QFile english(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../resources/slang_gb.lng");
        ASSERT_TRUE(english.open(QIODevice::ReadOnly));
        modMain::ParseLanguageLines(modMain::DecodeLanguageLines(english.readAll()).lines,
                                    appState().TextDictionary);
        coreState().WaitTickMs = 1;
        bus.loadDemoAnalyser();
        window = std::make_unique<MDIGlowne>();
        modMain::NawiazKontakt();
        ASSERT_FALSE(linkState().NoAnswer);
        prompts.shown.clear();
    }
    void TearDown() override {
        window.reset();
        resetDetectionHooks();
        resetBlockState();
        resetAppState();
        LinkFixture::TearDown();
    }

    QTemporaryDir dataFolder;
    std::unique_ptr<MDIGlowne> window;
};
