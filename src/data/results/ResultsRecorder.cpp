/*
 * Writes the marked channels of a reading as semicolon-separated lines and decides when a line is
 * due and when it needs a header. The caller counts each reading with CountReading and calls
 * AppendResultLine when that returns true, which starts the count again. strSaveTitle carries the
 * last header from one line to the next, so that a header is repeated only when something changed.
 */
#include "data/results/ResultsRecorder.h"

#include "core/CsvFields.h"
#include "core/FileRoutines.h"
#include "data/results/ResultFileNames.h"

#include <QFileInfo>
#include <QLocale>

namespace results {

namespace {

QString field(const QString& text) {
    return csv::QuotedField(text) + u';';
}

} // namespace

ResultsRecorder::ResultsRecorder(Clock clock) : clock_(std::move(clock)) {}

QDateTime ResultsRecorder::now() const {
    return clock_ ? clock_() : QDateTime::currentDateTime();
}

// With period 5 the fifth reading is due. Because of >=, a period shortened from 60 to 5 at count
// 20 takes effect with the next reading.
bool ResultsRecorder::CountReading(int period) {
    ++intSavePeriod;
    return intSavePeriod >= period;
}

QString ResultsRecorder::Title(const std::array<ChannelReading, Channels>& channels,
                               const std::function<bool(int channel)>& marked) {
    QString title;
    for (int n = 0; n < Channels; ++n)
        if (marked(n))
            title += field(channels[n].shortName);
    return title;
}

bool ResultsRecorder::AppendResultLine(const std::array<ChannelReading, Channels>& channels,
                                       const ResultFileRules& rules) {
    const QDateTime when = now();
    // The size is tested before writing, so a file may pass the limit by its last lines and is
    // left at the following record.
    if (rules.sizeLimit && modMain::FileExists(ResultFilePath) &&
        QFileInfo(ResultFilePath).size() > *rules.sizeLimit) {
        ResultFilePath = GetFileFolder(ResultFilePath) + ResultFileName(when);
        // Cannot equal a built title, which is either empty or ends in ";", so the comparison
        // below asks for a header.
        strSaveTitle = NewHeader;
    }
    QStringList lines;
    QString title;
    if (HeaderOn) {
        // First line since the window opened: the title is rebuilt from the marks saved at the
        // last close, so with unchanged marks an existing file goes on without a second header.
        if (strSaveTitle.isEmpty())
            strSaveTitle = Title(channels, [this](int n) { return ChannelRecordFlags[n] == 1; });
        title = Title(channels, [&channels](int n) { return channels[n].marked; });
        // A file that is not there yet starts with a header whatever was written before.
        if (title != strSaveTitle || !modMain::FileExists(ResultFilePath))
            lines << QString() << field(QStringLiteral("Time")) + title;
    }
    QString data = field(QLocale::system().toString(when.date(), QLocale::ShortFormat) + u' ' +
                         when.toString(QStringLiteral("hh:mm:ss")));
    for (const ChannelReading& c : channels)
        if (c.marked)
            data += field(c.text);
    lines << data;
    // Reset before the write, so after a failure the next attempt comes a full period later.
    intSavePeriod = 0;
    if (!file_.append(ResultFilePath, lines))
        return false;
    // Remembered only once the lines are in the file; a header lost in a failed write is thus due
    // again with the next line.
    if (HeaderOn)
        strSaveTitle = title;
    return true;
}

} // namespace results
