/*
 * Checks and limits the values of a work cycle and turns BCD bytes into times, dates and text. BCD
 * input goes through digitsOf, whose -1 makes the callers fall back to a default or to nothing.
 * The functions keep no state, so they can be called in any order.
 */
#include "settings/CycleChecks.h"

#include "core/AppState.h"

#include <algorithm>

namespace modSettings {

namespace {

// A nibble above 9 is no decimal digit: 0x45 gives 45, 0x5A gives -1.
int digitsOf(std::uint8_t byte) {
    const int high = byte >> 4, low = byte & 0x0F;
    return high > 9 || low > 9 ? -1 : high * 10 + low;
}

int startSeconds(const std::array<std::uint8_t, 4>& entry) {
    const HmsTime t = HmsFromBcd({entry[0], entry[1], entry[2]});
    if (t.hours > 23) // no time of day: shown as 00:00:00
        return 0;
    return t.hours * 3600 + t.minutes * 60 + t.seconds;
}

qint32 secondsOf(const BcdTimeBytes& bytes) {
    const HmsTime t = HmsFromBcd(bytes);
    return t.hours * 3600 + t.minutes * 60 + t.seconds;
}

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

qint32 LimitCycleTime(CycleTimeBox box, qint32 seconds, bool serviceMode) {
    if (serviceMode)
        return seconds;
    switch (box) {
    case CycleTimeBox::FullCycle:
        return std::max(seconds, 900);
    // 301 goes up to 600 and 601 to 900, while 901 falls back to 300, as do zero and negative
    // values.
    case CycleTimeBox::Purge:
        if (seconds <= 300 || seconds > 900)
            return 300;
        return seconds <= 600 ? 600 : 900;
    case CycleTimeBox::Warming:
        return std::clamp(seconds, 60, 14400);
    case CycleTimeBox::Measurement:
        return std::max(seconds, 0);
    case CycleTimeBox::AuxMeasure:
        break;
    }
    return seconds;
}

// Widened to 64 bits before the multiplication, so that large minutes cannot overflow an int.
bool PurgeNotShorterThanCycle(int purgeMinutes, int purgeSeconds, qint32 fullCycleSeconds) {
    return qint64(purgeMinutes) * 60 + purgeSeconds >= fullCycleSeconds;
}

bool TimetableOverlaps(const CycleSettings& c) {
    const qint64 length = secondsOf(c.Purge) + secondsOf(c.Measurement);
    for (int e = 0; e < TimetableEntries; ++e) {
        if (c.Timetable[std::size_t(e)][3] != TimetableActive)
            continue;
        const qint64 start = startSeconds(c.Timetable[std::size_t(e)]);
        const qint64 end = start + length;
        // Each pair is met in both orders, so it is enough to test whether the other start falls
        // within this cycle.
        for (int f = 0; f < TimetableEntries; ++f) {
            if (f == e || c.Timetable[std::size_t(f)][3] != TimetableActive)
                continue;
            const qint64 other = startSeconds(c.Timetable[std::size_t(f)]);
            // Touching counts: a cycle that ends at 3600 clashes with one that starts at 3600. The
            // second test takes the part after midnight: start 86000 with length 1000 ends at
            // 87000, so another start up to 600 clashes.
            if ((start <= other && other <= end) || (end > 86400 && other <= end - 86400))
                return true;
        }
    }
    return false;
}

std::optional<int> ZeroingPeriodFromText(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 30)
        return std::nullopt;
    return n;
}

bool ZeroingYearFits(const QDate& date) {
    return date.isValid() && date.year() >= 2000 && date.year() <= 2099;
}

// The parsed date is handed out before the checks, so the caller gets an invalid QDate with NoDate
// and the real date with OutOfRange.
ZeroingDateCheck CheckZeroingDate(const QString& text, QDate* date) {
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (date)
        *date = d;
    if (!d.isValid())
        return ZeroingDateCheck::NoDate;
    return ZeroingYearFits(d) ? ZeroingDateCheck::Valid : ZeroingDateCheck::OutOfRange;
}

std::optional<QDate> DateFromBcd(const std::array<std::uint8_t, 3>& bytes) {
    const int day = digitsOf(bytes[0]), month = digitsOf(bytes[1]), year = digitsOf(bytes[2]);
    if (day < 0 || month < 0 || year < 0)
        return std::nullopt;
    // Digits alone do not make a date: 0x31, 0x02, 0x24 passes the test above, but 31 February
    // 2024 is refused here.
    const QDate d(2000 + year, month, day);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QString InputActionText(std::uint8_t code) {
    switch (code) {
    case 0:
        return modMain::DictText(QStringLiteral("TxtTT_047"));
    case 1:
        return modMain::DictText(QStringLiteral("TxtTT_048"));
    case 3:
        return modMain::DictText(QStringLiteral("TxtTT_049"));
    default:
        return QStringLiteral("???");
    }
}

QString FormatHms(int hours, int minutes, int seconds) {
    if (seconds > 59)
        seconds = 0;
    if (minutes > 59)
        minutes = 0;
    if (hours > 99)
        hours = 99;
    return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(seconds);
}

// Two digits are a minimum width and the hours have no cap, unlike in FormatHms: 360000 gives
// "100:00:00".
QString SecondsToHms(qint64 seconds) {
    return twoDigits(seconds / 3600) + u':' + twoDigits((seconds / 60) % 60) + u':' + twoDigits(seconds % 60);
}

// One byte that is not BCD, or seconds or minutes above 59, gives a default HmsTime for the whole
// time, not just for that part.
HmsTime HmsFromBcd(const BcdTimeBytes& bytes) {
    const int s = digitsOf(bytes[0]), m = digitsOf(bytes[1]), h = digitsOf(bytes[2]);
    if (s < 0 || m < 0 || h < 0 || s > 59 || m > 59)
        return {};
    return {h, m, s};
}

} // namespace modSettings
