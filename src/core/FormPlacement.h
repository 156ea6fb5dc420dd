#pragma once

#include "core/IniFile.h"

#include <QList>
#include <QString>

class QWidget;

// A window's place kept in its section of the settings file, in twips: "form_left",
// "form_top", "form_width", "form_height", and "form_state" (0 normal, 1 minimised,
// 2 maximised).
struct FormPlacement {
    int left = 2000;
    int top = 2000;
    int width = 10000;
    int height = 6000;
};

namespace modMain {

// Puts window where section says, the defaults standing in for missing keys.
void RestoreFormPlacement(QWidget& window, const QString& section, const FormPlacement& defaults);
// The keys to write for window: its state, and its place and size only while it is neither
// minimised nor maximised.
QList<IniKeyValue> FormPlacementValues(const QWidget& window);

} // namespace modMain
