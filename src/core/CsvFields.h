#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Fields of the program's CSV recordings: each in double quotes, quotes inside it doubled.
namespace csv {

QString QuotedField(const QString& text);
// The quoted fields joined by the separator.
QString QuotedLine(const QStringList& fields, QChar separator = u',');

} // namespace csv
