#include "link/WindowSession.h"

#include "core/CoreState.h"
#include "link/FrameLog.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"

MainWindowHooks& mainWindowHooks() {
    static MainWindowHooks hooks;
    return hooks;
}

namespace modMain {

void BeginFormSession() {
    ComputeDeviceAddress();
    if (mainWindowHooks().refreshMenus)
        mainWindowHooks().refreshMenus(true);
}

void EndFormSession(bool refresh) {
    coreState().Busy = false;
    coreState().RecordingOn = false;
    linkIo().stopCommandTimer();
    LinkState& s = linkState();
    s.Slot = 0;
    const std::uint8_t address = ComputeDeviceAddress();
    s.ModuleType = s.ModuleTable[(address / 16) & 15][address % 16 <= 4 ? address % 16 : 0][0];
    if (!refresh)
        return;
    if (mainWindowHooks().refreshMenus)
        mainWindowHooks().refreshMenus(true);
    if (mainWindowHooks().refreshStatusBar)
        mainWindowHooks().refreshStatusBar();
}

int GetShowMode() { return frameLog().isOn() ? 0 : 1; }

} // namespace modMain
