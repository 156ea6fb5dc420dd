#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace modMain {

// Whether key a sorts after key b: by the numbers at their start (LeadingNumber) when numeric
// is set, else by character codes.
bool SortKeyGreater(const QString& a, const QString& b, bool numeric);

// A copy of items in ascending order of keyOf(item) (a text), compared as SortKeyGreater
// says; items with equal keys keep their order.
template <class T, class KeyOf> QList<T> SortCollection(const QList<T>& items, KeyOf keyOf, bool numeric) {
    QList<T> result;
    QStringList keys;
    result.reserve(items.size());
    keys.reserve(items.size());
    for (const T& item : items) {
        const QString key = keyOf(item);
        qsizetype at = 0;
        while (at < keys.size() && !SortKeyGreater(keys.at(at), key, numeric))
            ++at;
        result.insert(at, item);
        keys.insert(at, key);
    }
    return result;
}

} // namespace modMain
