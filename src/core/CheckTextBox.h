#pragma once

#include "core/NumberText.h"

namespace modMain {

// True when box holds a number within min..max (see IsNumberInRange). Otherwise a visible,
// enabled box gets the focus with its whole text selected, so the user can type it again.
// TextBox is a QLineEdit or anything with the same text(), isVisible(), isEnabled(),
// setFocus() and selectAll().
template <class TextBox> bool CheckTextBox(TextBox& box, float min, float max) {
    const bool inRange = IsNumberInRange(box.text(), min, max);
    if (!inRange && box.isVisible() && box.isEnabled()) {
        box.setFocus();
        box.selectAll();
    }
    return inRange;
}

} // namespace modMain
