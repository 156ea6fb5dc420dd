#pragma once

#include "settings/CycleSettings.h"

#include <QDate>
#include <QString>

#include <optional>

// The rules the work-cycle window applies to what is typed, and the texts it builds; pure.
namespace modSettings {

enum class CycleTimeBox { FullCycle, Purge, Warming, Measurement, AuxMeasure };

// The seconds a time box takes after a change outside service mode: the full cycle at least
// 15 min, the purge snapped up to 5, 10 or 15 min (anything longer back to 5 min), the warming
// 1 min..4 h, the measurement not negative. In service mode every value stays.
qint32 LimitCycleTime(CycleTimeBox box, qint32 seconds, bool serviceMode);

// The purge (its minutes and seconds only; the box shows no hours) is not shorter than the cycle.
bool PurgeNotShorterThanCycle(int purgeMinutes, int purgeSeconds, qint32 fullCycleSeconds);

// Two active timetable cycles (purge + measurement as read) that run into each other, across
// midnight too; equal starts overlap.
bool TimetableOverlaps(const CycleSettings& settings);

// A typed zeroing period: the number when it is 1..30, nothing otherwise.
std::optional<int> ZeroingPeriodFromText(const QString& text);

enum class ZeroingDateCheck { Valid, NoDate, OutOfRange };
// A date typed as dd/MM/yyyy; the analyser stores years 2000..2099 only.
ZeroingDateCheck CheckZeroingDate(const QString& text, QDate* date = nullptr);
bool ZeroingYearFits(const QDate& date);
// Day, month, year - 2000 (BCD) as the analyser keeps it; nothing when it is no date.
std::optional<QDate> DateFromBcd(const std::array<std::uint8_t, 3>& bytes);

// The dictionary key of an input action: 0 none, 1 restart, 3 terminate; "???" for others.
QString InputActionText(std::uint8_t code);

// "hh:mm:ss"; seconds or minutes above 59 show 0, hours above 99 show 99.
QString FormatHms(int hours, int minutes, int seconds);
// "hh:mm:ss" of a count of seconds, truncating divisions (negative counts give negative parts).
QString SecondsToHms(qint64 seconds);
// The decimal digits of [seconds, minutes, hours]; a byte that is no BCD number counts 0.
HmsTime HmsFromBcd(const BcdTimeBytes& bytes);

} // namespace modSettings
