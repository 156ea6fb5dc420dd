/*
 * Holds the parts of the serial line that need no device: the age of the last received byte and
 * the parsing of a settings string. Parsing either yields a complete SerialSettings or nothing.
 */
#include "link/SerialLine.h"

#include <limits>

qint64 SerialLine::msSinceLastArrival() const {
    // Half the maximum still leaves a caller room to add to the result without overflow.
    return lastArrival_.isValid() ? lastArrival_.elapsed() : std::numeric_limits<qint64>::max() / 2;
}

std::optional<SerialSettings> SerialSettings::parse(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toUpper();
    // The length is tested too, because contains() would also accept an empty text or a run such
    // as "NE".
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        return std::nullopt;
    s.parity = parity.at(0).toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return std::nullopt;
    const QString stop = parts[3].trimmed();
    if (stop == u"1")
        s.stopBits = 1;
    else if (stop == u"2" || stop == u"1.5")
        s.stopBits = 2;
    else
        return std::nullopt;
    return s;
}
