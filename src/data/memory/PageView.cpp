/*
 * Formats one cell's four bytes for display and builds text from grid cells. PageViewOf joins
 * bytes with byte 0 lowest and passes the wider values through GroupedNumber; nothing here keeps
 * state.
 */
#include "data/memory/PageView.h"

namespace flashee {

PageViewTexts PageViewOf(const ModuleMemoryImage::Cell& b) {
    PageViewTexts out;
    for (std::size_t k = 0; k < 4; ++k) {
        out.decimal[k] = QString::number(b[k]);
        out.binary[k] = QStringLiteral("%1").arg(b[k], 8, 2, QLatin1Char('0'));
    }
    // Bytes 1, 2, 0, 0 give low16 = 2 * 256 + 1 = 513.
    const qint64 low16 = b[1] * 256 + b[0];
    const qint64 high16 = b[3] * 256 + b[2];
    const qint64 value24 = b[2] * 65536 + low16;
    // The factor is widened to qint64 because a top byte of 128 or more would overflow an int.
    const qint64 value32 = b[3] * qint64(16777216) + value24;
    out.unsignedValues = {QString::number(low16), QString::number(high16), GroupedNumber(value24),
                          GroupedNumber(value32)};
    // Zero bytes show as -32768 in the 16-bit form, and 32768 shows as 0.
    out.offsetValues = {QString::number(low16 - 32768), QString::number(high16 - 32768),
                        GroupedNumber(value24 - 8388608), GroupedNumber(value32 - 2147483648LL)};
    return out;
}

QString GroupedNumber(qint64 value) {
    const QString digits = QString::number(value < 0 ? -value : value);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A blank goes in where the digits still to come divide by three: for 4294967295 before
        // indexes 1, 4 and 7.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u' ';
        out += digits.at(i);
    }
    return value < 0 ? QStringLiteral("-") + out : out;
}

// Both bounds are inclusive; a last row below the first gives an empty text.
QString SelectionText(int firstRow, int lastRow, int firstColumn, int lastColumn,
                      const std::function<QString(int row, int column)>& cell) {
    QString out;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column)
            out += cell(row, column) + u'\t';
        out += QStringLiteral("\r\n");
    }
    return out;
}

} // namespace flashee
