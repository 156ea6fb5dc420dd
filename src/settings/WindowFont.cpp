/*
 * Changes only the family in a copy of the window's font, so its size and weight stay.
 */
#include "settings/WindowFont.h"

#include "core/AppState.h"

#include <QWidget>

namespace modSettings {

void UseUnicodeFont(QWidget& window) {
    const QString& family = appState().UnicodeFontFamily;
    if (family.isEmpty())
        return;
    QFont font = window.font();
    font.setFamily(family);
    window.setFont(font);
}

} // namespace modSettings
