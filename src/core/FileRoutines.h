#pragma once

#include "core/StandardBoxes.h"

#include <QString>

// File and folder tests and path helpers shared by the windows. Paths use "/".
namespace modMain {

// True for an existing path that is not a folder; false otherwise, also for "".
bool FileExists(const QString& path);
// True for an existing folder; false otherwise, also for "".
bool FolderExists(const QString& path);
// The folder part of path with a trailing "/" when that folder exists, else DataFolder.
QString GetFolderOrDataFolder(const QString& path);
// The text after the last "/" (the whole text when there is none).
QString GetLastPathPart(const QString& path);

// Copies every file of sourceFolder whose name ends in extension (letter case included) into
// targetFolder unless a file of that name is already there; existing files are never
// overwritten. Stops at the first file that cannot be copied and returns why (Number 0 when
// all went well).
RunTimeError CopyMissingFiles(const QString& sourceFolder, const QString& extension,
                              const QString& targetFolder);

} // namespace modMain
