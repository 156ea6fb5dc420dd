/*
 * Holds the one hook set, empty until installed, and changes Busy before the menus redraw.
 */
#include "link/DetectionHooks.h"

#include "core/CoreState.h"

DetectionHooks& detectionHooks() {
    static DetectionHooks hooks;
    return hooks;
}

void resetDetectionHooks() {
    detectionHooks() = DetectionHooks{};
}

void SetBusyWithMenus(bool busy) {
    coreState().Busy = busy;
    RedrawMenus();
}
