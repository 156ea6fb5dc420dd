/*
 * Builds the whole export in memory, then writes it in one go, so a stop or a failure leaves the
 * old file in place. No records give a file with the heading alone.
 */
#include "data/logger/LoggerCsv.h"

#include "core/Encodings.h"
#include "data/logger/LoggerViews.h"

#include <QSaveFile>

namespace datalogger {

namespace {

void appendField(QString& line, const QString& field) {
    line += field;
    line += u';';
}

} // namespace

QString WriteLoggerCsv(const QList<LoggerRecord>& records, const QString& path, const QLocale& locale,
                       const std::function<bool()>& afterLine) {
    QLocale numbers = locale;
    // Group separators are left out, so 1234 stays "1234" in a locale that would otherwise group
    // its digits.
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    QString lines;
    for (const char* heading : {"#", "DateTime", "Value", "Status"})
        appendField(lines, QString::fromLatin1(heading));
    lines += QStringLiteral("\r\n");
    for (qsizetype i = 0; i < records.size(); ++i) {
        const LoggerRecord& r = records[i];
        appendField(lines, QString::number(i + 1));
        appendField(lines, GeneralDateTime(r.Time, locale));
        appendField(lines, numbers.toString(modMain::ScaleByDecimalCode(r.Value, r.Dp), 'g',
                                            QLocale::FloatingPointShortest));
        appendField(lines, QString::number(r.Status));
        lines += QStringLiteral("\r\n");
        // A stop gives the same empty result as a success; a caller that must tell them apart has
        // to remember what afterLine returned.
        if (afterLine && !afterLine())
            return {};
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit(); leaving before that discards the temporary
    // file.
    if (file.open(QIODevice::WriteOnly) && file.write(lines.toUtf8()) >= 0 && file.commit())
        return {};
    return path + QStringLiteral(": ") + file.errorString();
}

} // namespace datalogger
