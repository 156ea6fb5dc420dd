/*
 * Turns sessions and records into the strings, chart points and file names that are shown or
 * exported. The functions keep no state of their own: the locale, unit and block names are passed
 * in, and fixed words come from the application's dictionary. GeneralDateTime is shared by the
 * table texts and the chart, which cuts its labels out of that function's result.
 */
#include "data/logger/LoggerViews.h"

#include "core/AppState.h"
#include "core/Encodings.h"

namespace datalogger {

namespace {

QString text(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

} // namespace

// The time has a fixed 24-hour form whatever the locale, so a valid stamp ends in a space and
// eight characters. ChartPageOf relies on this.
QString GeneralDateTime(const QDateTime& time, const QLocale& locale) {
    return locale.toString(time.date(), QLocale::ShortFormat) + u' ' +
           time.toString(QStringLiteral("HH:mm:ss"));
}

QString SerialText(quint32 serial) {
    // Pads with zeros on the left: 1234 becomes 00001234.
    return QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0'));
}

bool LoggedBeforeBlockNumbers(const LoggerSession& session) {
    return session.Start.date() < QDate(2012, 8, 15);
}

QString SessionTypeText(const LoggerSession& session, const QString& blockName, const QString& unitName) {
    const QString name = LoggedBeforeBlockNumbers(session) ? QStringLiteral("O2") : blockName;
    return name + QStringLiteral(" [") + modMain::FormatByDecimalCode(session.Dp, 0) + unitName +
           QStringLiteral("]");
}

QStringList SessionRowTexts(const LoggerSession& session, const QString& typeText, const QLocale& locale) {
    // The order is the column order of the session table, and the number of cells has to stay
    // equal to SessionColumnCount.
    return {QString::number(session.Number),
            SerialText(session.Serial),
            GeneralDateTime(session.Start, locale),
            GeneralDateTime(session.End, locale),
            QString::number(session.Count),
            QString::number(session.Avr),
            typeText};
}

QString RecordValueText(const LoggerRecord& record, const QString& unitName) {
    return modMain::FormatByDecimalPoint(record.Value, record.Dp) + u' ' + unitName;
}

int LastChartPage(qsizetype values) {
    // Pages count from 0: 200 values end on page 0, 201 on page 1. No values also give page 0.
    return values > 0 ? int((values - 1) / ChartPagePoints) : 0;
}

ChartPage ChartPageOf(const QList<LoggerRecord>& records, int page, const QLocale& locale) {
    ChartPage shown;
    const qsizetype first = qsizetype(page) * ChartPagePoints;
    // With 450 values, page 2 runs from 400 to 449. Page 3 would start at 600, past the last
    // value, and comes back empty, as does a negative page.
    const qsizetype last = std::min(first + ChartPagePoints, records.size()) - 1;
    if (first < 0 || first > last)
        return shown;
    for (qsizetype i = first; i <= last; ++i) {
        const LoggerRecord& r = records[i];
        // x starts again at 0 on each page, so a point's x is also the index of its label.
        shown.points.append(QPointF(double(i - first), modMain::ScaleByDecimalCode(r.Value, r.Dp)));
        // The last nine characters are the space and the time; trimming leaves 08:15:30.
        shown.labels.append(GeneralDateTime(r.Time, locale).right(9).trimmed());
    }
    shown.axisTitle = text("txtFluv_023") + QStringLiteral(": [") +
                      GeneralDateTime(records[first].Time, locale) + QStringLiteral("] - [") +
                      GeneralDateTime(records[last].Time, locale) + QStringLiteral("], ") +
                      text("txtFluv_024") + QStringLiteral(": ") + QString::number(shown.points.size());
    return shown;
}

QString ExportFileName(const LoggerSession& session) {
    return QStringLiteral("DataLogger_") + SerialText(session.Serial) + u'_' +
           QString::number(session.Number) + QStringLiteral(".csv");
}

} // namespace datalogger
