/*
 * Holds the one shared ModuleState, built on first use; a reset assigns defaults in place, so
 * references stay valid.
 */
#include "modules/base/ModuleState.h"

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

void resetModuleState() {
    moduleState() = ModuleState{};
}
