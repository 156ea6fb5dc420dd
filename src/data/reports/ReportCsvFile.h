#pragma once

#include <QString>

#include <functional>

class ReportColumns;
class clsReportsOrvix;

namespace report {

// Converts records first..last of the reader's loaded report into the CSV file at path: the
// visible columns of the table in their order, each record's cells as the grid shows them.
// The file is replaced only when the whole conversion was written; until then the old one
// stays. afterLine runs after each record and may stop the conversion by returning false (the
// file is then left as it was). Empty when the file was written, else why not.
QString WriteReportCsv(const clsReportsOrvix& reader, const ReportColumns& columns, const QString& separator,
                       int first, int last, const QString& path, const std::function<bool()>& afterLine = {});

} // namespace report
