/*
 * Finds the first reason why a point grid cannot be calibrated, and puts its ticked rows in order
 * of concentration. FindGridIssue runs the checks and yields a message key with an optional cell,
 * ShownGridIssue turns that into a selection and a message, and PoprawneDaneDoKalibracji joins the
 * two. The pair checks and the sorting read texts through ch1Of and ppmOf, which give 0 for an
 * unreadable text, so the numeric checks have to come first. SortCalibrationPoints asks the user
 * before it changes the grid.
 */
#include "ir/engine/IrGridChecks.h"

#include "core/AppState.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "ir/engine/IrState.h"

#include <utility>

namespace ir {

namespace {

using modMain::DictText;

// Ticked rows i < j, in the order i = 1..11, j = i + 1..11; the first pair for which
// `found` holds.
template <typename Test> std::optional<std::pair<int, int>> firstTickedPair(const IrGrid& grid, Test found) {
    // The earlier row decides which pair wins: if rows 2 and 3 match and rows 1 and 5 match too,
    // the result is (1, 5).
    for (int i = 1; i <= CalRows; ++i) {
        if (!grid.row(i).ticked)
            continue;
        for (int j = i + 1; j <= CalRows; ++j)
            if (grid.row(j).ticked && found(i, j))
                return std::pair(i, j);
    }
    return std::nullopt;
}

std::optional<GridCell> firstTickedWithout(const IrGrid& grid, GridField field,
                                           const std::function<bool(const QString&)>& isNumber) {
    for (int i = 1; i <= CalRows; ++i)
        if (grid.row(i).ticked && !isNumber(grid.row(i).text(field)))
            return GridCell{i, field};
    return std::nullopt;
}

bool isSignal(const QString& text) {
    return pointSignal(text).has_value();
}

// Valid only where the checks have proven the texts numeric.
double ch1Of(const IrGrid& grid, int row) {
    // Ch1 is compared as parsed, without rounding, so 100.2 and 100.4 are different values to the
    // pair checks.
    return modMain::NumberBoxValue(grid.row(row).ch1).value_or(0);
}

std::int32_t ppmOf(const IrGrid& grid, int row, std::uint8_t unit) {
    return pointConcentration(grid.row(row).concentration, unit).value_or(0);
}

} // namespace

std::optional<GridCell> StezeniaKalibracyjneLiczbowe(const IrGrid& grid, std::uint8_t unit) {
    return firstTickedWithout(grid, GridField::Concentration, [unit](const QString& text) {
        return pointConcentration(text, unit).has_value();
    });
}

std::optional<GridCell> SygnalyKalibracyjneLiczbowe(const IrGrid& grid) {
    if (auto cell = firstTickedWithout(grid, GridField::Ch1, isSignal))
        return cell;
    if (auto cell = firstTickedWithout(grid, GridField::Ch2, isSignal))
        return cell;
    // A ticked row 1 has already been tested by the pass above, so this line catches only an
    // unticked one.
    if (!isSignal(grid.row(1).ch2))
        return GridCell{1, GridField::Ch2};
    return std::nullopt;
}

std::optional<GridCell> StezeniaKalibracyjneJednakowe(const IrGrid& grid, std::uint8_t unit) {
    const auto pair =
        firstTickedPair(grid, [&](int i, int j) { return ppmOf(grid, i, unit) == ppmOf(grid, j, unit); });
    return pair ? std::optional(GridCell{pair->second, GridField::Concentration}) : std::nullopt;
}

std::optional<GridCell> SygnalyKalibracyjneJednakowe(const IrGrid& grid) {
    const auto pair = firstTickedPair(grid, [&](int i, int j) { return ch1Of(grid, i) == ch1Of(grid, j); });
    return pair ? std::optional(GridCell{pair->second, GridField::Ch1}) : std::nullopt;
}

std::optional<GridCell> SygnalyKalibracyjneRosnace(const IrGrid& grid) {
    // The comparison is strict, so equal neighbours pass here; SygnalyKalibracyjneJednakowe is the
    // check that finds those.
    const auto pair = firstTickedPair(grid, [&](int i, int j) { return ch1Of(grid, i) > ch1Of(grid, j); });
    return pair ? std::optional(GridCell{pair->second, GridField::Ch1}) : std::nullopt;
}

std::optional<GridIssue> FindGridIssue(const IrGrid& grid, std::uint8_t unit) {
    if (grid.rangeText == QStringLiteral("???") || grid.rangeText == QStringLiteral("---"))
        return GridIssue{QStringLiteral("TxtMsg_028"), std::nullopt};
    // A linear fit needs two points. Option 1 needs three, and so does -1, where no approximation
    // is selected.
    const int needed = grid.approximationOption == 0 ? 2 : 3;
    if (LiczbaPKalibracji(grid) < needed)
        return GridIssue{QStringLiteral("TxtMsg_029"), std::nullopt};
    if (auto cell = StezeniaKalibracyjneLiczbowe(grid, unit))
        return GridIssue{QStringLiteral("TxtMsg_030"), cell};
    if (auto cell = SygnalyKalibracyjneLiczbowe(grid))
        return GridIssue{QStringLiteral("TxtMsg_031"), cell};
    // Unreadable texts have been reported by now. Run earlier, this check would see two of them as
    // 0 and call them equal.
    if (auto cell = StezeniaKalibracyjneJednakowe(grid, unit))
        return GridIssue{QStringLiteral("TxtMsg_032"), cell};
    if (auto cell = SygnalyKalibracyjneJednakowe(grid))
        return GridIssue{QStringLiteral("TxtMsg_033"), cell};
    return std::nullopt;
}

bool ShownGridIssue(const std::optional<GridIssue>& issue, const QString& title,
                    const std::function<void(const GridCell&)>& selectCell) {
    if (!issue)
        return true;
    // Range and count issues carry no cell, and the callback may be empty, as it is by default in
    // PoprawneDaneDoKalibracji. Calling an empty std::function would throw.
    if (issue->cell && selectCell)
        selectCell(*issue->cell);
    prompter().error(title, DictText(issue->key));
    return false;
}

bool PoprawneDaneDoKalibracji(const IrGrid& grid, std::uint8_t unit,
                              const std::function<void(const GridCell&)>& selectCell) {
    return ShownGridIssue(FindGridIssue(grid, unit), DictText(QStringLiteral("TxtMsg_027")), selectCell);
}

bool NeedsSorting(const IrGrid& grid, std::uint8_t unit) {
    // Equal concentrations do not count as out of order, so they alone never lead to the sorting
    // question.
    return firstTickedPair(grid, [&](int i, int j) { return ppmOf(grid, j, unit) < ppmOf(grid, i, unit); })
        .has_value();
}

// An exchange sort over the ticked rows: after the pass for i, row i holds the smallest
// concentration of the ticked rows from i down. With rows 1, 3 and 4 ticked and holding 300, 100,
// 200, the pass for row 1 gives 100, 300, 200 and the pass for row 3 gives 100, 200, 300; row 2 is
// not touched. An unreadable concentration sorts as 0.
void SortTickedRows(IrGrid& grid, std::uint8_t unit) {
    for (int i = 1; i <= CalRows; ++i) {
        if (!grid.row(i).ticked)
            continue;
        for (int j = i + 1; j <= CalRows; ++j) {
            // Row i is read again for each j, because a swap may just have given it a smaller
            // concentration.
            if (!grid.row(j).ticked || !(ppmOf(grid, j, unit) < ppmOf(grid, i, unit)))
                continue;
            IrGridRow& a = grid.row(i);
            IrGridRow& b = grid.row(j);
            // The three texts move together, so that a concentration keeps the signals measured
            // for it.
            std::swap(a.concentration, b.concentration);
            std::swap(a.ch1, b.ch1);
            std::swap(a.ch2, b.ch2);
        }
    }
}

bool SortCalibrationPoints(IrGrid& grid, std::uint8_t unit) {
    if (!NeedsSorting(grid, unit))
        return true;
    const QString text = DictText(QStringLiteral("TxtIrCal_001")) + QLatin1Char('\n') +
                         DictText(QStringLiteral("TxtIrCal_002"));
    if (!prompter().askedYes(Prompter::Icon::Warning, DictText(QStringLiteral("TxtIrCal_003")), text,
                             Prompter::Buttons::YesNoCancel))
        return false;
    SortTickedRows(grid, unit);
    return true;
}

} // namespace ir
