#pragma once

#include "core/AppState.h"
#include "core/LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// The English texts of the source tree's language file in the dictionary, as the program loads
// them (the block names among them).
inline void LoadEnglishTexts() {
    const QString root = QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../..");
    QFile file(root + "/resources/slang_gb.lng");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    modMain::ParseLanguageLines(modMain::DecodeLanguageLines(file.readAll()).lines,
                                appState().TextDictionary);
}
