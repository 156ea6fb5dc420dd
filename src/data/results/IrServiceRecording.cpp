/*
 * Turns one reading of the service window into a quoted CSV line and appends it through the
 * recording file, with the heading lines in front when the file does not exist yet.
 */
#include "data/results/IrServiceRecording.h"

#include "core/AppState.h"
#include "core/CsvFields.h"
#include "core/FileRoutines.h"
#include "data/results/IrServiceReadings.h"

#include <QDir>

namespace irservice {

QString RecordingPath() {
    return appState().DataFolder + QStringLiteral("/zapisy/Recording.csv");
}

QStringList Headings() {
    QStringList headings{QStringLiteral("Time")};
    for (const GasRow& row : GasRows) {
        const QString gas = QString::fromLatin1(row.name);
        // Found by address, which works because the loop takes the rows by reference; a copied row
        // would never equal the last element.
        const bool last = &row == &GasRows.back();
        headings << gas + QStringLiteral(" [uV]") << gas + QStringLiteral(" norm.")
                 << gas + QStringLiteral(" ref.") << gas
                 << (last ? QStringLiteral("temp") : QStringLiteral("Temp"));
    }
    // Together 1 + 5 * 5 + 3 = 29 headings, in the order in which Append expects its texts after
    // the time.
    headings << QStringLiteral("Tgas") << QStringLiteral("Tamb") << QStringLiteral("Tint");
    return headings;
}

bool ServiceRecording::Append(const QStringList& texts) {
    const QString path = RecordingPath();
    QDir().mkpath(appState().DataFolder + QStringLiteral("/zapisy"));
    QStringList lines;
    // Tested before the append creates the file, and on each reading, so a file removed meanwhile
    // gets its headings again.
    if (!modMain::FileExists(path))
        lines << csv::QuotedLine(Headings()) << csv::QuotedLine({QStringLiteral("----------")});
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    lines << csv::QuotedLine(QStringList{now.toString(QStringLiteral("hh:mm:ss"))} + texts);
    return file_.append(path, lines);
}

} // namespace irservice
