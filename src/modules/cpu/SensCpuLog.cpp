/*
 * Builds the lines of a semicolon-separated log and appends them to the file, which is opened anew
 * for each call and closed when the call ends. The caller keeps the headerWritten flag between
 * calls. The header is built from the columns of the call that writes it, so later calls need the
 * same columns in the same order to stay under their headings.
 */
#include "modules/cpu/SensCpuLog.h"

#include "core/AppState.h"

#include <QFile>

namespace senscpu {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

RunTimeError fileError(const QFile& file) {
    return {75, file.fileName(), file.errorString()};
}

} // namespace

QString FilePath() {
    return appState().DataFolder + QStringLiteral("/SensCPU.csv");
}

QString HeaderLine(const QList<Column>& columns) {
    QString line = QStringLiteral(" Date;Time;");
    for (const Column& c : columns) {
        const QString name = QString::number(c.channel) + QStringLiteral(". ") + c.name;
        // Two headings per column, matching the signal and result of DataLine: channel 2 named
        // Tox0 in ppm gives "2. Tox0(uV);2. Tox0(ppm);".
        line += name + QStringLiteral("(uV);") + name + u'(' + c.unit + QStringLiteral(");");
    }
    return line;
}

QString DataLine(const QDateTime& when, const QList<Column>& columns) {
    QString line = when.toString(QStringLiteral("yyyy.MM.dd;hh:mm:ss;"));
    for (const Column& c : columns)
        line += c.signal + u';' + c.result + u';';
    return line;
}

RunTimeError Append(const QList<Column>& columns, const QDateTime& when, bool& headerWritten) {
    QFile file(FilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return fileError(file);
    QByteArray bytes;
    if (!headerWritten)
        bytes += (HeaderLine(columns) + LineEnd).toUtf8();
    bytes += (DataLine(when, columns) + LineEnd).toUtf8();
    // A short write counts as an error just like a failed flush. The flag is set only after both
    // succeed, so the next call tries the header again.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fileError(file);
    headerWritten = true;
    return {};
}

} // namespace senscpu
