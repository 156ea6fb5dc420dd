#include "core/IniFile.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QUtf8StringView>

#include <algorithm>
#include <optional>

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF");

// The file's text after its UTF-8 byte-order mark. Lines are looked at in place, as views of
// the bytes read, so that a file of millions of lines costs one scan and no copies.
QByteArrayView bodyOf(const QByteArray& bytes) {
    return QByteArrayView(bytes).sliced(bytes.startsWith(utf8Mark) ? utf8Mark.size() : 0);
}

// One line of the body: its text runs from begin to end, its line ending ("\n", "\r\n", or
// nothing on a last line) from end to next.
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

Line lineAt(QByteArrayView body, qsizetype begin) {
    const qsizetype lf = body.indexOf('\n', begin);
    if (lf < 0)
        return {begin, body.size(), body.size()};
    return {begin, lf > begin && body.at(lf - 1) == '\r' ? lf - 1 : lf, lf + 1};
}

// The last line of body with its line ending.
QByteArrayView lastLine(QByteArrayView body) {
    qsizetype begin = body.size();
    if (begin > 0 && body.at(begin - 1) == '\n')
        --begin;
    while (begin > 0 && body.at(begin - 1) != '\n')
        --begin;
    return body.sliced(begin);
}

// The line ending new lines get: that of the file's first line, LF for a file without any.
QByteArray lineEnding(QByteArrayView body) {
    const qsizetype lf = body.indexOf('\n');
    return lf > 0 && body.at(lf - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

// What a line, without the blanks around it, is: a "[Section]" header, a "Key=Value" line, or
// anything else (blank, ";" comment, odd text), which is only ever kept.
struct Parsed {
    enum class Kind { Other, Header, Entry } kind = Kind::Other;
    QByteArrayView name; // of the section or the key, without the blanks around it
    QByteArrayView value;
};

Parsed parse(QByteArrayView text) {
    if (text.startsWith('[')) {
        const qsizetype close = text.lastIndexOf(']');
        if (close > 0)
            return {Parsed::Kind::Header, text.sliced(1, close - 1).trimmed(), {}};
    }
    if (text.startsWith(';'))
        return {};
    const qsizetype eq = text.indexOf('=');
    if (eq <= 0)
        return {};
    return {Parsed::Kind::Entry, text.first(eq).trimmed(), text.sliced(eq + 1)};
}

bool sameName(QByteArrayView inFile, QAnyStringView name) {
    return QAnyStringView::compare(QUtf8StringView(inFile.data(), inFile.size()), name,
                                   Qt::CaseInsensitive) == 0;
}

struct KeyAt {
    Line line;
    QByteArrayView name; // as spelled in the file
    QByteArrayView value;
};

// Where a section and the keys asked for sit, found in one pass. Only the first section of a
// name counts, and in it the first line of each key.
struct Places {
    std::optional<Line> header;
    Line lastKey; // last key line of the section (the header when it has none)
    QList<std::optional<KeyAt>> keys;
};

Places find(QByteArrayView body, const QString& section, const QStringList& keys) {
    Places places;
    places.keys.resize(keys.size());
    for (qsizetype at = 0; at < body.size();) {
        const Line line = lineAt(body, at);
        at = line.next;
        const Parsed parsed = parse(body.sliced(line.begin, line.end - line.begin).trimmed());
        if (parsed.kind == Parsed::Kind::Header) {
            if (places.header)
                break;
            if (sameName(parsed.name, section))
                places.header = places.lastKey = line;
            continue;
        }
        if (!places.header || parsed.kind != Parsed::Kind::Entry)
            continue;
        places.lastKey = line;
        for (qsizetype k = 0; k < keys.size(); ++k) {
            if (!places.keys[k] && sameName(parsed.name, keys[k]))
                places.keys[k] = KeyAt{line, parsed.name, parsed.value};
        }
    }
    return places;
}

QString unquoted(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

bool isWritableSection(const QString& section) {
    return !section.isEmpty() && !hasLineBreak(section) && !section.contains(u']') &&
           !section.contains(QChar(u'\0'));
}

bool isWritableKey(const QString& key) {
    return !key.isEmpty() && !hasLineBreak(key) && !key.contains(u'=') && !key.startsWith(u'[') &&
           !key.startsWith(u';') && !key.contains(QChar(u'\0'));
}

// Whether the file has any write permission bit. The system lets root write any file, so
// its own answer (isWritable) would not keep a file the user made read-only.
bool hasWriteBits(const QFileInfo& info) {
    return info.permissions().testAnyFlags(QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                           QFileDevice::WriteOther);
}

// bytes with the keys of section set: a key's line is changed in place (its name kept as
// spelled, its line ending kept); missing keys follow the last key of the section, or come in
// a new section that ends the file after a blank line.
QByteArray withEntries(const QByteArray& bytes, const QString& section, const QList<IniKeyValue>& entries) {
    const QByteArrayView body = bodyOf(bytes);
    QStringList keys;
    for (const IniKeyValue& entry : entries)
        keys.append(entry.Key);
    const Places places = find(body, section, keys);
    const QByteArray eol = lineEnding(body);

    struct Edit {
        Line line;
        QByteArray text;
    };
    QList<Edit> edits;
    QByteArrayList added;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const QByteArray value = entries[k].Value.toUtf8();
        if (const std::optional<KeyAt>& key = places.keys[k])
            edits.append({key->line, key->name.toByteArray() + '=' + value});
        else
            added.append(entries[k].Key.toUtf8() + '=' + value);
    }
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.line.begin < b.line.begin; });

    QByteArray out(bytes.constData(), bytes.size() - body.size()); // the byte-order mark
    qsizetype copied = 0;
    for (const Edit& edit : edits) {
        out += body.sliced(copied, edit.line.begin - copied);
        out += edit.text;
        copied = edit.line.end;
    }
    if (!added.isEmpty()) {
        const qsizetype at = places.header ? places.lastKey.next : body.size();
        out += body.sliced(copied, at - copied);
        copied = at;
        if (at > 0 && !out.endsWith('\n'))
            out += eol;
        if (!places.header) {
            if (!lastLine(body).trimmed().isEmpty())
                out += eol;
            out += '[' + section.toUtf8() + ']' + eol;
        }
        for (const QByteArray& line : added)
            out += line + eol;
    }
    out += body.sliced(copied);
    return out;
}

