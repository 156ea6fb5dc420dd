/*
 * Converts a serial number between box text, number and the four bytes of cell 3.
 */
#include "modules/common/SerialNumber.h"

#include "core/NumberText.h"
#include "link/DeviceIdentity.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace serialnumber {

std::optional<std::uint32_t> Parse(const QString& text) {
    const auto value = modMain::NumberBoxValue(text);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value);
    // Written as a negation so that NaN is refused too. The rounded value counts: 99999999.5
    // becomes 100000000 and fails.
    if (!(rounded >= 0 && rounded <= Largest))
        return std::nullopt;
    return static_cast<std::uint32_t>(rounded);
}

QString Text(std::uint32_t number) {
    return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

QString Write(std::uint32_t number) {
    // Least significant byte first: 16909060 is written as 4, 3, 2, 1.
    modulecells::writeCell(3, {std::uint8_t(number % 256), std::uint8_t((number / 256) % 256),
                               std::uint8_t((number / 65536) % 256), std::uint8_t(number / 16777216)});
    // An unanswered write leaves NoAnswer set, and the read-back then reads "---".
    return modMain::ReadSerialNumber();
}

} // namespace serialnumber
