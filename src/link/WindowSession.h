#pragma once

#include <functional>

// What a window session needs of the main window: its refreshes. The main window fills
// these in; until then they do nothing.
struct MainWindowHooks {
    // Refreshes the menus; reReadConfig re-reads the CPU configuration first.
    std::function<void(bool reReadConfig)> refreshMenus;
    std::function<void()> refreshStatusBar;
};

MainWindowHooks& mainWindowHooks();

// A window session brackets the life of a device window: its opener recomputes the target,
// and the window hands the program back to the main unit when it goes.
namespace modMain {

void BeginFormSession();
void EndFormSession(bool refresh);
// 1 (modal) unless the frame log is open, then 0, so the log stays usable beside the window.
int GetShowMode();

} // namespace modMain
