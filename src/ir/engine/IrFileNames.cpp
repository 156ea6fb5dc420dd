/*
 * Builds file names from a serial number and gives the folder they belong in. Each name passes
 * through the same filter, so a serial cannot add a path or a second extension.
 */
#include "ir/engine/IrFileNames.h"

#include <QDir>

namespace ir {

QString FileSafeSerial(const QString& serial) {
    QString safe;
    // "AB/12.3" becomes "AB123"; a serial with no usable character leaves just the prefix and
    // ".csv".
    for (const QChar c : serial)
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            safe += c;
    return safe;
}

QString CalibrationRecordName(const QString& serial) {
    return QStringLiteral("CalibrationRecord_") + FileSafeSerial(serial) + QStringLiteral(".csv");
}

QString TemporaryPointFileName(const QString& serial) {
    return QStringLiteral("Tymczas_") + FileSafeSerial(serial) + QStringLiteral(".csv");
}

QString RecordingName(const QString& serial) {
    return QStringLiteral("Recording_") + FileSafeSerial(serial) + QStringLiteral(".csv");
}

QString WorkingFolder() {
    return QDir::currentPath();
}

} // namespace ir
