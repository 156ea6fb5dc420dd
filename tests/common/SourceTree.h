#pragma once

#include <QString>

// The repository folder, fixed when the build is configured: tests find the shipped resources and
// their own fixture files there whatever their working folder, and however the compiler spells
// a source file's path.
inline QString SourceTree() {
    return QStringLiteral(ORVIX_SOURCE_DIR);
}

inline QString ShippedResources() {
    return SourceTree() + QStringLiteral("/resources");
}
