/*
 * Turns typed text into frame bytes and an 8-byte answer into display texts. Typed text passes
 * through numberOf first, so bytes and 32-bit values accept the same notations. SplitDword yields
 * texts rather than bytes, which still have to pass CheckByteText, and that is where an oversized
 * value is caught.
 */
#include "link/RawFrame.h"

#include <cmath>
#include <limits>

namespace RawFrame {

namespace {
// A typed number, read the same in every locale; nullopt when the text is no finite number.
std::optional<double> numberOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

ByteCheck CheckByteText(const QString& text, std::uint8_t* value) {
    const auto number = numberOf(text);
    if (!number)
        return ByteCheck::NotANumber;
    // "5.0" and "1e2" pass as 5 and 100, while "5.5", "-1" and "256" are out of range. *value is
    // written only on Ok.
    if (*number != std::floor(*number) || *number < 0 || *number > 255)
        return ByteCheck::OutOfRange;
    if (value)
        *value = std::uint8_t(*number);
    return ByteCheck::Ok;
}

std::array<QString, 4> SplitDword(const QString& text) {
    const QString zero = QStringLiteral("0");
    const auto number = numberOf(text);
    // Whole numbers only, and only those an integer can hold.
    if (!number || *number != std::nearbyint(*number) || std::fabs(*number) >= 9.0e18)
        return {zero, zero, zero, zero};
    // The 9.0e18 bound above lies below the 64-bit maximum of about 9.22e18, so this cast cannot
    // overflow.
    const auto v = static_cast<std::int64_t>(*number);
    // 100000 gives 160, 134, 1, 0. The last part is not reduced modulo 256, so 4294967296 leaves
    // "256" there; a negative value leaves a negative part. CheckByteText rejects both.
    return {QString::number(v % 256), QString::number((v / 256) % 256), QString::number((v / 65536) % 256),
            QString::number(v / 16777216)};
}

Readings ReadingsOf(const std::optional<std::array<std::uint8_t, 8>>& answer) {
    Readings r;
    if (!answer) {
        const QString none = QStringLiteral("-");
        r.hex.fill(none);
        r.dec.fill(none);
        r.dword = r.int24 = r.int16 = none;
        return r;
    }
    const auto& a = *answer;
    for (int i = 0; i < 8; ++i) {
        r.hex[i] = QStringLiteral("%1").arg(a[i], 2, 16, QLatin1Char('0')).toUpper();
        r.dec[i] = QString::number(a[i]);
    }
    // The casts to unsigned keep a high byte of 128 or more from being shifted into the sign bit
    // of an int.
    const std::uint32_t dword =
        a[2] | std::uint32_t(a[3]) << 8 | std::uint32_t(a[4]) << 16 | std::uint32_t(a[5]) << 24;
    std::int32_t int24 = std::int32_t(a[2] | a[3] << 8 | a[4] << 16);
    // Sign extension by hand: bytes 255, 255, 255 read 16777215 and become -1, and 8388608 becomes
    // -8388608. The 16-bit value below works likewise.
    if (int24 >= 8388608)
        int24 -= 16777216;
    std::int32_t int16 = a[2] | a[3] << 8;
    if (int16 >= 32768)
        int16 -= 65536;
    r.dword = QString::number(dword);
    r.int24 = QString::number(int24);
    r.int16 = QString::number(int16);
    return r;
}

} // namespace RawFrame
