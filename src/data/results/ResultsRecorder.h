#pragma once

#include "data/results/RecordingFile.h"
#include "data/results/ResultSettings.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>

// The live results' recording: semicolon-separated lines, every field quoted and followed by
// ";". A data line holds the date (the system's short form), a blank and the time, then the text
// of each marked channel; a header line "Time" and the short names of the marked channels, with
// an empty line before it. The clock is handed in, so that tests choose the time.
namespace results {

// One channel as the window shows it.
struct ChannelReading {
    bool marked = false;
    QString shortName; // of the channel's block
    QString text;      // the value label
};

class ResultsRecorder {
public:
    using Clock = std::function<QDateTime()>;
    explicit ResultsRecorder(Clock clock = {});

    QString ResultFilePath;
    bool HeaderOn = true;
    // The record marks as saved when the window last closed.
    std::array<std::uint8_t, Channels> ChannelRecordFlags{};
    // The marked short names last written as a header; empty: none written since the window
    // opened; NewHeader forces one.
    QString strSaveTitle;
    // Readings since the last recorded line.
    int intSavePeriod = 0;

    static inline const QString NewHeader = QStringLiteral("new header");

    // Counts a reading; true when this one is to be recorded (period readings since the last).
    bool CountReading(int period);
    // Writes the line of a reading: a new file when the current one outgrew sizeLimit, the
    // header when the marks changed or the file is new, then the data line. False when the
    // lines did not reach the file (reported once by the recording file).
    bool AppendResultLine(const std::array<ChannelReading, Channels>& channels, const ResultFileRules& rules);

    // "name"; for each channel whose mark is set.
    static QString Title(const std::array<ChannelReading, Channels>& channels,
                         const std::function<bool(int channel)>& marked);
    QDateTime now() const;

private:
    Clock clock_;
    RecordingFile file_{QStringLiteral("OdczytyNaDysk")};
};

} // namespace results
