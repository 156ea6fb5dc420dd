/*
 * Builds CSV text field by field, quoting before joining, so a separator inside a field stays
 * data.
 */
#include "core/CsvFields.h"

namespace csv {

QString QuotedField(const QString& text) {
    QString inner = text;
    // Must come before the outer quotes are added, or those would be doubled too.
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString QuotedLine(const QStringList& fields, QChar separator) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted << QuotedField(field);
    return quoted.join(separator);
}

} // namespace csv
