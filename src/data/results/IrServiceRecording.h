#pragma once

#include "data/results/RecordingFile.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

// The IR service results' recording, DataFolder/zapisy/Recording.csv: comma-separated, every
// field quoted. A new file starts with the 29 headings and a line of dashes; each reading adds
// the time and the 28 texts the window shows.
namespace irservice {

QString RecordingPath();
// "Time", then per gas "<gas> [uV]", "<gas> norm.", "<gas> ref.", "<gas>", "Temp" ("temp" for
// the last gas), then "Tgas", "Tamb", "Tint".
QStringList Headings();

class ServiceRecording {
public:
    using Clock = std::function<QDateTime()>;
    explicit ServiceRecording(Clock clock = {}) : clock_(std::move(clock)) {}

    // Appends a reading: for each row its main, normalised, reference, result and temperature
    // texts, then Tgas, Tamb and Tint. The folder "zapisy" is made when missing. False when the
    // lines did not reach the file (reported once by the recording file).
    bool Append(const QStringList& texts);

private:
    Clock clock_;
    RecordingFile file_{QStringLiteral("AppendRecordingLine")};
};

} // namespace irservice
