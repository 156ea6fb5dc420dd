#pragma once

#include "core/FuelTable.h"
#include "core/Lang.h"

#include <QHash>
#include <QString>

#include <array>

// Where the program's files live, which edition runs, and the language tables every window
// reads. One instance; tests reset it with resetAppState().
struct AppState {
    // Folder of the program and its resources; empty means the executable's folder.
    QString ProgramFolder;
    // Data folder of the edition settings file, language copies and recordings.
    QString DataFolder;
    // File name of the edition settings file in DataFolder ("velor.ini", ...).
    QString IniFileName;
    QString ProgramTitle;
    QString Edition;

    // Key -> text of the loaded language files; a key no file defined reads as "".
    QHash<QString, QString> TextDictionary;
    clsLang Lang;
    std::array<FuelEntry, FuelCount> FuelTable;

    // Font families the windows use for their texts and for seven-segment live values;
    // empty until the fonts are installed (an empty family means the default font).
    QString UnicodeFontFamily;
    QString DigitalFontFamily;
};

AppState& appState();
void resetAppState();

namespace modMain {

// AppState::ProgramFolder, or the executable's folder when it is not set.
QString ProgramFolder();

// The dictionary text of key; empty when no language file defined it.
QString DictText(const QString& key);

} // namespace modMain
