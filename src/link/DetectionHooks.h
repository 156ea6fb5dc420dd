#pragma once

#include <QString>

#include <functional>

// What detection, the connection routine and the identity readers ask of the windows above
// the link: the main window's status bar, menus and RS485 device box, the connection settings
// window, window sessions and the measurement-block catalogue. Each hook is empty until its
// owner installs it; an empty hook does nothing.
struct DetectionHooks {
    // Redraws the status bar; directModuleView shows the stand-alone analogue-output module.
    std::function<void(bool directModuleView)> refreshStatusBar;
    // Redraws the menus; rereadConfig reads the main unit's configuration first.
    std::function<void(bool rereadConfig)> refreshMenus;
    // Rebuilds the measurement-block catalogue from the device.
    std::function<void()> rebuildBlockCatalogue;
    // Refills the main window's RS485 device box. Detection has already picked the device
    // and configured the port for it (modMain::SelectRs485Device).
    std::function<void()> rebuildRs485DeviceList;
    // Shows a text in a status-bar panel: panel 2 of the main window, or the panel "Status".
    std::function<void(const QString& panel, const QString& text)> setStatusPanel;
    std::function<void(bool enabled)> setMainWindowEnabled;
    // The connection settings window, when it is open, is told that detection starts (it
    // disables itself and marks its RS485 box in red) or ends (black box, tick following
    // Rs485Mode, enabled again).
    std::function<void(bool running)> settingsWindowDetecting;
    // The firmware version the catalogue records for the main unit's blocks; without it the
    // module table's version of the current device's main unit stands in.
    std::function<QString()> cpuFirmwareVersion;
};

DetectionHooks& detectionHooks();
void resetDetectionHooks();

// Calls a hook when it is installed.
template <typename Hook, typename... Args> void callHook(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

// Status-bar panels named by detection.
inline const QString StatusPanel2 = QStringLiteral("2");
inline const QString StatusPanelStatus = QStringLiteral("Status");

// A transfer's progress or failure in the panel "Status".
inline void ShowInStatusPanel(const QString& text) {
    callHook(detectionHooks().setStatusPanel, StatusPanelStatus, text);
}
// The status bar redrawn from the analyser's state, over what the panels showed meanwhile.
inline void RedrawStatusBar() {
    callHook(detectionHooks().refreshStatusBar, false);
}

// The menus redrawn from the configuration read again, so that they follow Busy and the device.
inline void RedrawMenus() {
    callHook(detectionHooks().refreshMenus, true);
}

// Busy set or cleared for a transfer, with the menus redrawn so that they grey or free what a
// transfer forbids.
void SetBusyWithMenus(bool busy);
