#pragma once

#include <QString>
#include <QTime>

#include <array>
#include <optional>

// What the smart-zeroing monitor and the editor's work-mode page read from the mini analyser:
// the cycle duration, the zeroing buffer of thirty averages and its minimum, and the clock.
namespace modSettings {

constexpr int SmartZeroingEntries = 30;

// CycleDuration: memory type 6, cell 12, 32 bits, in seconds; nullopt when unanswered.
std::optional<qint64> ReadCycleDuration();
// The duration with days ("1, 02:03:04"), or "---" when unanswered.
QString CycleDurationText();

// The average of a buffer value (value / 15 - 8388608); nullopt for an empty entry (all bytes 255).
std::optional<double> SmartZeroingAverage(quint32 value);
// A whole number with a space between thousands: "1 000", "-8 388 608" (the format "# ### ##0").
QString FormatThousands(double value);

// The buffer list, newest first: line k (1..30) holds the entry k - 1 places before the newest,
// counting back past entry 0 to entry 29. An index above 29 counts as 0.
QString SmartZeroingLines(int newestIndex,
                          const std::array<std::optional<double>, SmartZeroingEntries>& averages);

// Reads the index (cell 129) and the entries (cells 130..159) and gives their lines.
QString ReadSmartZeroingLines();
// The minimum average (memory type 8, cell 0); nullopt for none or no answer.
std::optional<double> ReadSmartZeroingMinimum();
// Index 0 and every entry empty; no store command follows.
void ClearSmartZeroingBuffer();

// The main unit's clock (memory type 3, cell 0: seconds, minutes, hours in BCD); nullopt when
// unanswered or not a time of day.
std::optional<QTime> ReadAnalyserTime();

} // namespace modSettings
