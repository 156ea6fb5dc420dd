/*
 * Turns the grid's cell texts into CSV lines or clipboard text. For the CSV, a cell is first
 * cleaned of surplus blanks, then its column's kind decides whether it is written whole, cut down
 * to its number or split into two items. The heading and the record lines follow the same kinds,
 * so both must give each column the same number of items. The helpers pass views into the cleaned
 * text, which must outlive them.
 */
#include "data/reports/ReportExport.h"

#include <QVarLengthArray>

namespace report {

namespace {

const QString CrLf = QStringLiteral("\r\n");

using Words = QVarLengthArray<QStringView, 8>;

// The words of a text that TrimJW has cleaned.
Words wordsOf(QStringView text) {
    // "CO: 12.3 ppm" gives three words. A blank right after another would add an empty word and
    // shift the indexes the heading uses, which is why the text must be cleaned first.
    Words words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == u' ') {
            if (i > start || i < text.size())
                words.append(text.sliced(start, i - start));
            start = i + 1;
        }
    return words;
}

bool isBlank(QChar c) {
    return c == u' ';
}

// Where the next blank from `from` on stands, -1 for none; the conversion asks this of every
// cell, and a plain loop costs a fraction of a general search.
qsizetype blankAt(QStringView text, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i)
        if (isBlank(text[i]))
            return i;
    return -1;
}

qsizetype lastBlank(QStringView text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (isBlank(text[i]))
            return i;
    return -1;
}

// True when TrimJW would leave text as it is: the common case, which needs no copy.
bool isTrim(QStringView text) {
    if (text.isEmpty())
        return true;
    if (isBlank(text.front()) || isBlank(text.back()))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (isBlank(text[i]) && isBlank(text[i - 1]))
            return false;
    return true;
}

// SplitOutputCell over a cell that TrimJW has cleaned, without copies.
struct OutputParts {
    QStringView name, value, unit, level, levelUnit;
};

// For "CO: 12.3 ppm; 2500 mV" the name ends at blank 3, word 1 is "12.3" and word 2, "ppm;", ends
// the search: value "12.3", unit "ppm", level "2500", level unit "mV". Without a word ending in
// ";" only the name is set.
OutputParts splitOutput(QStringView trimmed) {
    OutputParts parts;
    const qsizetype nameEnd = blankAt(trimmed);
    parts.name = trimmed.first(nameEnd < 0 ? trimmed.size() : nameEnd);
    // The words after the name, up to the first that ends in ";" (the unit).
    QStringView secondWord;
    // A text of one word has no blank, so nameEnd is -1 and the loop must not run: start would be
    // 0 and the name would be taken for word 1.
    for (qsizetype start = nameEnd + 1, index = 1; nameEnd >= 0; ++index) {
        qsizetype end = blankAt(trimmed, start);
        if (end < 0)
            end = trimmed.size();
        const QStringView word = trimmed.sliced(start, end - start);
        if (index == 1)
            secondWord = word;
        if (word.endsWith(u';')) {
            // In "CO: ppm; 2500 mV" the unit is itself word 1, so the value stays empty instead of
            // repeating it.
            if (index >= 2)
                parts.value = secondWord;
            parts.unit = word.chopped(1);
            // In a cleaned text a blank after the unit means that another word follows. If it is
            // the only one, it becomes both level and level unit.
            if (end < trimmed.size()) {
                const qsizetype levelEnd = blankAt(trimmed, end + 1);
                parts.level = trimmed.sliced(end + 1, (levelEnd < 0 ? trimmed.size() : levelEnd) - end - 1);
                parts.levelUnit = trimmed.sliced(lastBlank(trimmed) + 1);
            }
            break;
        }
        if (end == trimmed.size())
            break;
        start = end + 1;
    }
    return parts;
}

} // namespace

// The view points into cell or into scratch, so it holds only until either of them changes.
QStringView ReportCsv::cleaned(const QString& cell, QString& scratch) {
    if (isTrim(cell))
        return cell;
    scratch = TrimJW(cell);
    return scratch;
}

QString TrimJW(const QString& ss) {
    if (isTrim(ss))
        return ss;
    QString out;
    out.reserve(ss.size());
    for (const QChar c : ss) {
        // Skips leading blanks and repeats, so at most one blank can be left at the end, which the
        // chop below removes.
        if (isBlank(c) && (out.isEmpty() || isBlank(out.back())))
            continue;
        out.append(c);
    }
    if (!out.isEmpty() && isBlank(out.back()))
        out.chop(1);
    return out;
}

