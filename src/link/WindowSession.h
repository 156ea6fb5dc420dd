#pragma once

#include <QString>

// A window session brackets the life of a device window: its opener recomputes the target,
// and the window hands the program back to the main unit when it goes. The menus and the
// status bar are refreshed through detectionHooks().
namespace modMain {

void BeginFormSession();
void EndFormSession(bool refresh);
// 1 (modal) unless the frame log is open, then 0, so the log stays usable beside the window.
int GetShowMode();
// A window whose object name is `name` exists.
bool IsFormLoaded(const QString& name);

} // namespace modMain
