/*
 * Keeps the one pop-up hook, empty until someone assigns it.
 */
#include "core/ColumnMenu.h"

namespace modMain {

ColumnMenuPopupHook& ColumnMenuPopup() {
    static ColumnMenuPopupHook popup;
    return popup;
}

} // namespace modMain
