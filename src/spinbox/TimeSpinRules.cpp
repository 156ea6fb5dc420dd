/*
 * Stateless arithmetic that turns "hh:mm:ss" text into seconds and back. Text is split at the
 * colons, each part is checked as a number, and the parts are weighted by 3600, 60 and 1. The
 * functions differ in how they treat a part that is no number: reading counts it as 0, replacing a
 * part gives a total of 0, and committing rejects the whole text. Steps and plain values are
 * tested against their limits here, and an empty result tells the caller that there is nothing to
 * apply.
 */
#include "spinbox/TimeSpinRules.h"

#include <QStringView>

#include <array>
#include <cmath>
#include <limits>

namespace TimeSpinRules {
namespace {

// Parts of the box hold two digits; anything longer than this is not taken as a number,
// so that sums of parts can never overflow.
constexpr qsizetype LongestPartNumber = 9;

// A part is a number when it is an optional sign followed by digits only.
std::optional<qint64> PartNumber(QStringView part) {
    QStringView digits = part;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+'))
        digits = digits.mid(1);
    // An untyped "__" passes this test and fails at the digit loop below.
    if (digits.isEmpty() || digits.size() > LongestPartNumber)
        return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 value = part.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Hours, minutes and seconds in this order; a missing part reads as empty.
std::array<QStringView, 3> SplitParts(const QString& text) {
    // The views point into text, so they must not outlive it.
    std::array<QStringView, 3> parts{};
    qsizetype start = 0;
    for (QStringView& part : parts) {
        // Equality is let through, so "12:" still gives an empty second part. After the last part
        // start is one past the size and the loop ends.
        if (start > text.size())
            break;
        qsizetype end = text.indexOf(u':', start);
        if (end < 0)
            end = text.size();
        part = QStringView(text).mid(start, end - start);
        start = end + 1;
    }
    return parts;
}

std::size_t IndexOf(TimePart part) {
    switch (part) {
    case TimePart::Hours:
        return 0;
    case TimePart::Minutes:
        return 1;
    case TimePart::Seconds:
        break;
    }
    // Also catches values outside the enumerators, which keeps the index within three-element
    // arrays.
    return 2;
}

qint32 ClampToInt32(qint64 value) {
    if (value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (value < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

// Whole seconds of w, halves to the even second. Infinite or huge values end at the ends of
// the 32-bit range (a time shows at most 99:59:59 anyway); NaN has no seconds at all.
std::optional<qint32> RoundHalfEvenToInt32(double w) {
    if (std::isnan(w))
        return std::nullopt;
    // The range tests come before the cast because converting an out-of-range double to an integer
    // is undefined.
    if (w >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (w <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(std::nearbyint(w));
}

// w as a 32-bit float, the precision in which the limits compare; beyond the float range
// it becomes an infinity instead of an undefined conversion.
float ToSingle(double w) {
    if (w > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (w < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(w);
}

QString TwoDigits(qint32 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Tests the shape only: "99:99:99" and "__:__:__" both fit.
bool FitsTimeMask(const QString& text) {
    if (text.size() != 8)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool fits = (i == 2 || i == 5) ? c == u':' : (c == u'_' || (c >= u'0' && c <= u'9'));
        if (!fits)
            return false;
    }
    return true;
}

QString FormatTime(qint32 seconds) {
    // Clamping first keeps each part at two digits. For example, 4500 gives 1 hour, leaves 900,
    // and becomes "01:15:00".
    qint32 s = seconds > LargestTime ? LargestTime : (seconds < 0 ? 0 : seconds);
    const qint32 h = s / 3600;
    s -= 3600 * h;
    const qint32 m = s / 60;
    s -= 60 * m;
    return TwoDigits(h) + u':' + TwoDigits(m) + u':' + TwoDigits(s);
}

qint32 ParseSeconds(const QString& text) {
    const auto parts = SplitParts(text);
    const qint64 h = PartNumber(parts[0]).value_or(0);
    const qint64 m = PartNumber(parts[1]).value_or(0);
    const qint64 s = PartNumber(parts[2]).value_or(0);
    // With at most nine digits per part the sum stays far inside 64 bits, so only the final
    // narrowing needs a clamp.
    return ClampToInt32(3600 * h + 60 * m + s);
}

qint16 GetTimePart(const QString& text, TimePart part) {
    const std::optional<qint64> n = PartNumber(SplitParts(text)[IndexOf(part)]);
    // A number too large for 16 bits, such as 40000, reads as 0 instead of wrapping.
    if (!n || *n < std::numeric_limits<qint16>::min() || *n > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<qint16>(*n);
}

qint32 SetTimePart(const QString& text, TimePart part, qint16 value) {
    const auto parts = SplitParts(text);
    std::array<qint64, 3> numbers{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The part being replaced is never parsed, so it may be untyped; the other two must be
        // numbers.
        const std::optional<qint64> n =
            i == IndexOf(part) ? std::optional<qint64>(value) : PartNumber(parts[i]);
        if (!n)
            return 0;
        numbers[i] = *n;
    }
    const double total = 3600.0 * numbers[0] + 60.0 * numbers[1] + static_cast<double>(numbers[2]);
    return RoundHalfEvenToInt32(total).value_or(0);
}

std::optional<qint32> CommitTypedTime(const QString& text) {
    const auto parts = SplitParts(text);
    const qint64 largest[3] = {99, 59, 59};
    const qint64 weight[3] = {3600, 60, 1};
    qint32 total = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<qint64> n = PartNumber(parts[i]);
        if (!n || *n < 0 || *n > largest[i])
            return std::nullopt;
        // Cannot overflow: the range test above limits the total to 359999.
        total += static_cast<qint32>(weight[i] * *n);
    }
    return total;
}

std::optional<qint32> StepUp(const QString& text, float max, float increment) {
    const qint32 v = ParseSeconds(text);
    // Without a limit the step is one second and increment is ignored. Widening before the
    // addition avoids overflow at the largest 32-bit value.
    if (max == 0.0f)
        return ClampToInt32(qint64{v} + 1);
    const double w = static_cast<double>(v) + increment;
    // A step past the limit is refused, not shortened: with max 60 and increment 15, 45 goes to 60
    // but 50 stays.
    if (ToSingle(w) > max)
        return std::nullopt;
    return RoundHalfEvenToInt32(w);
}

std::optional<qint32> StepDown(const QString& text, float min, float increment) {
    const qint32 v = ParseSeconds(text);
    // Stepping down from 0 gives -1 here, which FormatTime shows as "00:00:00".
    if (min == 0.0f)
        return ClampToInt32(qint64{v} - 1);
    const double w = static_cast<double>(v) - increment;
    if (ToSingle(w) < min)
        return std::nullopt;
    return RoundHalfEvenToInt32(w);
}

// Returns the texts to write, in order. None means the value is below min; two mean it exceeds
// max, so "500" with max 300 gives "500", then "300".
QStringList ValueLetTexts(const QString& newValue, float min, float max) {
    bool isNumber = false;
    double number = newValue.trimmed().toDouble(&isNumber);
    QString text = newValue;
    if (!isNumber || !std::isfinite(number)) {
        text = QStringLiteral("0");
        number = 0.0;
    }
    if (min != 0.0f && ToSingle(number) < min)
        return {};
    QStringList texts{text};
    if (max != 0.0f && number > max)
        texts << QString::number(max, 'g', 7);
    return texts;
}

} // namespace TimeSpinRules
