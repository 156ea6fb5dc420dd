/*
 * Reads and writes the edition's settings file through a clsIniFiles set up afresh for each call,
 * so no section or key carries over from one call to the next.
 */
#include "core/SettingsFile.h"

#include "core/AppState.h"
#include "core/IniFile.h"
#include "core/Prompter.h"

namespace modMain {

// Joined anew at each call, so DataFolder and IniFileName must be settled first, as
// PrepareDataFolder and OkreslRodzajProgramu do.
QString SettingsFilePath() {
    return appState().DataFolder + u'/' + appState().IniFileName;
}

QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue) {
    clsIniFiles ini;
    ini.Path = SettingsFilePath();
    ini.Section = section;
    ini.Key = key;
    ini.Default = defaultValue;
    return ini.Value();
}

bool SaveIniValue(const QString& section, const QString& key, const QString& value) {
    // A list of one pair, so that a single value fails with the same error box.
    return SaveIniValues(section, {{key, value}});
}

bool SaveIniValues(const QString& section, const QList<IniKeyValue>& values) {
    clsIniFiles ini;
    ini.Path = SettingsFilePath();
    ini.Section = section;
    if (ini.SetValues(values))
        return true;
    const RunTimeError& error = ini.LastError();
    prompter().message(Prompter::Icon::Error, QStringLiteral("ReportQRX Class"),
                       QStringLiteral("Error: SaveIni\n%1: %2").arg(error.Number).arg(error.Description),
                       Prompter::Buttons::Ok);
    return false;
}

} // namespace modMain
