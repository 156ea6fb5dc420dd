#pragma once

#include "core/StandardBoxes.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The CPU window's recording of its live values, SensCPU.csv in DataFolder: a header once per
// run of the program, then one line per complete pass, each appended and flushed.
namespace senscpu {

struct Column {
    int channel = 0;
    QString name;   // the channel's label
    QString unit;   // the result's unit
    QString signal; // the texts shown
    QString result;
};

QString FilePath();
// " Date;Time;" then "n. name(uV);n. name(unit);" per column.
QString HeaderLine(const QList<Column>& columns);
// "yyyy.MM.dd;hh:mm:ss;" then "signal;result;" per column.
QString DataLine(const QDateTime& when, const QList<Column>& columns);
// Appends a data line, the header before it unless headerWritten, which it then sets. A file
// that cannot be written gives the error, and headerWritten stays as it was.
RunTimeError Append(const QList<Column>& columns, const QDateTime& when, bool& headerWritten);

} // namespace senscpu