RunTimeError refused(const QString& why) {
    return {int(QFileDevice::WriteError), QStringLiteral("clsIniFiles"), why};
}

} // namespace

QString clsIniFiles::Value() const {
    QFile file(Path);
    if (Path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return Default;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Default;
    const Places places = find(bodyOf(bytes), Section.trimmed(), {Key.trimmed()});
    const std::optional<KeyAt>& key = places.keys.first();
    if (!key)
        return Default;
    return unquoted(QString::fromUtf8(key->value).trimmed());
}

bool clsIniFiles::SetValue(const QString& text) {
    return SetValues({{Key, text}});
}

bool clsIniFiles::SetValues(const QList<IniKeyValue>& values) {
    m_lastError = {};
    const QString section = Section.trimmed();
    if (!isWritableSection(section)) {
        m_lastError = refused(QStringLiteral("Section name \"%1\" cannot be written").arg(Section));
        return false;
    }
    QList<IniKeyValue> entries;
    for (const IniKeyValue& entry : values) {
        const QString key = entry.Key.trimmed();
        QString text = entry.Value;
        text.remove(QChar(u'\0'));
        if (!isWritableKey(key))
            m_lastError = refused(QStringLiteral("Key name \"%1\" cannot be written").arg(entry.Key));
        else if (hasLineBreak(text))
            m_lastError = refused(QStringLiteral("The value of %1 holds a line break").arg(entry.Key));
        if (m_lastError.pending())
            return false;
        const auto same = std::find_if(entries.begin(), entries.end(), [&key](const IniKeyValue& e) {
            return QString::compare(e.Key, key, Qt::CaseInsensitive) == 0;
        });
        if (same == entries.end())
            entries.append({key, text});
        else
            same->Value = text;
    }
    if (entries.isEmpty())
        return true;

    QByteArray bytes;
    const QFileInfo info(Path);
    if (info.exists()) {
        if (info.isFile() && !hasWriteBits(info)) {
            m_lastError = refused(QStringLiteral("%1 is read-only").arg(Path));
            return false;
        }
        // A file we cannot read is left alone rather than replaced by a part of it.
        QFile existing(Path);
        if (existing.open(QIODevice::ReadOnly))
            bytes = existing.readAll();
        if (existing.error() != QFileDevice::NoError) {
            m_lastError = {int(existing.error()), QStringLiteral("clsIniFiles"), existing.errorString()};
            return false;
        }
    }

    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly) || file.write(withEntries(bytes, section, entries)) < 0 ||
        !file.commit()) {
        m_lastError = {int(file.error()), QStringLiteral("clsIniFiles"), file.errorString()};
        return false;
    }
    return true;
}
