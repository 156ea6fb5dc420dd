/*
 * Turns text-box text into numbers and numbers into text, both by the system locale.
 */
#include "settings/SettingText.h"

#include "core/NumberText.h"

#include <QLocale>

#include <cmath>

namespace modSettings {

namespace {

constexpr double OutOfEveryRange = 1e15;

QLocale shownLocale() {
    QLocale locale = QLocale::system();
    // Without this a value such as 1428 could be shown with a thousands separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

double TextValue(const QString& text) {
    if (!modMain::IsNumeric(text))
        return 0;
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = QLocale::system().toDouble(trimmed, &ok);
    // Reads a decimal point where the system locale rejected the text.
    return ok ? value : QLocale::c().toDouble(trimmed);
}

qint64 SettingValue(double value) {
    const double rounded = std::nearbyint(value);
    // Must precede the cast, which is undefined for NaN or a double beyond qint64; -1e16 also
    // gives +1e15.
    if (!std::isfinite(rounded) || std::fabs(rounded) > OutOfEveryRange)
        return qint64(OutOfEveryRange);
    return qint64(rounded);
}

QString NumberText(double value) {
    return shownLocale().toString(value, 'g', 12);
}

QString OneDecimalText(double value) {
    return shownLocale().toString(value, 'f', 1);
}

} // namespace modSettings
