#pragma once

#include "data/memory/ModuleMemoryImage.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Whole memories and single cells of the module at DeviceAddress, cell by cell: the reads and
// writes of the memory editor and of the certificate backup, each saying where it stopped.
namespace flashee {

// A run of cell reads: complete, stopped from outside before a cell, or ended by a cell that
// went unanswered.
struct ReadOutcome {
    bool complete = false;
    bool cancelled = false;
    int stoppedAt = -1; // the unanswered cell, or the cell not read after a cancel
};

// Reads cells first..last (command 17, three tries, no box) into those cells of image; the data
// start at answer byte 2 from the main unit and at byte 1 from a slot module. beforeCell runs
// before each cell and stops the run by returning false. The cells before an unanswered one
// keep what was read.
ReadOutcome ReadCells(ModuleMemoryImage& image, int first, int last,
                      const std::function<bool(int cell)>& beforeCell);

// Writing a whole image (command 19 for every cell, three tries, no box). A cell the module
// refuses (162 in answer byte 3) or does not answer is a failure; three are tolerated and skipped,
// the fourth ends the write. No store command is sent.
constexpr int ToleratedWriteFailures = 3;
struct WriteOutcome {
    bool cancelled = false;
    bool stopped = false;   // ended by the fourth failure
    int stoppedAt = -1;     // the cell of the fourth failure, or the cell not written after a cancel
    QList<int> failedCells; // every failed cell, in order
    bool finished() const { return !cancelled && !stopped; }
};
WriteOutcome WriteImage(const ModuleMemoryImage& image, const std::function<bool(int cell)>& beforeCell);

// One cell written with command 19 and read back: the bytes read back when the module answered
// both and they are the bytes written, else nullopt.
std::optional<ModuleMemoryImage::Cell> WriteCellChecked(int cell, const ModuleMemoryImage::Cell& bytes);

// Typed values of the single-cell write: a page 0..1023 in decimal, and a byte 0..255 in decimal
// or 00..FF in hexadecimal (blanks around them ignored); nullopt for anything else.
std::optional<int> PageFromText(const QString& text);
std::optional<std::uint8_t> ByteFromText(const QString& text, bool hex);
// A byte as the editor shows it: two upper-case hexadecimal digits, or decimal.
QString ByteText(std::uint8_t value, bool hex);

} // namespace flashee
