/*
 * Converts between packed numeric values and the text or parts a window works with: bytes and
 * bits, BCD, decimal-point codes, version strings and times. Numbers pass through shared helpers,
 * roundToCellValue for range-checked integers, numericValue for QVariant input and formatScaled
 * for output. Some functions change their arguments: GetByte0 to GetByte3 leave x rounded,
 * ToSeconds writes corrected parts back, and FormatSeconds leaves only the seconds below a minute.
 * Decimal code 255 depends on the shared hook in TensRuleProvider, so its result can change once
 * that hook is installed.
 */
#include "core/Encodings.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>
#include <utility>

namespace modMain {

namespace {

bool tensRuleHolds() {
    const auto& provider = TensRuleProvider();
    // Without a provider the rule does not hold. The test comes first because calling an empty
    // std::function throws.
    return provider && provider();
}

// Rounds half to even and checks the cell range before any conversion to an integer.
std::optional<qint64> roundToCellValue(double& x) {
    // Written back to the caller's variable even when the range check then fails. In the default
    // rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    x = std::nearbyint(x);
    // Phrased as a negated "in range" so that NaN, which fails every comparison, is rejected as
    // well.
    if (!(x >= 0.0 && x <= 2147483647.0))
        return std::nullopt;
    return static_cast<qint64>(x);
}

std::optional<double> numberFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The system's locale goes first, so where a dot groups thousands "1.500" reads as 1500. Text
    // it rejects gets a second try with the C locale's decimal point.
    double v = QLocale::system().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> numericValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return numberFromText(value.toString());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double v = value.toDouble();
        if (!std::isfinite(v))
            return std::nullopt;
        return v;
    }
    // A bool and an empty QVariant end up here too and count as no number.
    default:
        return std::nullopt;
    }
}

// Shows units / 10^decimals with `decimals` digits after the separator, rounding halves away
// from zero. Rounding the unscaled value keeps it exact: no binary fraction is ever rounded.
QString formatScaled(double units, int decimals, const QString& separator) {
    if (!std::isfinite(units))
        return QStringLiteral("---");
    const double rounded = std::round(units);
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    // Pads with zeros so that a digit is left in front of the separator: 5 with two decimals
    // becomes "005" and then "0.05".
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), u'0') + digits;
    if (decimals > 0)
        digits.insert(digits.size() - decimals,
                      separator.isEmpty() ? QLocale::system().decimalPoint() : separator);
    // No "-0.0": a value that rounds to zero carries no sign.
    return rounded < 0 ? u'-' + digits : digits;
}

// Decimal digits of a text part; nullopt for anything else.
std::optional<qint64> versionPart(const QString& part) {
    const QString t = part.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> versionValue(const QString& text) {
    // A missing version counts as 0 rather than as unreadable, so it compares below any positive
    // minimum.
    if (text.trimmed().isEmpty())
        return 0.0;
    const QStringList parts = text.split(u'.');
    double sum = 0.0;
    const qsizetype n = parts.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto part = versionPart(parts.at(i));
        if (!part)
            return std::nullopt;
        // Each part weighs ten times the one after it: "1.2.3" gives 100 + 20 + 3 = 123. The
        // weights depend on the number of parts ("1.2" is 12, "1.2.0" is 120), so compare versions
        // with equally many parts.
        sum += static_cast<double>(*part) * std::pow(10.0, static_cast<double>(n - 1 - i));
    }
    if (!std::isfinite(sum))
        return std::nullopt;
    return sum;
}

QString twoDigits(qint64 v) {
    return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
}

} // namespace

// GetByte0 to GetByte3 count from the lowest byte: 305419896 (hex 12345678) gives 120, 86, 52 and
// 18 in turn.
std::optional<quint8> GetByte0(double& x) {
    const auto v = roundToCellValue(x);
    if (!v)
        return std::nullopt;
    return static_cast<quint8>(*v % 256);
}

std::optional<quint8> GetByte1(double& x) {
    const auto v = roundToCellValue(x);
    if (!v)
        return std::nullopt;
    return static_cast<quint8>((*v % 65536) / 256);
}

std::optional<quint8> GetByte2(double& x) {
    const auto v = roundToCellValue(x);
    if (!v)
        return std::nullopt;
    return static_cast<quint8>((*v % 16777216) / 65536);
}

std::optional<quint8> GetByte3(double& x) {
    const auto v = roundToCellValue(x);
    if (!v)
        return std::nullopt;
    // Needs no remainder step: the largest accepted value, 2147483647, gives 127.
    return static_cast<quint8>(*v / 16777216);
}

