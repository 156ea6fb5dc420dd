/*
 * Converts between a count of seconds and three packed BCD bytes, by way of hexadecimal text when
 * reading and of plain division when writing.
 */
#include "settings/BcdTime.h"

#include "core/Encodings.h"

#include <QString>
#include <QVariant>

namespace modSettings {

namespace {

// Base 16 prints both nibbles as they stand: 0x45 gives "45", 0x05 gives "05".
QVariant hexDigitsOf(std::uint8_t bcd) {
    return QStringLiteral("%1").arg(uint{bcd}, 2, 16, QChar(u'0'));
}

} // namespace

qint32 BcdTimeToSeconds(const BcdTimeBytes& bytes) {
    QVariant hours = hexDigitsOf(bytes[2]);
    QVariant minutes = hexDigitsOf(bytes[1]);
    QVariant seconds = hexDigitsOf(bytes[0]);
    QVariant days = 0;
    // Two digits a part: the total always fits.
    return modMain::ToSeconds(hours, minutes, seconds, days).value_or(0);
}

std::optional<BcdTimeBytes> SecondsToBcdTime(qint64 seconds) {
    if (seconds < 0 || seconds > MaxBcdTimeSeconds)
        return std::nullopt;
    // The range check above caps the hours at two digits: 359999 gives 99, 59, 59.
    const auto hours = modMain::DigitsToBcd(int(seconds / 3600));
    const auto minutes = modMain::DigitsToBcd(int(seconds / 60 % 60));
    const auto secs = modMain::DigitsToBcd(int(seconds % 60));
    return BcdTimeBytes{*secs, *minutes, *hours};
}

} // namespace modSettings
