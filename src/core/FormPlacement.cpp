/*
 * Translates between a window's geometry in pixels and the twips texts of the settings file.
 * Restoring reads key by key and applies the result to the window, while FormPlacementValues only
 * builds the list of keys and leaves the writing to its caller.
 */
#include "core/FormPlacement.h"

#include "core/SettingsFile.h"
#include "core/Twips.h"

#include <QWidget>

namespace modMain {

namespace {

int readNumber(const QString& section, const char* key, int defaultTwips) {
    bool ok = false;
    // The default travels as text through the same conversion; a stored text that is no whole
    // number, such as "12.5", also ends in the default.
    const int twips =
        ReadIniValue(section, QString::fromLatin1(key), QString::number(defaultTwips)).trimmed().toInt(&ok);
    return ok ? twips : defaultTwips;
}

} // namespace

void RestoreFormPlacement(QWidget& window, const QString& section, const FormPlacement& defaults) {
    window.move(TwipsToPixels(readNumber(section, "form_left", defaults.left)),
                TwipsToPixels(readNumber(section, "form_top", defaults.top)));
    window.resize(TwipsToPixels(readNumber(section, "form_width", defaults.width)),
                  TwipsToPixels(readNumber(section, "form_height", defaults.height)));
    // The state comes after place and size, so that these become the normal geometry the window
    // returns to.
    switch (readNumber(section, "form_state", 0)) {
    case 1:
        window.setWindowState(Qt::WindowMinimized);
        break;
    case 2:
        window.setWindowState(Qt::WindowMaximized);
        break;
    default:
        break;
    }
}

QList<IniKeyValue> FormPlacementValues(const QWidget& window) {
    const Qt::WindowStates state = window.windowState();
    // A window can carry both flags at once; minimised is tested first and wins.
    const int stateCode = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    QList<IniKeyValue> values{{QStringLiteral("form_state"), QString::number(stateCode)}};
    if (stateCode != 0)
        return values;
    // geometry() leaves out the window frame while x() and y() include it, which matches what
    // resize() and move() expect on restoring.
    const QRect frame = window.geometry();
    values.append({{QStringLiteral("form_left"), QString::number(PixelsToTwips(window.x()))},
                   {QStringLiteral("form_top"), QString::number(PixelsToTwips(window.y()))},
                   {QStringLiteral("form_width"), QString::number(PixelsToTwips(frame.width()))},
                   {QStringLiteral("form_height"), QString::number(PixelsToTwips(frame.height()))}});
    return values;
}

} // namespace modMain
