/*
 * Compares two sort keys strictly: equal keys give false both ways round, which keeps
 * SortCollection stable.
 */
#include "core/Sorting.h"

#include "core/NumberText.h"

namespace modMain {

bool SortKeyGreater(const QString& a, const QString& b, bool numeric) {
    if (numeric)
        return LeadingNumber(a) > LeadingNumber(b);
    return QString::compare(a, b, Qt::CaseSensitive) > 0;
}

} // namespace modMain
