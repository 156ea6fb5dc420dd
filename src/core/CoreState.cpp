/*
 * Holds the single CoreState, created with its defaults on first use.
 */
#include "core/CoreState.h"

CoreState& coreState() {
    static CoreState state;
    return state;
}
