#pragma once

#include "core/AppState.h"

#include <QString>

namespace modSettings {

// The text of a dictionary key written as a literal in the settings windows.
inline QString KeyText(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

} // namespace modSettings
