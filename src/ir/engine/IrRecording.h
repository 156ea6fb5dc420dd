#pragma once

#include <QString>
#include <QTime>

// The IR windows' recording of live readings: "Recording_<serial>.csv" in the data folder's
// "results" folder, appended and flushed record by record.
namespace ir {

// One record, as the window shows the reading.
struct RecordingValues {
    QString ch1;              // Text1
    QString ch2;              // Text19
    QString normalised;       // Text18
    double concentration = 0; // the value of Text10
    QString unit;             // Label6
    QString temperature;      // Text14
    QString serial;           // Text13
    QString port;             // ComPort
    QTime time = QTime::currentTime();
};

// Appends one record; a new file starts with the column names and a dash line. Every field is
// quoted but the port. A failure shows TxtMsg_061 with the error and returns False; the
// reading goes on without that record.
bool AppendRecording(const RecordingValues& values);
// The same for a line already made: a new file first gets the header and the dash line.
bool AppendRecordingLine(const QString& serial, const QString& header, const QString& line);

// Which readings are recorded: the first one (made while the window loads) and then every
// fifth after it. The window keeps one from its loading on.
class RecordingCountdown {
public:
    // Called once per reading; True when this reading is one to record.
    bool due();

private:
    static constexpr int Interval = 5;
    int countdown_ = 0;
};

} // namespace ir
