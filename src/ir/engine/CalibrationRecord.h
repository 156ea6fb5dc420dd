#pragma once

#include "core/StandardBoxes.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>

struct IrState;

namespace ir {

struct IrGrid;

// Lines 14..26 of the calibration record, which the temporary point file holds alone:
// "CALIBRATION POINTS", the column line and one line per row with the grid's values
// (concentration in ppm, Ch1, Ch2), the normalised signal and "X" for a ticked row.
QStringList PointLines(const IrGrid& grid, const IrState& state);

// The calibration record of a characteristic write, "CalibrationRecord_<serial>.csv": the
// module's settings, the points, the approximation type, then one line per verified entry.
// Each line is flushed as it is written, so that a record broken off shows how far the write
// came. The first failure is kept in error().
class CalibrationRecord {
public:
    // Creates the file in folder, replacing an older one, and writes everything before the
    // entries (the newer module's record has no approximation line). False when the file cannot
    // be created.
    bool create(const QString& folder, const IrGrid& grid, const IrState& state,
                bool approximationLine = true);
    // A verified entry: "concentration, signal".
    void addEntry(std::int32_t concentration, std::int32_t signal);
    // A failed attempt, after which the entries follow again from 0.
    void addRepetition();
    void close();

    const RunTimeError& error() const { return error_; }
    QString fileName() const { return file_.fileName(); }

private:
    void line(const QString& text);

    QFile file_;
    RunTimeError error_;
};

// Writes the temporary point file "Tymczas_<serial>.csv" in folder, replacing an older one.
// A failure puts "ERROR: " and the file name into the status panel and returns False.
bool WriteTemporaryPointFile(const QString& folder, const IrGrid& grid, const IrState& state);

} // namespace ir
