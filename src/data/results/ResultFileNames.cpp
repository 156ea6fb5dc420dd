/*
 * Builds the recording file's name and path from a dictionary text, a time and the data folder,
 * and splits paths at the last "/".
 */
#include "data/results/ResultFileNames.h"

#include "core/AppState.h"

namespace results {

QString ResultFileName(const QDateTime& when) {
    QString stem = modMain::DictText(QStringLiteral("Txt_Results_001"));
    stem.replace(u'/', u'-').replace(u'\\', u'-');
    if (appState().Edition == u"kelda")
        return stem + when.toString(QStringLiteral("' c 'dd-MM-yyyy hh.mm'.csv'"));
    // Parts in single quotes are literal; the time 14:05 is written 14.05, as Windows file names
    // cannot hold a colon.
    return stem + when.toString(QStringLiteral("'_'yyyyMMdd'_'hh.mm'.csv'"));
}

QString DefaultResultFilePath(const QDateTime& when) {
    return appState().DataFolder + u'/' + ResultFileName(when);
}

QString GetFileFolder(const QString& path) {
    const qsizetype lastSlash = path.lastIndexOf(u'/');
    return lastSlash < 0 ? appState().DataFolder + u'/' : path.left(lastSlash + 1);
}

} // namespace results
