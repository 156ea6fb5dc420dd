#pragma once

#include "ir/engine/IrGrid.h"

#include <QString>

#include <functional>
#include <optional>

// The checks on the point grid before a calibration, and its ordering. Concentrations are
// compared by their value in ppm as the module gets it (rounded to whole ppm), signals by
// their value; a text counts as a number only when its point value fits an Offset24 cell.
namespace ir {

struct GridCell {
    int row = 0;
    GridField field = GridField::Concentration;
    bool operator==(const GridCell&) const = default;
};

// The first failing check: its message key and, where it names one, the box to select.
struct GridIssue {
    QString key;
    std::optional<GridCell> cell;
    bool operator==(const GridIssue&) const = default;
};

// A ticked row whose concentration is no number.
std::optional<GridCell> StezeniaKalibracyjneLiczbowe(const IrGrid& grid, std::uint8_t unit);
// A ticked row whose Ch1 is no number (all rows first), then one whose Ch2 is none, then row 1's
// Ch2 whether ticked or not: it becomes X20.
std::optional<GridCell> SygnalyKalibracyjneLiczbowe(const IrGrid& grid);
// The later of two ticked rows with equal concentrations in ppm ("10" and "10.0" are equal).
std::optional<GridCell> StezeniaKalibracyjneJednakowe(const IrGrid& grid, std::uint8_t unit);
// The later of two ticked rows with equal Ch1 values.
std::optional<GridCell> SygnalyKalibracyjneJednakowe(const IrGrid& grid);
// The later row of the first pair of ticked rows whose Ch1 falls; nullopt when Ch1 rises.
std::optional<GridCell> SygnalyKalibracyjneRosnace(const IrGrid& grid);

// The validation in its order: range, count of ticked rows for the chosen fit, numeric
// concentrations, numeric signals, equal concentrations, equal Ch1 values. A range text
// "???" (no range) or "---" (the step was not read) fails the first check.
std::optional<GridIssue> FindGridIssue(const IrGrid& grid, std::uint8_t unit);

// A failed check shown: its box selected (when it names one) and its message with the error
// icon under the title. True when there is no issue.
bool ShownGridIssue(const std::optional<GridIssue>& issue, const QString& title,
                    const std::function<void(const GridCell&)>& selectCell);

// Runs FindGridIssue; a failure selects its box (when it names one) and shows its message
// with the error icon under TxtMsg_027. True when the grid passed.
bool PoprawneDaneDoKalibracji(const IrGrid& grid, std::uint8_t unit,
                              const std::function<void(const GridCell&)>& selectCell = {});

// Whether some ticked row has a later ticked row with a smaller concentration.
bool NeedsSorting(const IrGrid& grid, std::uint8_t unit);
// Puts the ticked rows in the order of their concentrations by swapping the texts of pairs;
// the boxes stay and unticked rows keep place and content.
void SortTickedRows(IrGrid& grid, std::uint8_t unit);
// When the ticked rows are out of order, asks once whether to sort them: any answer but Yes
// gives False with the grid unchanged. True otherwise, also when nothing had to move.
bool SortCalibrationPoints(IrGrid& grid, std::uint8_t unit);

} // namespace ir
