#pragma once

#include <QLocale>
#include <QString>

// A number written with a point as the program shows it: the point becomes the system locale's
// decimal point.
inline QString dec(const char* text) {
    return QString::fromUtf8(text).replace(u'.', QLocale::system().decimalPoint());
}
