/*
 * Streams a range of report records into a CSV file, using the visible columns as they stand at
 * the start. Each record's cells are formatted into one reused list, turned into a line and
 * gathered into blocks. The blocks go to a temporary file that takes the target's place only at
 * the commit.
 */
#include "data/reports/ReportCsvFile.h"

#include "data/reports/ReportColumns.h"
#include "data/reports/ReportExport.h"
#include "data/reports/clsReportsOrvix.h"

#include <QSaveFile>

namespace report {

QString WriteReportCsv(const clsReportsOrvix& reader, const ReportColumns& columns, const QString& separator,
                       int first, int last, const QString& path, const std::function<bool()>& afterLine) {
    QList<CsvColumn> csvColumns;
    for (int entry = 0; entry < ReportColumns::Count; ++entry)
        if (columns[entry].visible)
            csvColumns.append({entry, columns[entry].caption});
    const ReportCsv csv(csvColumns, separator);
    // One text a column, refilled for every record: no allocation per cell.
    QList<QString> cells(csvColumns.size());
    // The result refers to the shared cells, so each call overwrites the texts of the record
    // before.
    const auto cellsOf = [&](int record) -> const QList<QString>& {
        for (qsizetype i = 0; i < csvColumns.size(); ++i) {
            cells[i].truncate(0);
            reader.AppendRecordValueAt(cells[i], record, columns[csvColumns[i].entry].field,
                                       ResultType::Formatted);
        }
        return cells;
    };
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    // The second heading line takes its units from the first record; an empty range gets no
    // heading and commits an empty file.
    QString lines = ok && first <= last ? csv.Heading(cellsOf(first)) : QString();
    // Written in blocks of about half a megabyte.
    constexpr qsizetype blockSize = 1 << 19;
    for (int record = first; ok && record <= last; ++record) {
        csv.AppendRecord(lines, cellsOf(record));
        if (lines.size() >= blockSize || record == last) {
            ok = file.write(lines.toUtf8()) >= 0;
            lines.truncate(0); // keeps its room for the next block
        }
        // Leaving without a commit makes QSaveFile drop what was written.
        if (afterLine && !afterLine())
            return {};
    }
    if (ok && file.commit())
        return {};
    return path + QStringLiteral(": ") + file.errorString();
}

} // namespace report