int GetBit(quint8 value, int bit) {
    if (bit < 0 || bit > 7)
        return 0;
    return (value >> bit) & 1;
}

std::optional<quint8> GetBitField(qint64 value, int shift, int width) {
    if (shift < 0 || width <= 0)
        return 0;
    // Right shifts of negative values are arithmetic; shifting by 64 or more is not allowed.
    const qint64 shifted = shift >= 63 ? (value < 0 ? -1 : 0) : value >> shift;
    // Width 64 has its own mask because shifting a 64-bit value by 64 is undefined. As an example,
    // value 500 with shift 2 and width 3 gives 125 & 7 = 5.
    const quint64 mask = width >= 64 ? ~quint64{0} : (quint64{1} << width) - 1;
    const quint64 field = static_cast<quint64>(shifted) & mask;
    // Wide fields are allowed as long as the value found still fits a byte.
    if (field > 255)
        return std::nullopt;
    return static_cast<quint8>(field);
}

bool TestCharBit(const QByteArray& text, int position, int bit) {
    // Positions count from 1, bits from 0 at the low end; anything outside reads as a clear bit.
    if (position < 1 || position > text.size() || bit < 0 || bit > 7)
        return false;
    return (static_cast<quint8>(text.at(position - 1)) >> bit) & 1;
}

std::optional<quint8> BitsToByte(int b0, int b1, int b2, int b3, int b4, int b5, int b6, int b7) {
    // Summed in 64 bits so that large arguments cannot overflow. The arguments are not held to 0
    // or 1; only the sum must fit a byte.
    const qint64 sum = qint64{b0} + 2 * qint64{b1} + 4 * qint64{b2} + 8 * qint64{b3} + 16 * qint64{b4} +
                       32 * qint64{b5} + 64 * qint64{b6} + 128 * qint64{b7};
    if (sum < 0 || sum > 255)
        return std::nullopt;
    return static_cast<quint8>(sum);
}

QString ByteToBitString(quint8 value) {
    return QStringLiteral("%1").arg(uint{value}, 8, 2, QChar(u'0'));
}

QString ToHex2(quint32 value) {
    // Two digits are the minimum, not a limit: 419 gives "1A3".
    return QStringLiteral("%1").arg(value, 2, 16, QChar(u'0')).toUpper();
}

std::optional<quint8> ToBcd(const QVariant& value) {
    const auto v = numericValue(value);
    if (!v)
        return std::nullopt;
    // Rounds before the range check, so 99.4 is accepted as 99. Each decimal digit then takes four
    // bits: 42 becomes 4 * 16 + 2 = 66.
    const double r = std::nearbyint(*v);
    if (!(r >= 0.0 && r <= 99.0))
        return std::nullopt;
    const int n = static_cast<int>(r);
    return static_cast<quint8>((n / 10) * 16 + n % 10);
}

QString FormatBcd(int bcd) {
    // Reverses the packing: 66 gives 2 + 4 * 10 = 42. A low digit above 9 carries over, so 31 (hex
    // 1F) gives 15 + 10 = 25. For a negative input both terms are negative, hence the separate
    // sign below.
    const int v = bcd % 16 + (bcd / 16) * 10;
    return v < 0 ? u'-' + twoDigits(-qint64{v}) : twoDigits(v);
}

std::optional<quint8> DigitsToBcd(int number) {
    if (number < 0 || number > 99)
        return std::nullopt;
    return static_cast<quint8>((number / 10) * 16 + number % 10);
}

std::function<bool()>& TensRuleProvider() {
    static std::function<bool()> provider;
    return provider;
}

QString FormatByDecimalPoint(double value, int decimalCode, const QString& separator) {
    // Codes 1 to 3 set that many decimals, so 1234 with code 2 shows "12.34". Code 7 shows ten
    // times the value, and 255 does so only while the tens rule holds; other codes show the plain
    // whole number.
    switch (decimalCode) {
    case 1:
        return formatScaled(value, 1, separator);
    case 2:
        return formatScaled(value, 2, separator);
    case 3:
        return formatScaled(value, 3, separator);
    case 7:
        return formatScaled(value * 10.0, 0, separator);
    case 255:
        return formatScaled(tensRuleHolds() ? value * 10.0 : value, 0, separator);
    default:
        return formatScaled(value, 0, separator);
    }
}

// Differs from FormatByDecimalPoint in its codes: -1 takes the place of 7 for ten times the value,
// and 255 has no special meaning.
QString FormatByDecimalCode(int code, double value, const QString& separator) {
    switch (code) {
    case -1:
        return formatScaled(value * 10.0, 0, separator);
    case 1:
        return formatScaled(value, 1, separator);
    case 2:
        return formatScaled(value, 2, separator);
    case 3:
        return formatScaled(value, 3, separator);
    default:
        return formatScaled(value, 0, separator);
    }
}

