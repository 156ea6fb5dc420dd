#pragma once

#include "data/logger/LoggerRecords.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>

// The data logger's export of one session: fields ended by ";" and not quoted, lines ended by
// CR LF; "#", "DateTime", "Value", "Status", then one line a value: its number from 1, its time,
// the value scaled by its decimals in the locale's number form, its status.
namespace datalogger {

// The file is replaced only when every line was written; until then the old one stays.
// afterLine runs after each value and may stop the export by returning false (nothing is then
// written). Empty when the file was written, else why not.
QString WriteLoggerCsv(const QList<LoggerRecord>& records, const QString& path, const QLocale& locale,
                       const std::function<bool()>& afterLine = {});

} // namespace datalogger
