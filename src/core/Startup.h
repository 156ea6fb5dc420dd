#pragma once

#include "core/StandardBoxes.h"

#include <QString>
#include <QStringList>

// The start-up's settling of the data folder, the edition and the command line.
namespace modMain {

struct DataFolderNames {
    QString company;
    QString product;
};
// Company and product folder names from the program's file name; the later word wins.
DataFolderNames DataFolderNamesFor(const QString& programFileName);

// The common data folder of the system (35), without a trailing "/"; empty on error.
QString GetSpecialFolderPath(int folderId);

// Settles DataFolder for the program file name. A data folder that had to be created gets
// the program folder's "lng" and "ini" files; an existing one gets nothing. The error, if
// any, is returned for the start-up's report.
RunTimeError PrepareDataFolder(const QString& programFileName);

// Chooses the edition from the first settings file found in DataFolder: IniFileName,
// ProgramTitle, Edition. Returns the edition's icon file name in the "image" folder.
QString OkreslRodzajProgramu();

// Clears both access modes; true when a word of the command line asks for one
// ("service" or "factory"), so that the start-up shows the access-code dialog.
bool ReadCommandLine(const QStringList& words);

} // namespace modMain
