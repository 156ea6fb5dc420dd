#pragma once

#include "core/StandardBoxes.h"

#include <QString>
#include <QStringList>

// A recording file of a live window: lines appended in UTF-8, each ended by CR LF and flushed at
// once, the file created when missing. A line that cannot be written is not lost silently: the
// failure is reported once, naming the file and the reason, and again only after a write went
// through; and the main window's second status panel follows every write, saying "Results
// recording" while lines reach the file and that lines are being lost while they do not.
class RecordingFile {
public:
    // label: the operation the report names.
    explicit RecordingFile(QString label) : label_(std::move(label)) {}

    // Appends the lines; false when not all of them reached the file.
    bool append(const QString& path, const QStringList& lines);
    // Why the last append failed; Number 0 after one that went through.
    const RunTimeError& lastError() const { return lastError_; }

private:
    QString label_;
    RunTimeError lastError_;
    bool failureReported_ = false;
};
