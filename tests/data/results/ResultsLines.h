#pragma once

#include <QDateTime>
#include <QLocale>
#include <QStringList>

// A data line of the live results' recording as the tests expect it: the short date, a blank and
// the time, then the texts, every field quoted and followed by ";".
inline QString ResultsDataLine(const QDateTime& when, const QStringList& texts) {
    QString line = QStringLiteral("\"%1 %2\";")
                       .arg(QLocale::system().toString(when.date(), QLocale::ShortFormat),
                            when.toString(QStringLiteral("hh:mm:ss")));
    for (const QString& t : texts)
        line += u'"' + t + QStringLiteral("\";");
    return line;
}
