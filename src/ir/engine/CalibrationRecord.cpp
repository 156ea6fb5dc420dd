/*
 * Writes calibration data as comma-separated text, either as a running record of a characteristic
 * write or as a small file with the points alone. Both take their point block from PointLines, so
 * the two layouts stay the same. The record is opened by create, grows by one entry or repetition
 * mark at a time and ends with close. All its text passes through one method that flushes each
 * line and keeps the first error, while the point file is written in one go and replaces the old
 * one only when complete.
 */
#include "ir/engine/CalibrationRecord.h"

#include "core/NumberText.h"
#include "ir/engine/IrFileNames.h"
#include "ir/engine/IrGrid.h"
#include "ir/engine/IrState.h"
#include "link/DetectionHooks.h"

#include <QSaveFile>

namespace ir {

namespace {

// A value as plain decimal text.
QString plain(double value) {
    // The test turns a negative zero into 0, which would otherwise print as "-0". Fifteen
    // significant digits hide binary rounding, so 0.1 + 0.2 prints as 0.3.
    return QString::number(value == 0 ? 0.0 : value, 'g', 15);
}

// A settings line: one blank before a value that is not negative, one blank after it.
QString settingLine(const char* label, std::int32_t value) {
    // The blank stands where a minus sign would: 2 under "DP:," gives "DP:, 2 " and -2 gives
    // "DP:,-2 ".
    return QString::fromLatin1(label) + (value >= 0 ? QStringLiteral(" ") : QString()) +
           QString::number(value) + QLatin1Char(' ');
}

// A concentration or signal without a value is written as 0, so each line keeps the same number of
// columns.
QString pointLine(int i, const IrGrid& grid, const IrState& state) {
    const IrGridRow& row = grid.row(i);
    return QString::number(i) + QStringLiteral(", ") +
           plain(concentrationPpm(row.concentration, state.IrUnit).value_or(0)) + QStringLiteral(", ppm,") +
           plain(modMain::NumberBoxValue(row.ch1).value_or(0)) + QStringLiteral(", uV,") +
           plain(modMain::NumberBoxValue(row.ch2).value_or(0)) + QStringLiteral(", uV,") +
           QString::number(state.IrCalNormPoints[i][NormSignal]) + QStringLiteral(", uV") +
           (row.ticked ? QStringLiteral(", X") : QStringLiteral(", -"));
}

RunTimeError fileError(const QFileDevice& file, const char* where) {
    return {int(file.error()), QString::fromLatin1(where),
            file.fileName() + QStringLiteral(": ") + file.errorString()};
}

} // namespace

QStringList PointLines(const IrGrid& grid, const IrState& state) {
    QStringList lines{QStringLiteral("CALIBRATION POINTS"),
                      QStringLiteral("#, Gas, , X1i, , X2i, ,K1i, ,Active")};
    // Rows count from 1 up to and including CalRows, and the same number is printed in the first
    // column.
    for (int i = 1; i <= CalRows; ++i)
        lines << pointLine(i, grid, state);
    return lines;
}

bool CalibrationRecord::create(const QString& folder, const IrGrid& grid, const IrState& state,
                               bool approximationLine) {
    // Clears the error of an earlier record, so the object can be used again. That record has to
    // be closed first, since a QFile must not be renamed while it is open.
    error_ = {};
    file_.setFileName(folder + u'/' + CalibrationRecordName(grid.serial));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        error_ = fileError(file_, "CalibrationRecord");
        return false;
    }
    QStringList head{QStringLiteral("SENSOR SETTINGS"),
                     QString(),
                     QStringLiteral("Gas type:,") + grid.gasName,
                     QStringLiteral("Range:,") + grid.rangeText,
                     settingLine("DeltaPPM:,", state.IrDeltaPpm),
                     settingLine("Divider:,", state.IrDivider),
                     settingLine("Rounder:,", state.IrRounder),
                     settingLine("Rounder1:,", state.IrRounder1),
                     settingLine("DP:,", state.IrDecimals),
                     settingLine("CO2 correction:,", state.IrCo2Correction),
                     settingLine("CH4 correction:,", state.IrCh4Correction),
                     settingLine("ZeroShift:,", state.IrZeroShift),
                     QString()};
    head << PointLines(grid, state);
    head << QString();
    if (approximationLine)
        head << settingLine("Approximation type:,", state.IrApproximationType) << QString();
    head << QStringLiteral("Full Calibration Table") << QStringLiteral("Gas, Signal")
         << QStringLiteral("[ppm], [uV]");
    // A failure while these lines are written does not change the result. True means only that the
    // file was opened, so callers have to look at error() as well.
    for (const QString& text : head)
        line(text);
    return true;
}

void CalibrationRecord::addEntry(std::int32_t concentration, std::int32_t signal) {
    line(QString::number(concentration) + QStringLiteral(", ") + QString::number(signal));
}

// The file only grows, so the entries of the failed attempt stay above this mark and the valid
// ones follow the last mark.
void CalibrationRecord::addRepetition() {
    line(QString());
    line(QStringLiteral(" Saving error:"));
    line(QStringLiteral(" ---- repetition --- "));
}

void CalibrationRecord::close() {
    if (file_.isOpen())
        file_.close();
}

// Without an open file the text is dropped quietly, so entries may still be added after create has
// failed.
void CalibrationRecord::line(const QString& text) {
    if (!file_.isOpen())
        return;
    const QByteArray bytes = (text + u'\n').toUtf8();
    // A short write and a failed flush count alike. Later lines are still tried after a failure,
    // but pending() keeps them from replacing the first error.
    if ((file_.write(bytes) != bytes.size() || !file_.flush()) && !error_.pending())
        error_ = fileError(file_, "CalibrationRecord");
}

bool WriteTemporaryPointFile(const QString& folder, const IrGrid& grid, const IrState& state) {
    const QString name = TemporaryPointFileName(grid.serial);
    // QSaveFile writes beside the target and puts the new file in place on commit, so after a
    // failure the older point file is still there unchanged.
    QSaveFile file(folder + u'/' + name);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        // The join puts line ends only between the lines, so the last one is added separately.
        const QByteArray bytes = (PointLines(grid, state).join(u'\n') + u'\n').toUtf8();
        ok = file.write(bytes) == bytes.size() && file.commit();
    }
    if (!ok)
        ShowInStatusPanel(QStringLiteral("ERROR: ") + name);
    return ok;
}

} // namespace ir
