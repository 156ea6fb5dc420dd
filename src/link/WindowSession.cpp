/*
 * Brackets the work of a window: BeginFormSession computes the device address for it, and
 * EndFormSession returns the shared state to slot 0 when it is done. Two small queries tell how to
 * show a window and whether one exists.
 */
#include "link/WindowSession.h"

#include "core/CoreState.h"
#include "link/DetectionHooks.h"
#include "link/FrameLog.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace modMain {

void BeginFormSession() {
    ComputeDeviceAddress();
    RedrawMenus();
}

void EndFormSession(bool refresh) {
    coreState().Busy = false;
    coreState().RecordingOn = false;
    linkIo().stopCommandTimer();
    LinkState& s = linkState();
    // The order matters: the slot is reset before the address is computed anew, and the module
    // type is looked up after that.
    s.Slot = 0;
    ComputeDeviceAddress();
    s.ModuleType = ModuleTypeAtDeviceAddress();
    // Without a refresh the state is still reset; only the redrawing is skipped.
    if (!refresh)
        return;
    RedrawMenus();
    callHook(detectionHooks().refreshStatusBar, s.AoModuleMode);
}

int GetShowMode() {
    return frameLog().isOn() ? 0 : 1;
}

bool IsFormLoaded(const QString& name) {
    const QWidgetList widgets = QApplication::allWidgets();
    // Hidden windows count as loaded too, since visibility is not tested.
    return std::any_of(widgets.cbegin(), widgets.cend(),
                       [&name](const QWidget* w) { return w->isWindow() && w->objectName() == name; });
}

} // namespace modMain
