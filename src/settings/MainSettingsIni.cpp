/*
 * Reads main settings from the settings file as text and turns them into usable values.
 * ReadIniNumber takes key, default and limits from the setting's table row, while
 * ReadIniActiveNode carries its own key, default and range.
 */
#include "settings/MainSettingsIni.h"

#include "core/SettingsFile.h"

#include <optional>

namespace modSettings {

namespace {

// Spaces around the number are ignored; an empty text, "12.5" or "5 MB" gives nothing.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

qint64 ReadIniNumber(const SettingRow& row) {
    const QString fallback = QString::fromLatin1(row.iniDefault);
    const auto value =
        wholeNumber(modMain::ReadIniValue(MainSettingsSection, QString::fromLatin1(row.iniKey), fallback));
    // With limits 1..1024 and default "5", a stored "2000" gives 5.
    return value && Fits(row, *value) ? *value : fallback.toLongLong();
}

QString ReadIniFuelName() {
    const SettingRow& row = RowOf(Setting::FuelName);
    return modMain::ReadIniValue(MainSettingsSection, QString::fromLatin1(row.iniKey),
                                 QString::fromLatin1(row.iniDefault));
}

int ReadIniActiveNode() {
    const auto value = wholeNumber(
        modMain::ReadIniValue(MainSettingsSection, QStringLiteral("ActiveNode"), QStringLiteral("1")));
    return value && *value >= 0 && *value <= 1000 ? int(*value) : 1;
}

} // namespace modSettings
