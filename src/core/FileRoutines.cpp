/*
 * Answers existence questions through QFileInfo, cuts paths at their last slash and copies the
 * files a target folder lacks. The existence tests carry the rest: the folder fallback rests on
 * one and the copy loop on the other.
 */
#include "core/FileRoutines.h"

#include "core/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modMain {

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool FolderExists(const QString& path) {
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

QString GetFolderOrDataFolder(const QString& path) {
    // "/data/a.txt" gives the folder "/data/". A path without a slash gives an empty folder, which
    // FolderExists rejects, so DataFolder is returned.
    const qsizetype lastSlash = path.lastIndexOf(u'/');
    const QString folder = lastSlash < 0 ? QString() : path.left(lastSlash + 1);
    return FolderExists(folder) ? folder : appState().DataFolder;
}

QString GetLastPathPart(const QString& path) {
    // Without a slash lastIndexOf gives -1, so the text is taken from position 0.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

RunTimeError CopyMissingFiles(const QString& sourceFolder, const QString& extension,
                              const QString& targetFolder) {
    const QStringList names = QDir(sourceFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (!name.endsWith(extension, Qt::CaseSensitive))
            continue;
        const QString target = targetFolder + u'/' + name;
        if (FileExists(target))
            continue;
        QFile source(sourceFolder + u'/' + name);
        // Files copied before a failure stay in place; a repeated call skips them and resumes at
        // the one that failed.
        if (!source.copy(target))
            return {int(source.error()), QStringLiteral("CopyMissingFiles"),
                    QStringLiteral("%1 -> %2: %3").arg(source.fileName(), target, source.errorString())};
    }
    return {};
}

} // namespace modMain
