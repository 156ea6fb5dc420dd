#pragma once

#include <QString>

// Names of the files the IR windows write. The serial number comes from an editable box, so
// only letters, digits, "-" and "_" of it reach a file name.
namespace ir {

QString FileSafeSerial(const QString& serial);

QString CalibrationRecordName(const QString& serial);  // "CalibrationRecord_<serial>.csv"
QString TemporaryPointFileName(const QString& serial); // "Tymczas_<serial>.csv"
QString RecordingName(const QString& serial);          // "Recording_<serial>.csv"

// The folder the calibration record and the temporary point file go to: the current one.
QString WorkingFolder();

} // namespace ir