OutputCell SplitOutputCell(const QString& cell) {
    const QString trimmed = TrimJW(cell);
    const OutputParts parts = splitOutput(trimmed);
    // The parts are views into the local trimmed text and have to be copied before it goes.
    return {parts.name.toString(), parts.value.toString(), parts.unit.toString(), parts.level.toString(),
            parts.levelUnit.toString()};
}

// The limits match the entry constants of ReportColumns and must move with them. Entries 3..10 and
// those from 22 on fall through to Quantity.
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

// The separator follows every item, so a line also ends with one before its CR LF.
void ReportCsv::item(Line& line, QStringView text) const {
    const auto chars = [](QStringView v) { return reinterpret_cast<const char16_t*>(v.utf16()); };
    line += u'"';
    line.append(chars(text), std::size_t(text.size()));
    line += u'"';
    line.append(chars(separator_), std::size_t(separator_.size()));
}

QString ReportCsv::Heading(const QList<QString>& firstCells) const {
    // Heading and AppendRecord build in the same member although both are const, so calls on one
    // object must not overlap.
    Line& out = line_;
    out.clear();
    for (const CsvColumn& c : columns_) {
        item(out, c.caption);
        // An output fills two items in every line, value and level, so its caption is written
        // twice to keep the columns aligned.
        if (CsvKindOfEntry(c.entry) == CsvKind::Output)
            item(out, c.caption);
    }
    out += u"\r\n";
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        const QString sample = TrimJW(firstCells.value(i));
        switch (CsvKindOfEntry(columns_[i].entry)) {
        case CsvKind::Text:
            item(out, u" ");
            break;
        case CsvKind::Quantity: {
            // The quantity's name with its colon, and its unit.
            const Words words = wordsOf(sample);
            // "CO: 12.3 ppm" gives "CO: ppm" here, while AppendRecord writes the "12.3". With
            // fewer than three words a single blank holds the column's place.
            item(out,
                 words.size() < 3 ? QStringLiteral(" ") : words[0].toString() + u' ' + words[2].toString());
            break;
        }
        case CsvKind::State:
            item(out, sample.section(u';', 0, 0));
            break;
        case CsvKind::Output: {
            // The placeholder has no parts to split; written twice, it still fills both of the
            // output's columns.
            if (sample == u"---") {
                item(out, sample);
                item(out, sample);
                break;
            }
            const OutputParts parts = splitOutput(sample);
            item(out, parts.name.toString() + u' ' + parts.unit.toString());
            item(out, parts.levelUnit);
            break;
        }
        }
    }
    out += u"\r\n";
    return QString::fromUtf16(out.data(), qsizetype(out.size()));
}

// Appends to text instead of replacing it, so a caller can gather many lines before writing them
// out.
void ReportCsv::AppendRecord(QString& text, const QList<QString>& cells) const {
    Line& out = line_;
    out.clear();
    static const QString missing;
    QString scratch;
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        // A column without a cell is treated as empty, so the line keeps its full number of items.
        // The shared empty string gives the view something lasting to point to.
        const QStringView cell = cleaned(i < cells.size() ? cells[i] : missing, scratch);
        switch (CsvKindOfEntry(columns_[i].entry)) {
        case CsvKind::Text:
        case CsvKind::State:
            item(out, cell);
            break;
        case CsvKind::Quantity: {
            // Word 1 when there are three words or more: the cleaned cell has two blanks.
            const qsizetype first = blankAt(cell);
            // In "CO: 12.3 ppm" the blanks stand at 3 and 8, so four characters from place 4 are
            // cut out: "12.3". A cell with fewer than two blanks is written whole.
            const qsizetype second = first < 0 ? -1 : blankAt(cell, first + 1);
            item(out, second < 0 ? cell : cell.sliced(first + 1, second - first - 1));
            break;
        }
        case CsvKind::Output: {
            if (cell == u"---") {
                item(out, cell);
                item(out, cell);
                break;
            }
            const OutputParts parts = splitOutput(cell);
            item(out, parts.value);
            item(out, parts.level);
            break;
        }
        }
    }
    out += u"\r\n";
    // The line is UTF-16 already, and QChar has the layout of char16_t, so it is appended without
    // conversion.
    text.append(reinterpret_cast<const QChar*>(out.data()), qsizetype(out.size()));
}

// Column 0 leads every row whatever the chosen columns are, so a block that starts at column 0
// holds it twice. A row range that is empty leaves only the heading line.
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
