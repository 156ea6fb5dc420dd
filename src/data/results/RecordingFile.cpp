#include "data/results/RecordingFile.h"

#include "core/AppState.h"
#include "link/DetectionHooks.h"

#include <QFile>

namespace {

// The error number of a file that cannot be written.
constexpr int FileAccessError = 75;

// The report box comes once, the panel stays: it tells the lines are lost for as long as they are.
void showRecordingStatus(bool written) {
    callHook(detectionHooks().setStatusPanel, StatusPanel2,
             modMain::DictText(written ? QStringLiteral("frmSIRA_001") : QStringLiteral("Txt_Results_004")));
}

} // namespace

bool RecordingFile::append(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += (line + QStringLiteral("\r\n")).toUtf8();
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                         file.write(bytes) == bytes.size() && file.flush();
    showRecordingStatus(written);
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
