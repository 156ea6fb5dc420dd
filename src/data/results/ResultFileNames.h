#pragma once

#include <QDateTime>
#include <QString>

// Names of the live results' recording files: "<Txt_Results_001>_yyyymmdd_hh.nn.csv", and in
// the "kelda" edition "<Txt_Results_001> c dd-mm-yyyy hh.nn.csv".
namespace results {

// The file name for a recording started at `when`, in the pattern of the running edition. A
// "/" or "\" in the dictionary text becomes "-", so that the text never names another folder.
QString ResultFileName(const QDateTime& when);
// DataFolder, "/" and the file name: the default recording file.
QString DefaultResultFilePath(const QDateTime& when);
// The folder of a path with a trailing "/", or DataFolder and "/" when the path names none.
QString GetFileFolder(const QString& path);

} // namespace results
