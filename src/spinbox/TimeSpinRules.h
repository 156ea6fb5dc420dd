#pragma once

#include "spinbox/spinbox_export.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules of the time spin box, free of any widget: the text "hh:mm:ss" (up to 99:59:59,
// "_" in positions not yet typed) and the seconds it stands for.
namespace TimeSpinRules {

constexpr qint32 LargestTime = 359999; // 99:59:59

enum class TimePart { Hours, Minutes, Seconds };

// True when text has the shape of the box's mask "##:##:##": digits or "_", colons fixed.
TIMESPIN42_EXPORT bool FitsTimeMask(const QString& text);

// "hh:mm:ss" of seconds, kept within 00:00:00..99:59:59.
TIMESPIN42_EXPORT QString FormatTime(qint32 seconds);

// 3600 h + 60 m + s; a part that is not a number counts 0, and no range is tested
// (00:75:00 gives 4500).
TIMESPIN42_EXPORT qint32 ParseSeconds(const QString& text);

// The number in one part, or 0 when the part is not a 16-bit number ("1_", "__").
TIMESPIN42_EXPORT qint16 GetTimePart(const QString& text, TimePart part);

// The seconds of text with one part replaced by value; a part beyond its range carries
// into the next. 0 when another part is not a number.
TIMESPIN42_EXPORT qint32 SetTimePart(const QString& text, TimePart part, qint16 value);

// The seconds of a typed time when every part is typed and in range (hours 0..99,
// minutes and seconds 0..59); nothing when the typed time must be rejected.
TIMESPIN42_EXPORT std::optional<qint32> CommitTypedTime(const QString& text);

// The seconds after one click of the up arrow, or nothing when max refuses the step.
// Without a limit (max 0) a click adds one second whatever the increment.
TIMESPIN42_EXPORT std::optional<qint32> StepUp(const QString& text, float max, float increment);
// The mirror image of StepUp, refused by min.
TIMESPIN42_EXPORT std::optional<qint32> StepDown(const QString& text, float min, float increment);

// The texts that a write of the plain value newValue puts into the box, in order: the value
// ("0" when it is not a number), then the decimal text of max when the value lies above it.
// Empty when min refuses the value.
TIMESPIN42_EXPORT QStringList ValueLetTexts(const QString& newValue, float min, float max);

} // namespace TimeSpinRules
