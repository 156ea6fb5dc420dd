#pragma once

#include "settings/MainSettingsTable.h"

#include <QString>

// The [MainSettings] section of the edition settings file.
namespace modSettings {

inline const QString MainSettingsSection = QStringLiteral("MainSettings");

// A whole number within the row's limits; anything else (missing, no number, out of range)
// gives the row's default.
qint64 ReadIniNumber(const SettingRow& row);
// MS_FuelName, "Fuel #1" when missing.
QString ReadIniFuelName();
// ActiveNode, 1 when missing or no whole number.
int ReadIniActiveNode();

} // namespace modSettings
