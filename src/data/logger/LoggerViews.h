#pragma once

#include "data/logger/LoggerRecords.h"
#include "data/logger/LoggerSessions.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>

// The texts and chart pages the data-logger window shows of sessions and their values.
namespace datalogger {

constexpr int SessionColumnCount = 7;
constexpr int RecordColumnCount = 4;
constexpr int ChartPagePoints = 200;

// Date and time in the locale's short date form, with the seconds.
QString GeneralDateTime(const QDateTime& time, const QLocale& locale);
// A serial number as eight digits.
QString SerialText(quint32 serial);

// Session column 6: the logged quantity's name, then the session's format and unit in brackets.
// Sessions started before 15 August 2012 logged O2 whatever their block number says.
QString SessionTypeText(const LoggerSession& session, const QString& blockName, const QString& unitName);
bool LoggedBeforeBlockNumbers(const LoggerSession& session);

// The seven cells of a session row.
QStringList SessionRowTexts(const LoggerSession& session, const QString& typeText, const QLocale& locale);

// Value column 2: the value scaled by its decimals and the session's unit.
QString RecordValueText(const LoggerRecord& record, const QString& unitName);

// Pages of the chart: 0 .. (index of the last value) div 200.
int LastChartPage(qsizetype values);

// Page v of the chart: values 200 v .. 200 v + 199, each scaled by its decimals and labelled with
// the time of day; the axis title names the page's first and last time and its number of points.
struct ChartPage {
    QList<QPointF> points;
    QStringList labels;
    QString axisTitle;
};
ChartPage ChartPageOf(const QList<LoggerRecord>& records, int page, const QLocale& locale);

// "DataLogger_", the serial as eight digits, "_", the session number, ".csv".
QString ExportFileName(const LoggerSession& session);

} // namespace datalogger
