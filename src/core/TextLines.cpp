/*
 * Cuts a text after a given number of line feeds, in one pass from the front.
 */
#include "core/TextLines.h"

namespace modMain {

QString KeepFirstLines(const QString& text, int n) {
    if (n <= 1)
        return {};
    int found = 0;
    // With n = 3, "a\nb\nc" reaches its second counted line feed at index 3 and returns "a\nb\n".
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) == u'\n' && ++found == n - 1)
            return text.left(i + 1);
    }
    return text;
}

} // namespace modMain
