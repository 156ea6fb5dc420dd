#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The language file format: an optional byte-order mark choosing the code unit, lines ending in
// CR LF, entries "key || text", "|NL|" for a line break in a text, "'" comments and "End".
namespace modMain {

enum class LanguageEncoding { Bytes, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct LanguageLines {
    LanguageEncoding encoding = LanguageEncoding::Bytes;
    // Lines ended by CR LF, without it and without blanks at both ends. Text after the last
    // CR LF is no line.
    QStringList lines;
    // False when a code unit is no character (a 32-bit code above U+10FFFF); lines then holds
    // the lines stored before it.
    bool ok = true;
};

// Decodes a whole file. Without a mark, and also with the UTF-8 mark, each byte is the
// character of the same code: the files are written in UTF-16 or UTF-32.
LanguageLines DecodeLanguageLines(const QByteArray& bytes);

// Adds the entries of lines to dictionary, replacing texts of keys it already holds, up to a
// line whose key is "End".
void ParseLanguageLines(const QStringList& lines, QHash<QString, QString>& dictionary);

// text without blanks (U+0020 only) at both ends.
QString TrimBlanks(const QString& text);

} // namespace modMain
