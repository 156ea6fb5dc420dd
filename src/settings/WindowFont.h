#pragma once

class QWidget;

namespace modSettings {

// The font family of the program's texts (appState().UnicodeFontFamily) for a window and all
// its controls; the window keeps its font while no family is installed.
void UseUnicodeFont(QWidget& window);

} // namespace modSettings
