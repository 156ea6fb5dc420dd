/*
 * Turns a live reading into one CSV line and appends it to the file of its serial number.
 * AppendRecording builds the header and the line and hands both to AppendRecordingLine, which does
 * the file work and reports failures. RecordingCountdown is separate: its owner asks it, once per
 * reading, whether to record at all.
 */
#include "ir/engine/IrRecording.h"

#include "core/AppState.h"
#include "core/CsvFields.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/engine/IrFileNames.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace ir {

bool AppendRecording(const RecordingValues& v) {
    return AppendRecordingLine(
        v.serial,
        csv::QuotedLine({QStringLiteral("X1 [uV]"), QStringLiteral("X2 [uV]"), QStringLiteral("Norm. [uV]"),
                         QStringLiteral("Concentration"), QStringLiteral("Unit"),
                         QStringLiteral("Temperature"), QStringLiteral("Time"), QStringLiteral("Serial"),
                         QStringLiteral("COM")}),
        csv::QuotedLine({v.ch1, v.ch2, v.normalised, QString::number(v.concentration, 'g', 15), v.unit,
                         v.temperature, v.time.toString(QStringLiteral("hh:mm:ss")), v.serial}) +
            u',' + v.port);
}

bool AppendRecordingLine(const QString& serial, const QString& header, const QString& line) {
    const QString folder = appState().DataFolder + QStringLiteral("/results");
    QFile file(folder + u'/' + RecordingName(serial));
    QDir().mkpath(folder);
    QString text;
    // This test must come before the open below, which creates the file; afterwards a new file
    // could no longer be told from an old one.
    if (!file.exists())
        text = header + u'\n' + csv::QuotedField(QStringLiteral("----------")) + u'\n';
    text += line + u'\n';
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed flush counts as a failure too, so True means all bytes were handed
    // to the system.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size() &&
        file.flush())
        return true;
    prompter().error(modMain::DefaultTitle(),
                     modMain::DictText(QStringLiteral("TxtMsg_061")) + QStringLiteral(", Err:") +
                         QString::number(int(file.error())) + QStringLiteral(", Desc:") + file.errorString());
    return false;
}

// Starting from 0, the first call is due and sets the count to 5; the next four leave 4, 3, 2 and
// 1, so readings 1, 6, 11 are recorded.
bool RecordingCountdown::due() {
    --countdown_;
    if (countdown_ > 0)
        return false;
    countdown_ = Interval;
    return true;
}

} // namespace ir
