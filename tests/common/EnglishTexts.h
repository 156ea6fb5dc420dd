#pragma once

#include "core/AppState.h"
#include "core/LanguageFile.h"

#include "common/SourceTree.h"

#include <QFile>

#include <gtest/gtest.h>

// The English texts of the source tree's language file in the dictionary, as the program loads
// them (the block names among them), and nothing else: no key an earlier test left standing for
// itself.
inline void LoadEnglishTexts() {
    appState().TextDictionary.clear();
    QFile file(ShippedResources() + "/slang_gb.lng");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    modMain::ParseLanguageLines(modMain::DecodeLanguageLines(file.readAll()).lines,
                                appState().TextDictionary);
}
