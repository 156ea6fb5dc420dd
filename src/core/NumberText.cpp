/*
 * Reads numbers from text with differing strictness. LeadingNumberOf takes the longest number at
 * the start and ignores the rest, while NumberBoxValue refuses the whole text at the first
 * character that does not fit. Both first collect a plain ASCII form with a decimal point and
 * convert that, so the locale has no say; IsNumeric does ask the locale. IsNumberInRange combines
 * IsNumeric with LeadingNumber.
 */
#include "core/NumberText.h"

#include <QByteArray>
#include <QLocale>

#include <cmath>
#include <limits>
#include <string>

namespace modMain {

double LeadingNumber(const QString& text) {
    return LeadingNumberOf(text).value_or(0);
}

std::optional<double> LeadingNumberOf(const QString& text) {
    std::string digits;
    bool sawDigit = false, sawPoint = false, sawExponent = false;
    bool exponentDigits = false;
    qsizetype validLength = 0; // longest prefix of `digits` that forms a number
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        const char16_t u = c.unicode();
        // A sign counts only at the very start or right after the exponent letter, so "12-3" stops
        // at the minus and gives 12.
        if ((u == u'+' || u == u'-') && (digits.empty() || (sawExponent && (digits.back() == 'e')))) {
            digits += char(u);
        } else if (u >= u'0' && u <= u'9') {
            digits += char(u);
            if (sawExponent)
                exponentDigits = true;
            else
                sawDigit = true;
        } else if (u == u'.' && !sawPoint && !sawExponent) {
            digits += '.';
            sawPoint = true;
        } else if ((u == u'e' || u == u'E' || u == u'd' || u == u'D') && sawDigit && !sawExponent) {
            // "d" is stored as "e", the only exponent letter the conversion below understands; the
            // sign test above relies on it too.
            digits += 'e';
            sawExponent = true;
        } else {
            break;
        }
        // An exponent without digits is not counted: "1e+x" collects "1e+" but the valid length
        // stays 1, giving 1.
        if (sawDigit && (!sawExponent || exponentDigits))
            validLength = qsizetype(digits.size());
    }
    if (validLength == 0)
        return std::nullopt;
    // QByteArray reads with a decimal point whatever the C library's locale says.
    bool ok = false;
    const double value = QByteArray::fromStdString(digits.substr(0, std::size_t(validLength))).toDouble(&ok);
    // A number too large for a double, such as "1e999", counts as no number, and LeadingNumber
    // then gives 0.
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

bool IsNumeric(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    // The second try accepts a decimal point where the locale uses a comma.
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    return ok && std::isfinite(value);
}

std::optional<double> NumberBoxValue(const QString& text) {
    std::string digits;
    bool sawDigit = false, sawSeparator = false;
    for (const QChar c : text.trimmed()) {
        const char16_t u = c.unicode();
        // Digit groups: a blank, a no-break blank or a narrow no-break blank (locale grouping).
        if (u == u' ' || u == u'\u00A0' || u == u'\u202F')
            continue;
        if ((u == u'+' || u == u'-') && digits.empty()) {
            digits += char(u);
        } else if (u >= u'0' && u <= u'9') {
            digits += char(u);
            sawDigit = true;
        } else if ((u == u'.' || u == u',') && !sawSeparator) {
            // Comma and point are both stored as a point: "1 234,5" becomes "1234.5". A second
            // separator ends in the refusal below, so "1.234,5" is no number.
            digits += '.';
            sawSeparator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    bool ok = false;
    const double value = QByteArray::fromStdString(digits).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsNumberInRange(const QString& text, float min, float max) {
    if (!IsNumeric(text))
        return false;
    const double value = LeadingNumber(text);
    // A double beyond the float range has no float value; it lies beyond every float bound.
    constexpr double floatMax = std::numeric_limits<float>::max();
    // Rounding lets a bound accept its own text: the double 0.1 is slightly below 0.1f and would
    // fail a minimum of 0.1f, but rounded it is equal. Out-of-range values are mapped by hand
    // because C++ leaves that conversion undefined.
    const float single = value > floatMax    ? std::numeric_limits<float>::infinity()
                         : value < -floatMax ? -std::numeric_limits<float>::infinity()
                                             : static_cast<float>(value);
    // Both bounds are inclusive.
    return !(single < min) && !(single > max);
}

} // namespace modMain
