/*
 * Settles where the program keeps its data and which edition it runs as. PrepareDataFolder has to
 * come first: it sets DataFolder and fills a newly made folder with the settings files that
 * OkreslRodzajProgramu then looks for. That choice goes into appState(), where the settings file
 * path and the box titles are taken from. ReadCommandLine depends on neither.
 */
#include "core/Startup.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/FileRoutines.h"

#include <QDir>
#include <QStandardPaths>

namespace modMain {

DataFolderNames DataFolderNamesFor(const QString& programFileName) {
    DataFolderNames names;
    const struct {
        const char* word;
        const char* company;
        const char* product;
    } rows[] = {{"orvix", "velor", "orvixII"},
                {"Kelda", "Kelda", "KeldaII"},
                {"Bralvent", "Bralvent", "BralventIII"}};
    // No break at a match, so a later row overwrites an earlier one: "orvix_kelda.exe" ends with
    // Kelda and KeldaII. Without a match both names stay empty.
    for (const auto& row : rows) {
        if (programFileName.contains(QString::fromLatin1(row.word), Qt::CaseInsensitive))
            names = {QString::fromLatin1(row.company), QString::fromLatin1(row.product)};
    }
    return names;
}

QString GetSpecialFolderPath(int folderId) {
    constexpr int CommonAppData = 35;
    if (folderId != CommonAppData)
        return {};
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (locations.isEmpty())
        return {};
    QString path = locations.first();
    // A lone "/" is kept, as cutting it would leave an empty path.
    while (path.endsWith(u'/') && path.size() > 1)
        path.chop(1);
    return path;
}

RunTimeError PrepareDataFolder(const QString& programFileName) {
    const DataFolderNames names = DataFolderNamesFor(programFileName);
    QString folder = GetSpecialFolderPath(35);
    for (const QString& part : {names.company, names.product}) {
        // An empty name adds no separator. "OrvixII.exe" gives the common folder plus
        // "/velor/orvixII"; a file name without a known word gives the common folder itself.
        if (!part.isEmpty())
            folder += u'/' + part;
    }
    // Set before the folder is checked, so DataFolder names the intended path even when an error
    // is returned.
    appState().DataFolder = folder;
    if (FolderExists(folder))
        return {};
    if (!QDir().mkpath(folder))
        return {75, QStringLiteral("Program Main"), QStringLiteral("Path/File access error: %1").arg(folder)};
    for (const QString& extension : {QStringLiteral("lng"), QStringLiteral("ini")}) {
        const RunTimeError error = CopyMissingFiles(ProgramFolder(), extension, folder);
        if (error.Number != 0)
            return error;
    }
    return {};
}

QString OkreslRodzajProgramu() {
    const struct {
        const char* file;
        const char* title;
        const char* edition;
        const char* icon;
    } editions[] = {
        {"harlund.ini", "Harlund OLS", "harlund", "ico_harlund.ico"},
        {"fluvan.ini", "Fluvan", "fluvan", "ico_velor_16.ico"},
        {"bralvent.ini", "Bralvent CGM", "bralvent", "ico_velor_16.ico"},
        {"kelda.ini", "Kelda II", "kelda", "ico_kelda_16.ico"},
        {"velor.ini", "Orvix II", "velor", "ico_velor_16.ico"},
    };
    AppState& s = appState();
    // The order of the rows is their priority: with both fluvan.ini and velor.ini in the folder,
    // Fluvan is chosen.
    for (const auto& e : editions) {
        const QString file = QString::fromLatin1(e.file);
        // The last row applies when no settings file exists.
        if (FileExists(s.DataFolder + u'/' + file) || &e == &editions[std::size(editions) - 1]) {
            s.IniFileName = file;
            s.ProgramTitle = QString::fromLatin1(e.title);
            s.Edition = QString::fromLatin1(e.edition);
            return QString::fromLatin1(e.icon);
        }
    }
    return {};
}

bool ReadCommandLine(const QStringList& words) {
    coreState().ServiceMode = false;
    coreState().FactoryMode = false;
    // Whole words in exactly this spelling count; "Service" or "-service" does not. A request sets
    // neither mode here.
    return words.contains(QStringLiteral("service")) || words.contains(QStringLiteral("factory"));
}

} // namespace modMain
