#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

// The stand-alone IR sensor window's recording: one line per completed reading cycle appended to
// "Recording_<serial>.csv" in the results folder, 20 columns on types 28..30, 8 on 25..27. Texts
// are quoted, numbers bare.
namespace ir {

struct StandAloneRecord {
    bool nineChannels = false;
    // Types 28..30: Text3(0), Text25(0), Text23, Label40, Text3(1..4), Text25(4), Text3(5),
    // Text25(5), Text3(6), Text25(6), Text3(7), Text3(8), as shown.
    QStringList nineChannelBoxes;
    bool pump = false;
    bool valve = false;
    // Types 25..27: Text1, Text19 (their numbers), Text10, Label6, Text14.
    QString ch1;
    QString ch2;
    QString concentration;
    QString unit;
    QString temperature;
    QString serial; // Text13
    QString port;   // ComPort
    QTime time = QTime::currentTime();
};

QString StandAloneRecordingHeader(bool nineChannels);
QString StandAloneRecordingLine(const StandAloneRecord& record);
// Appends the record; a file error shows TxtMsg_061 with the reason and returns False.
bool AppendStandAloneRecording(const StandAloneRecord& record);

} // namespace ir
