#include "core/IniFile.h"

#include <QByteArrayList>
#include <QFile>
#include <QSaveFile>

#include <optional>

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF");

// The file as raw lines, each with its own line ending, so that lines we do not change are
// written back exactly as they were read (also when they are not valid UTF-8).
struct IniLines {
    QByteArray mark; // UTF-8 byte-order mark, kept when the file had one
    QByteArrayList lines;
    QByteArray eol = "\n";

    static IniLines fromBytes(QByteArray bytes) {
        IniLines ini;
        if (bytes.startsWith(utf8Mark)) {
            ini.mark = utf8Mark;
            bytes.remove(0, utf8Mark.size());
        }
        qsizetype start = 0;
        while (start < bytes.size()) {
            const qsizetype lf = bytes.indexOf('\n', start);
            const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
            ini.lines.append(bytes.mid(start, end - start));
            start = end;
        }
        const qsizetype firstLf = bytes.indexOf('\n');
        if (firstLf > 0 && bytes.at(firstLf - 1) == '\r')
            ini.eol = "\r\n";
        return ini;
    }

    QByteArray toBytes() const { return mark + lines.join(); }

    // Line i as text, without its line ending and the blanks around it.
    QString text(qsizetype i) const {
        QByteArray line = lines.at(i);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line).trimmed();
    }

    void insert(qsizetype at, const QString& text) {
        if (at > 0 && !lines.at(at - 1).endsWith('\n'))
            lines[at - 1] += eol;
        lines.insert(at, text.toUtf8() + eol);
    }

    void replace(qsizetype at, const QString& text) {
        const QByteArray& old = lines.at(at);
        const QByteArray ending = old.endsWith("\r\n") ? QByteArray("\r\n")
                                  : old.endsWith('\n') ? QByteArray("\n")
                                                       : QByteArray();
        lines[at] = text.toUtf8() + ending;
    }
};

// Name of a "[Section]" line, nullopt for other lines.
std::optional<QString> sectionName(const QString& line) {
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = line.lastIndexOf(u']');
    if (close < 0)
        return std::nullopt;
    return line.mid(1, close - 1).trimmed();
}

struct KeyLine {
    QString name; // as spelled in the file
    QString value;
};

// The key and value of a "Key=Value" line, nullopt for comments and other lines.
std::optional<KeyLine> keyLine(const QString& line) {
    if (line.startsWith(u';'))
        return std::nullopt;
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    return KeyLine{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
}

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Where a section and a key sit in the file. Only the first section of a name counts.
struct Place {
    qsizetype header = -1;  // line of "[Section]", -1 when the section is missing
    qsizetype key = -1;     // line of the key, -1 when missing
    qsizetype lastKey = -1; // last key line of the section (the header when it has none)
};

Place find(const IniLines& ini, const QString& section, const QString& key) {
    Place place;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const QString line = ini.text(i);
        if (const auto name = sectionName(line)) {
            if (place.header >= 0)
                break;
            if (sameName(*name, section))
                place.header = place.lastKey = i;
            continue;
        }
        if (place.header < 0)
            continue;
        if (const auto entry = keyLine(line)) {
            place.lastKey = i;
            if (place.key < 0 && sameName(entry->name, key))
                place.key = i;
        }
    }
    return place;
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

RunTimeError refused(const QString& why) {
    return {int(QFileDevice::WriteError), QStringLiteral("clsIniFiles"), why};
}

} // namespace

QString clsIniFiles::Value() const {
    QFile file(Path);
    if (Path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return Default;
    const IniLines ini = IniLines::fromBytes(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return Default;
    const Place place = find(ini, Section.trimmed(), Key.trimmed());
    if (place.key < 0)
        return Default;
    return unquoted(keyLine(ini.text(place.key))->value);
}

bool clsIniFiles::SetValue(const QString& text) {
    m_lastError = {};
    QString value = text;
    value.remove(QChar(u'\0'));
    const QString section = Section.trimmed();
    const QString key = Key.trimmed();
    if (section.isEmpty() || hasLineBreak(section) || section.contains(u']') ||
        section.contains(QChar(u'\0')))
        m_lastError = refused(QStringLiteral("Section name \"%1\" cannot be written").arg(Section));
    else if (key.isEmpty() || hasLineBreak(key) || key.contains(u'=') || key.startsWith(u'[') ||
             key.startsWith(u';') || key.contains(QChar(u'\0')))
        m_lastError = refused(QStringLiteral("Key name \"%1\" cannot be written").arg(Key));
    else if (hasLineBreak(value))
        m_lastError = refused(QStringLiteral("The value of %1 holds a line break").arg(Key));
    if (m_lastError.pending())
        return false;

    IniLines ini;
    QFile existing(Path);
    if (existing.exists()) {
        // A file we cannot read is left alone rather than replaced by one key.
        if (!existing.open(QIODevice::ReadOnly)) {
            m_lastError = {int(existing.error()), QStringLiteral("clsIniFiles"), existing.errorString()};
            return false;
        }
        ini = IniLines::fromBytes(existing.readAll());
        existing.close();
    }

    const Place place = find(ini, section, key);
    if (place.key >= 0) {
        ini.replace(place.key, keyLine(ini.text(place.key))->name + u'=' + value);
    } else if (place.header >= 0) {
        ini.insert(place.lastKey + 1, key + u'=' + value);
    } else {
        qsizetype end = ini.lines.size();
        if (end > 0 && !ini.text(end - 1).isEmpty())
            ini.insert(end++, QString());
        ini.insert(end, u'[' + section + u']');
        ini.insert(end + 1, key + u'=' + value);
    }

    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ini.toBytes()) < 0 || !file.commit()) {
        m_lastError = {int(file.error()), QStringLiteral("clsIniFiles"), file.errorString()};
        return false;
    }
    return true;
}
