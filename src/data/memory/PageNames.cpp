/*
 * Picks the page-name file that fits a module and turns its text into one name for each page.
 * LoadPageNames hands the raw bytes to ParsePageNames, which decodes them, walks the lines in
 * order and lets later lines overwrite earlier ones. The default name is filled in after the last
 * line, so its place in the file does not matter. Lines with bad or cut page fields are recorded
 * by number and do not stop the parse.
 */
#include "data/memory/PageNames.h"

#include "core/ModuleKinds.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace flashee {

namespace {

constexpr char16_t RangeSign = u'\u00F7'; // "÷"

// UTF-8 when the whole file is valid UTF-8, else the Polish Windows code page (Latin-1 where
// the system has no converter for it; "÷" is 0xF7 in all of them).
QString decode(const QByteArray& bytes) {
    // Stateless makes a character cut off at the end of the data an error instead of something to
    // be continued, so such a file falls through to the code page.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    // A byte order mark is dropped because it would cling to the first line's page field and make
    // it no number.
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250(bytes);
    return QString::fromLatin1(bytes);
}

std::optional<qint64> number(const QString& field) {
    // Eighteen digits at most always fit a qint64.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    const QString trimmed = field.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toLongLong();
}

} // namespace

PageNames ParsePageNames(const QByteArray& fileBytes) {
    PageNames out;
    const QStringList lines = decode(fileBytes).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype semicolon = line.indexOf(u';');
        // Lines without a semicolon, blank ones included, are passed over and not listed as
        // unreadable.
        if (semicolon < 0)
            continue;
        const QString field = line.left(semicolon);
        const QString name = line.mid(semicolon + 1).trimmed();
        const qsizetype sign = field.indexOf(RangeSign);
        const std::optional<qint64> first = number(sign < 0 ? field : field.left(sign));
        // A field without the sign is a range of one page: "12;Name" gives first and last 12.
        const std::optional<qint64> last = sign < 0 ? first : number(field.mid(sign + 1));
        // This comes before the check of last, so a field whose first number is -1 sets the
        // default name whatever follows the sign.
        if (first == -1) {
            out.defaultName = name;
            continue;
        }
        if (!first || !last) {
            out.unreadableLines.append(i + 1);
            continue;
        }
        // A range that runs backwards names no page and is not listed.
        if (*last < *first)
            continue;
        const qint64 from = std::max<qint64>(*first, 0);
        const qint64 to = std::min<qint64>(*last, PageCount - 1);
        // "1020÷1030;Tail" names pages 1020 to 1023 and is listed as clipped. "2000÷2005;Far" is
        // listed too, but its from lies above its to and the loop names nothing.
        if (from != *first || to != *last)
            out.clippedLines.append(i + 1);
        for (qint64 page = from; page <= to; ++page)
            out.names[std::size_t(page)] = name;
    }
    // A page named with an empty text takes the default as well, not only one without a line.
    for (QString& name : out.names)
        if (name.isEmpty())
            name = out.defaultName;
    return out;
}

QString PageNameFileName(std::uint8_t mainUnitType, int slot, std::uint8_t slotModuleType) {
    // These three main unit types decide alone; slot and slot module type are not looked at.
    switch (mainUnitType) {
    case 27:
        return QStringLiteral("EENamesMiniOrvix.txt");
    case 144:
        return QStringLiteral("EENamesFluvan.txt");
    case 152:
        return QStringLiteral("EENamesDodeRiri.txt");
    default:
        break;
    }
    if (slot < 1 || slot > 3)
        return QStringLiteral("EENamesOrvix.txt");
    // Asked before the switch, so a type accepted here gets this file even if a case below lists
    // it.
    if (modulekind::isIrTwoChannel(slotModuleType))
        return QStringLiteral("EENamesRizuZA.txt");
    switch (slotModuleType) {
    case 32:
        return QStringLiteral("EENamesDodeRiri.txt");
    case 48:
        return QStringLiteral("EENamesRuveRaza.txt");
    case 104:
    case 105:
        return QStringLiteral("EENamesRoroRU.txt");
    case 112:
        return QStringLiteral("EENamesZuveVodav.txt");
    default:
        return QStringLiteral("EENamesUnknown.txt");
    }
}

PageNames LoadPageNames(const QString& folder, const QString& fileName) {
    QFile file(QDir(folder).filePath(fileName));
    // The caller cannot tell a file that did not open from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A name file is small; a runaway one is read no further than this.
    return ParsePageNames(file.read(1 << 20));
}

} // namespace flashee
