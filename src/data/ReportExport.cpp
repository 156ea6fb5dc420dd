/*
 * Turns the display texts of report cells into CSV records and tab-separated text. For CSV, TrimJW
 * first reduces runs of blanks, so that wordsOf can split at single spaces, and CsvKindOfEntry
 * then decides which words of the cell are kept. Heading and AppendRecord walk the same column
 * list and must agree on the number of fields: two for an output, one for the other kinds.
 */
#include "data/ReportExport.h"

#include <QVarLengthArray>

namespace report {

namespace {

const QString CrLf = QStringLiteral("\r\n");

using Words = QVarLengthArray<QStringView, 8>;

// The words of a text that TrimJW has cleaned.
Words wordsOf(QStringView text) {
    // The words are views into the text, not copies, so the text must outlive them. A double blank
    // would give an empty word and shift the positions that callers rely on.
    Words words;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u' ', start);
        if (end < 0)
            end = text.size();
        words.append(text.sliced(start, end - start));
        start = end + 1;
    }
    return words;
}

bool isBlank(QChar c) {
    return c == u' ';
}

// True when TrimJW would leave text as it is: the common case, which needs no copy.
bool isTrim(QStringView text) {
    if (text.isEmpty())
        return true;
    if (isBlank(text.front()) || isBlank(text.back()))
        return false;
    return !text.contains(QStringLiteral("  "));
}

} // namespace

QString TrimJW(const QString& ss) {
    if (isTrim(ss))
        return ss;
    QString out;
    out.reserve(ss.size());
    for (const QChar c : ss) {
        // A blank is dropped at the start or after another blank, so at most one is left at the
        // end for the chop below.
        if (isBlank(c) && (out.isEmpty() || isBlank(out.back())))
            continue;
        out.append(c);
    }
    if (!out.isEmpty() && isBlank(out.back()))
        out.chop(1);
    return out;
}

// The first word after the name that ends in ";" is the unit, and the rest is placed around it.
// "CO: 12 ppm; 480 mV" gives the unit at index 2, so name "CO:", value "12", unit "ppm", level
// "480", level unit "mV". Without such a word only the name is filled.
OutputCell SplitOutputCell(const QString& cell) {
    const QString trimmed = TrimJW(cell);
    const Words words = wordsOf(trimmed);
    OutputCell parts;
    if (words.isEmpty())
        return parts;
    parts.name = words[0].toString();
    qsizetype unit = -1;
    for (qsizetype i = 1; i < words.size() && unit < 0; ++i)
        if (words[i].endsWith(u';'))
            unit = i;
    if (unit < 0)
        return parts;
    // With the unit directly after the name, at index 1, there is no value and it stays empty.
    if (unit >= 2)
        parts.value = words[1].toString();
    parts.unit = words[unit].chopped(1).toString();
    if (unit + 1 < words.size()) {
        parts.level = words[unit + 1].toString();
        parts.levelUnit = words.back().toString();
    }
    return parts;
}

// Entries 3 to 10 and those from 22 on fall through to Quantity.
CsvKind CsvKindOfEntry(int entry) {
    if (entry <= 2)
        return CsvKind::Text;
    if (entry >= 11 && entry <= 18)
        return CsvKind::Output;
    if (entry >= 19 && entry <= 21)
        return CsvKind::State;
    return CsvKind::Quantity;
}

ReportCsv::ReportCsv(QList<CsvColumn> columns, QString separator)
    : columns_(std::move(columns)), separator_(std::move(separator)) {}

void ReportCsv::item(QString& out, QStringView text) const {
    out.append(u'"');
    out.append(text);
    out.append(u'"');
    out.append(separator_);
}

// Writes two lines: the captions, then names and units taken from the sample cells. An output's
// caption is written twice, to stand above both its value and its level.
QString ReportCsv::Heading(const QList<QString>& firstCells) const {
    QString out;
    for (const CsvColumn& c : columns_) {
        item(out, c.caption);
        if (CsvKindOfEntry(c.entry) == CsvKind::Output)
            item(out, c.caption);
    }
    out.append(CrLf);
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        // value(i) gives an empty text when there are fewer cells than columns, so the line keeps
        // its full number of fields.
        const QString sample = TrimJW(firstCells.value(i));
        switch (CsvKindOfEntry(columns_[i].entry)) {
        case CsvKind::Text:
            item(out, u" ");
            break;
        case CsvKind::Quantity: {
            // The quantity's name with its colon, and its unit.
            const Words words = wordsOf(sample);
            item(out,
                 words.size() < 3 ? QStringLiteral(" ") : words[0].toString() + u' ' + words[2].toString());
            break;
        }
        case CsvKind::State:
            item(out, sample.section(u';', 0, 0));
            break;
        case CsvKind::Output: {
            // An output without a value still fills both of its fields, or the columns after it
            // would shift.
            if (sample == u"---") {
                item(out, sample);
                item(out, sample);
                break;
            }
            const OutputCell parts = SplitOutputCell(sample);
            item(out, parts.name + u' ' + parts.unit);
            item(out, parts.levelUnit);
            break;
        }
        }
    }
    out.append(CrLf);
    return out;
}

void ReportCsv::AppendRecord(QString& out, const QList<QString>& cells) const {
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        const QString cell = TrimJW(cells.value(i));
        switch (CsvKindOfEntry(columns_[i].entry)) {
        case CsvKind::Text:
        case CsvKind::State:
            item(out, cell);
            break;
        case CsvKind::Quantity: {
            const Words words = wordsOf(cell);
            // "O2: 20 %" gives "20", since the heading holds the name and unit; a cell of fewer
            // than three words, such as "---", is written whole.
            item(out, words.size() < 3 ? QStringView(cell) : words[1]);
            break;
        }
        case CsvKind::Output: {
            if (cell == u"---") {
                item(out, cell);
                item(out, cell);
                break;
            }
            const OutputCell parts = SplitOutputCell(cell);
            item(out, parts.value);
            item(out, parts.level);
            break;
        }
        }
    }
    out.append(CrLf);
}

// Both ranges include their last index. Column 0 leads each row under the "#" heading, and a
// lastRow below firstRow gives the heading line alone.
QString CopyText(const QList<QString>& captions, int firstRow, int lastRow, int firstColumn, int lastColumn,
                 const std::function<QString(int row, int column)>& cell,
                 const std::function<void(int row)>& afterRow) {
    const QChar tab(u'\t');
    QString text = QStringLiteral("#");
    for (int c = firstColumn; c <= lastColumn; ++c)
        text += tab + captions.value(c);
    text += tab + CrLf;
    for (int r = firstRow; r <= lastRow; ++r) {
        text += cell(r, 0);
        for (int c = firstColumn; c <= lastColumn; ++c)
            text += tab + cell(r, c);
        text += tab + CrLf;
        if (afterRow)
            afterRow(r);
    }
    return text;
}

} // namespace report
