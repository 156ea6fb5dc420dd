/*
 * Appends lines as UTF-8 and reports only the first of successive failures; a successful append
 * re-arms the report.
 */
#include "data/RecordingFile.h"

#include <QFile>

namespace {

// The error number of a file that cannot be written.
constexpr int FileAccessError = 75;

} // namespace

bool RecordingFile::append(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += (line + QStringLiteral("\r\n")).toUtf8();
    QFile file(path);
    // The flush counts as part of the success because write() may only have filled the buffer, and
    // a full disk can show up there.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                         file.write(bytes) == bytes.size() && file.flush();
    if (written) {
        lastError_ = {};
        failureReported_ = false;
        return true;
    }
    lastError_ = {FileAccessError, path, file.errorString()};
    if (!failureReported_) {
        failureReported_ = true;
        modMain::ReportError(label_, lastError_);
    }
    return false;
}