double GetDecimalDivisor(int decimalCode) {
    switch (decimalCode) {
    case 1:
        return 10.0;
    case 2:
        return 100.0;
    case 3:
        return 1000.0;
    case 7:
        // Dividing by 0.1 is the multiplication by ten that code 7 stands for in
        // FormatByDecimalPoint.
        return 0.1;
    case 255:
        return tensRuleHolds() ? 0.1 : 1.0;
    default:
        return 1.0;
    }
}

double ScaleByDecimalCode(double value, int decimalCode) {
    // Multiplying by ten rather than dividing by 0.1 keeps whole values whole.
    switch (decimalCode) {
    case 1:
        return value / 10.0;
    case 2:
        return value / 100.0;
    case 3:
        return value / 1000.0;
    case 7:
        return value * 10.0;
    case 255:
        return tensRuleHolds() ? value * 10.0 : value;
    default:
        return value;
    }
}

double GetDecimalFactor(int divisor) {
    switch (divisor) {
    case 10:
        return 0.1;
    case 100:
        return 0.01;
    case 1000:
        return 0.001;
    case 10000:
        return 0.0001;
    default:
        return 1.0;
    }
}

std::optional<bool> IsVersionAtLeast(const QString& version, const QString& minimum) {
    const auto v = versionValue(version);
    const auto m = versionValue(minimum);
    if (!v || !m)
        return std::nullopt;
    return *v >= *m;
}

bool VersionAtLeast(const QString& version, const QString& minimum) {
    // A version that cannot be read counts as too old.
    return IsVersionAtLeast(version, minimum).value_or(false);
}

std::optional<qint32> ToSeconds(QVariant& hours, QVariant& minutes, QVariant& seconds, QVariant& days) {
    auto h = numericValue(hours);
    // Unreadable or too large parts are replaced by their maximum, in the caller's variable too;
    // days fall back to 0 instead. Negative numbers pass these checks unchanged.
    if (!h || *h >= 100.0) {
        hours = 99;
        h = 99.0;
    }
    auto m = numericValue(minutes);
    if (!m || *m >= 60.0) {
        minutes = 59;
        m = 59.0;
    }
    auto s = numericValue(seconds);
    if (!s || *s >= 60.0) {
        seconds = 59;
        s = 59.0;
    }
    auto d = numericValue(days);
    if (!d) {
        days = 0;
        d = 0.0;
    }

    // A running 32-bit total, rounded half to even after every part.
    constexpr double lo = std::numeric_limits<qint32>::min();
    constexpr double hi = std::numeric_limits<qint32>::max();
    double total = 0.0;
    const auto add = [&](double part) {
        total = std::nearbyint(total + part);
        return total >= lo && total <= hi;
    };
    // Negative days, hours and minutes count as zero, but negative seconds are subtracted: 1
    // minute and -5 seconds give 55. The first part that takes the total out of range ends the
    // sum.
    if (!add(*d > 0 ? *d * 86400.0 : 0.0) || !add(*h > 0 ? *h * 3600.0 : 0.0) ||
        !add(*m > 0 ? *m * 60.0 : 0.0) || !add(*s))
        return std::nullopt;

    // Without days a total beyond 99:59:59 cannot be shown; 5 s stands in for it.
    if (*d <= 0 && total > 359999.0)
        return 5;
    return static_cast<qint32>(total);
}

QString FormatSeconds(qint64& seconds, bool showDays) {
    qint64 dayCount = 0;
    // Takes off days, hours and minutes in turn from the caller's variable: 90061 gives 1 day, 1
    // hour and 1 minute and leaves 1.
    if (seconds >= 86400) {
        dayCount = seconds / 86400;
        seconds -= dayCount * 86400;
    }
    qint64 h = 0;
    if (seconds >= 3600) {
        h = seconds / 3600;
        seconds -= h * 3600;
    }
    qint64 m = 0;
    if (seconds >= 60) {
        m = seconds / 60;
        seconds -= m * 60;
    }
    // A negative time shows as 00:00:00, while the caller's variable keeps its value.
    const qint64 s = seconds < 0 ? 0 : seconds;
    QString text = twoDigits(h) + u':' + twoDigits(m) + u':' + twoDigits(s);
    // With showDays off whole days are dropped from the text, so 90000 shows "01:00:00".
    if (showDays && dayCount > 0)
        text.prepend(QString::number(dayCount) + QStringLiteral(", "));
    return text;
}

} // namespace modMain
