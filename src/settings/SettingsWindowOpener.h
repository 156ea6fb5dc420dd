#pragma once

#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "link/WindowSession.h"

#include <QWidget>

namespace modSettings {

// Opens a settings window of the analyser: nothing while it does not answer; otherwise in a
// window session, modal unless the frame log is open, and the menus refreshed after it.
template <typename Window> void OpenSettingsWindow(QWidget* parent) {
    if (linkState().NoAnswer)
        return;
    modMain::BeginFormSession();
    auto* window = new Window(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (modMain::GetShowMode() == 1)
        window->exec();
    else
        window->show();
    RedrawMenus();
}

} // namespace modSettings
