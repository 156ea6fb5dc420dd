#include "link/WindowSession.h"

#include "core/CoreState.h"
#include "link/DetectionHooks.h"
#include "link/FrameLog.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"

namespace modMain {

void BeginFormSession() {
    ComputeDeviceAddress();
    callHook(detectionHooks().refreshMenus, true);
}

void EndFormSession(bool refresh) {
    coreState().Busy = false;
    coreState().RecordingOn = false;
    linkIo().stopCommandTimer();
    LinkState& s = linkState();
    s.Slot = 0;
    // With Slot 0 the target is the current device's main unit.
    s.ModuleType = s.ModuleTable[(ComputeDeviceAddress() / 16) & 15][0][0];
    if (!refresh)
        return;
    callHook(detectionHooks().refreshMenus, true);
    callHook(detectionHooks().refreshStatusBar, s.AoModuleMode);
}

int GetShowMode() {
    return frameLog().isOn() ? 0 : 1;
}

} // namespace modMain
