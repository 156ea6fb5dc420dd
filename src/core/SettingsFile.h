#pragma once

#include "core/IniFile.h"

#include <QList>
#include <QString>

// The edition settings file, DataFolder/IniFileName, in one call each.
namespace modMain {

QString SettingsFilePath();

// The value of key in section, or defaultValue when the file, section or key is missing.
QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue);

// Writes value to key in section. False, after an error box, when the write failed: the file
// is then unchanged.
bool SaveIniValue(const QString& section, const QString& key, const QString& value);

// Writes several keys of section in one write: all of them, or none and one error box.
bool SaveIniValues(const QString& section, const QList<IniKeyValue>& values);

} // namespace modMain
