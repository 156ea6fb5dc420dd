#pragma once

#include <QString>

namespace modMain {

// The text up to and including its (n - 1)-th line feed, counted from the second character
// on, or the whole text when it has fewer: a log cut with n = 1000 keeps 999 old lines.
QString KeepFirstLines(const QString& text, int n);

} // namespace modMain
