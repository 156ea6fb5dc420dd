#pragma once

#include "spinbox/spinbox_export.h"

#include <Qt>

// The key, shift and button codes that the spin box hands to its host with its key and mouse
// events: the usual desktop virtual-key numbers and masks, the same on every platform.
namespace HostKeys {

constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int MiddleButton = 4;

// The virtual-key number of a Qt key (digits and letters are their upper-case character
// codes); 0 for a key that has none.
TIMESPIN42_EXPORT int HostKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
TIMESPIN42_EXPORT int HostShiftMask(Qt::KeyboardModifiers modifiers);
TIMESPIN42_EXPORT int HostButtonMask(Qt::MouseButtons buttons);
// The Qt key that types character (a host may replace a typed character with another).
TIMESPIN42_EXPORT int QtKeyForCharacter(int character);

} // namespace HostKeys
