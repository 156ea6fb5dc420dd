#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <string>

// The report grid's two ways out: the clipboard text of a block of cells and the CSV
// conversion of its records. Both work on the grid's cell texts, so that they write what the
// grid shows.
namespace report {

// ss without blanks around it and with every run of blanks as one blank.
QString TrimJW(const QString& ss);

// The parts of an output cell ("CO: 12.3 ppm; 2500 mV") after TrimJW, split at the word that
// ends in ";" (the unit): value is the word between the name and the unit (empty when there
// is none), level the word after the unit, levelUnit the last word. Missing parts are empty.
struct OutputCell {
    QString name;
    QString value;
    QString unit; // without its ";"
    QString level;
    QString levelUnit;
};
OutputCell SplitOutputCell(const QString& cell);

// How the CSV writes a column, by its entry in the grid's column table (not by its caption,
// which a language changes): # and date and time and status as text, the outputs (entries
// 11..18) split into value and level, relays and PWM3 (19..21) whole, others as quantities.
enum class CsvKind { Text, Quantity, Output, State };
CsvKind CsvKindOfEntry(int entry);

struct CsvColumn {
    int entry = 0;
    QString caption;
};

// Writes the CSV lines, each item in double quotes followed by the separator, each line ended
// by CR LF: two heading lines from the captions and the first record's cells, then one line a
// record.
class ReportCsv {
public:
    ReportCsv(QList<CsvColumn> columns, QString separator);
    // Heading lines 1 and 2; firstCells are the first exported record's cells, one a column.
    QString Heading(const QList<QString>& firstCells) const;
    // Appends the line of one record to out.
    void AppendRecord(QString& out, const QList<QString>& cells) const;

private:
    using Line = std::u16string;
    void item(Line& line, QStringView text) const;
    // The cell as TrimJW leaves it: itself when it is clean already, else cleaned into scratch.
    static QStringView cleaned(const QString& cell, QString& scratch);
    QList<CsvColumn> columns_;
    QString separator_;
    // The line being built, kept for its room.
    mutable Line line_;
};

// The clipboard text of grid rows firstRow..lastRow and grid columns firstColumn..lastColumn:
// "#", then TAB and the caption of each column, then TAB; per row its column-0 text, TAB and
// each cell, then TAB; every line ended by CR LF. cell(row, column) gives a grid cell;
// afterRow runs after each row.
QString CopyText(const QList<QString>& captions, int firstRow, int lastRow, int firstColumn, int lastColumn,
                 const std::function<QString(int row, int column)>& cell,
                 const std::function<void(int row)>& afterRow = {});

} // namespace report
