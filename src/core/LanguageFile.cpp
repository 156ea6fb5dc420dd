/*
 * Turns the bytes of a language file into trimmed lines and those lines into dictionary entries.
 * DecodeLanguageLines picks the code unit from the byte-order mark and cuts at CR LF;
 * ParseLanguageLines then splits the lines into key and text. The two share no state, so a caller
 * can check the decoding result before the dictionary is touched.
 */
#include "core/LanguageFile.h"

namespace modMain {

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

namespace {

// Ties a byte-order mark to its encoding and to the bytes per code unit. The lengths in the table
// are explicit because some marks contain NUL bytes.
struct Mark {
    QByteArray bytes;
    LanguageEncoding encoding;
    int unit;
};

// Tested in this order: FF FE 00 00 is UTF-32, not UTF-16 followed by a NUL.
const Mark marks[] = {
    {QByteArray("\xFF\xFE\x00\x00", 4), LanguageEncoding::Utf32LE, 4},
    {QByteArray("\x00\x00\xFE\xFF", 4), LanguageEncoding::Utf32BE, 4},
    {QByteArray("\xFF\xFE", 2), LanguageEncoding::Utf16LE, 2},
    {QByteArray("\xFE\xFF", 2), LanguageEncoding::Utf16BE, 2},
    {QByteArray("\xEF\xBB\xBF", 3), LanguageEncoding::Utf8, 1},
};

// Needs a whole unit readable at p, which the caller's loop condition ensures. The bytes 41 01
// give 0x0141 in little-endian order, as 01 41 do in big-endian. Each byte is widened before its
// shift, so a high top byte cannot run into a sign bit.
char32_t codeUnit(const uchar* p, LanguageEncoding encoding) {
    switch (encoding) {
    case LanguageEncoding::Utf32LE:
        return char32_t(p[0]) | char32_t(p[1]) << 8 | char32_t(p[2]) << 16 | char32_t(p[3]) << 24;
    case LanguageEncoding::Utf32BE:
        return char32_t(p[3]) | char32_t(p[2]) << 8 | char32_t(p[1]) << 16 | char32_t(p[0]) << 24;
    case LanguageEncoding::Utf16LE:
        return char32_t(p[0]) | char32_t(p[1]) << 8;
    case LanguageEncoding::Utf16BE:
        return char32_t(p[1]) | char32_t(p[0]) << 8;
    default:
        return p[0];
    }
}

} // namespace

LanguageLines DecodeLanguageLines(const QByteArray& bytes) {
    LanguageLines result;
    qsizetype pos = 0;
    int unit = 1;
    for (const Mark& mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            result.encoding = mark.encoding;
            unit = mark.unit;
            // Skips the mark, which would otherwise become the first character of the first key.
            pos = mark.bytes.size();
            break;
        }
    }
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    QString line;
    // A trailing part of a code unit is no unit.
    for (; pos + unit <= bytes.size(); pos += unit) {
        const char32_t code = codeUnit(data + pos, result.encoding);
        // Only the 32-bit encodings can get here. The unfinished line is dropped; the finished
        // ones are returned.
        if (code > 0x10FFFF) {
            result.ok = false;
            return result;
        }
        // UTF-16 units, surrogates included, go in as they are; a 32-bit code beyond the
        // 16-bit range becomes its surrogate pair.
        if (code > 0xFFFF) {
            const char32_t ucs4[1] = {code};
            line += QString::fromUcs4(ucs4, 1);
        } else {
            line += QChar(char16_t(code));
        }
        // The pair is looked for after its LF was appended: "a", CR, LF has size 3 and is cut back
        // to "a". A lone CR or LF stays in the line as text.
        if (code == u'\n' && line.size() >= 2 && line.at(line.size() - 2) == u'\r') {
            line.chop(2);
            result.lines.append(TrimBlanks(line));
            line.clear();
        }
    }
    return result;
}

void ParseLanguageLines(const QStringList& lines, QHash<QString, QString>& dictionary) {
    static const QString separator = QStringLiteral("||");
    static const QString lineBreak = QStringLiteral("|NL|");
    for (const QString& line : lines) {
        if (line.isEmpty() || line == u"'")
            continue;
        const QStringList parts = line.split(separator);
        // Tested before the part count, because a bare "End" has only one part and would be
        // skipped instead of ending the parse.
        if (parts.first() == u"End")
            return;
        if (parts.size() < 2)
            continue;
        const QString key = TrimBlanks(parts.at(0));
        if (key.isEmpty())
            continue;
        QString text = TrimBlanks(parts.at(1));
        // Only the first "|NL|" becomes a line break.
        const qsizetype at = text.indexOf(lineBreak);
        if (at >= 0)
            text.replace(at, lineBreak.size(), QStringLiteral("\r\n"));
        // A later entry replaces an earlier one with the same key, which is how a second file is
        // laid over the first.
        dictionary.insert(key, text);
    }
}

} // namespace modMain
