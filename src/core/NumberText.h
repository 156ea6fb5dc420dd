#pragma once

#include <QString>

#include <optional>

// Reading numbers out of texts that users type or that settings hold.
namespace modMain {

// The number at the start of text, with the point as decimal separator: blanks, tabs and line
// feeds anywhere are skipped, reading stops at the first character that cannot continue the
// number, and a text without one gives 0 ("12,5" gives 12, "3 000 x" gives 3000, "1e3" 1000).
double LeadingNumber(const QString& text);
// The same, nullopt where the text starts with no number.
std::optional<double> LeadingNumberOf(const QString& text);

// True when the whole text, blanks around it aside, is a finite number in the current locale
// (decimal comma on a Polish system) or with a decimal point.
bool IsNumeric(const QString& text);

// The number in a box the user types into, whatever the system locale: a sign, digits and a
// decimal comma or point; blanks between digit groups are ignored, so "1 234 567" as the windows
// show signals reads back as 1234567, and "20,95" as 20.95. nullopt for anything else (an empty
// box, letters, two separators, a number too large to be finite).
std::optional<double> NumberBoxValue(const QString& text);

} // namespace modMain

namespace modMain {

// True when text is numeric and the number at its start, rounded to single precision, lies
// within min..max.
bool IsNumberInRange(const QString& text, float min, float max);

} // namespace modMain
