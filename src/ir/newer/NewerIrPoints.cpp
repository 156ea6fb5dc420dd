/*
 * Checks, orders and converts the calibration grid before a fit. The records hold texts, which are
 * parsed anew at each check; only UstalTabKal turns them into numbers in the IR state. The steps
 * build on each other: validation makes sure the ticked texts are distinct numbers, sorting orders
 * them by concentration, and only then does the test for rising Ch1 have a meaning. Rows count
 * from 1 throughout, and unticked rows are left out of the comparisons and the sorting.
 */
#include "ir/newer/NewerIrPoints.h"

#include "core/AppState.h"
#include "core/Prompter.h"
#include "ir/engine/IrState.h"

#include <algorithm>
#include <vector>

namespace modCalibrationIR {

namespace {

using ir::GridField;
using modMain::DictText;

QString message(const char* key) {
    return DictText(QString::fromLatin1(key));
}

// Row numbers come out ascending, and the pair searches below rely on this when they speak of the
// earlier or later row.
std::vector<int> activeRecords(const IrCalPointRecords& records) {
    std::vector<int> active;
    for (int i = 1; i <= ir::CalRows; ++i)
        if (records.row(i).ticked)
            active.push_back(i);
    return active;
}

std::optional<double> valueOf(const IrCalPointRecords& records, int i, GridField field, std::uint8_t unit) {
    const QString& t = records.row(i).text(field);
    // The unit matters for concentrations alone; signals are parsed without it.
    const auto v = field == GridField::Concentration ? ir::pointConcentration(t, unit) : ir::pointSignal(t);
    return v ? std::optional(double(*v)) : std::nullopt;
}

std::optional<GridCell> firstNotNumber(const std::vector<int>& active, const IrCalPointRecords& records,
                                       GridField field, std::uint8_t unit) {
    for (const int i : active)
        if (!valueOf(records, i, field, unit))
            return GridCell{i, field};
    return std::nullopt;
}

// The earlier of the first pair of active records with equal values.
std::optional<GridCell> firstEqualPair(const std::vector<int>& active, const IrCalPointRecords& records,
                                       GridField field, std::uint8_t unit) {
    // Pairs are ordered by their earlier member: for 100, 200, 200, 100 in rows 1 to 4 the result
    // is row 1, matched with row 4, and not row 2. Two unreadable texts would compare as equal, so
    // the search for non-numbers has to run first.
    for (std::size_t a = 0; a < active.size(); ++a)
        for (std::size_t b = a + 1; b < active.size(); ++b)
            if (valueOf(records, active[a], field, unit) == valueOf(records, active[b], field, unit))
                return GridCell{active[a], field};
    return std::nullopt;
}

GridIssue issue(const char* key, std::optional<GridCell> cell = std::nullopt) {
    return {QString::fromLatin1(key), cell};
}

} // namespace

std::optional<GridIssue> FindRecordIssue(const IrCalPointRecords& records, std::uint8_t unit) {
    if (records.rangeText == u"???" || records.rangeText == u"---")
        return issue("TxtMsg_p_041");
    const std::vector<int> active = activeRecords(records);
    // The fit lays its curve through three points, so fewer cannot be used.
    if (active.size() < 3)
        return issue("TxtMsg_p_043");
    if (const auto cell = firstNotNumber(active, records, GridField::Concentration, unit))
        return issue("TxtMsg_p_044", cell);
    // Goes column by column: an unreadable Ch1 in row 5 is reported before an unreadable Ch2 in
    // row 1.
    for (const GridField field : {GridField::Ch1, GridField::Ch2})
        if (const auto cell = firstNotNumber(active, records, field, unit))
            return issue("TxtMsg_p_046", cell);
    // Row 1 is tested even when it is not ticked, because its Ch2 also supplies X20.
    if (!valueOf(records, 1, GridField::Ch2, unit))
        return issue("TxtMsg_p_046", GridCell{1, GridField::Ch2});
    if (const auto cell = firstEqualPair(active, records, GridField::Concentration, unit))
        return issue("TxtMsg_p_047", cell);
    if (const auto cell = firstEqualPair(active, records, GridField::Ch1, unit))
        return issue("TxtMsg_p_048", cell);
    return std::nullopt;
}

bool PoprawneDaneDoKalibracji(const IrCalPointRecords& records, std::uint8_t unit,
                              const std::function<void(const GridCell&)>& selectCell) {
    return ir::ShownGridIssue(FindRecordIssue(records, unit), message("TxtMsg_p_042"), selectCell);
}

bool NeedsOrdering(const IrCalPointRecords& records, std::uint8_t unit) {
    const std::vector<int> active = activeRecords(records);
    // Only a strictly smaller later value counts, so equal concentrations alone do not ask for a
    // sort.
    for (std::size_t a = 0; a < active.size(); ++a)
        for (std::size_t b = a + 1; b < active.size(); ++b)
            if (valueOf(records, active[b], GridField::Concentration, unit) <
                valueOf(records, active[a], GridField::Concentration, unit))
                return true;
    return false;
}

void SortPointRecords(IrCalPointRecords& records, std::uint8_t unit) {
    const std::vector<int> active = activeRecords(records);
    std::vector<ir::IrGridRow> sorted;
    // Whole rows are copied first, since the write-back below overwrites the places they came
    // from.
    for (const int i : active)
        sorted.push_back(records.row(i));
    // Texts that are no number sort first; the validation has refused them before.
    std::stable_sort(sorted.begin(), sorted.end(), [unit](const ir::IrGridRow& a, const ir::IrGridRow& b) {
        return ir::pointConcentration(a.concentration, unit) < ir::pointConcentration(b.concentration, unit);
    });
    // The sorted rows return to the places of the ticked ones, and unticked rows stay where they
    // are. With rows 1, 3 and 4 ticked at 500, 100 and 300, they end up holding 100, 300 and 500,
    // while row 2 is untouched.
    for (std::size_t k = 0; k < active.size(); ++k)
        records.row(active[k]) = sorted[k];
}

bool SortCalibrationPoints(IrCalPointRecords& records, std::uint8_t unit) {
    // True means the records are in order, whether they were so already or have just been sorted.
    // False comes only from a declined question and leaves them unchanged.
    if (!NeedsOrdering(records, unit))
        return true;
    if (!prompter().askedYes(Prompter::Icon::Warning, message("TxtMsg_p_034"),
                             message("TxtMsg_p_032") + u'\n' + message("TxtMsg_p_033"),
                             Prompter::Buttons::YesNo))
        return false;
    SortPointRecords(records, unit);
    return true;
}

std::optional<GridCell> FallingSignal(const IrCalPointRecords& records) {
    const std::vector<int> active = activeRecords(records);
    // Names the later row of the first falling pair: signals 10, 30, 20 in rows 1 to 3 give row 3.
    // Unit 0 is passed merely to fill the parameter, as Ch1 does not use it.
    for (std::size_t a = 0; a < active.size(); ++a)
        for (std::size_t b = a + 1; b < active.size(); ++b)
            if (valueOf(records, active[b], GridField::Ch1, 0) <
                valueOf(records, active[a], GridField::Ch1, 0))
                return GridCell{active[b], GridField::Ch1};
    return std::nullopt;
}

bool SygnalyKalibracyjneRosnace(const IrCalPointRecords& records,
                                const std::function<void(const GridCell&)>& selectCell) {
    const auto falling = FallingSignal(records);
    if (!falling)
        return true;
    // Calling an empty std::function would throw, and the hook is optional. The box is selected
    // before the message so that the user can see which one is meant.
    if (selectCell)
        selectCell(*falling);
    prompter().error(message("TxtMsg_p_034"), message("TxtMsg_p_050"));
    return false;
}

void UstalTabKal(IrCalPointRecords& records, IrState& state) {
    // Unticked rows are converted too, and they may hold unreadable texts because validation
    // passes over them. Such a text becomes "0" along with the stored 0, so grid and state agree.
    for (int i = 1; i <= ir::CalRows; ++i) {
        ir::IrGridRow& row = records.row(i);
        const auto concentration = ir::pointConcentration(row.concentration, state.IrUnit);
        const auto ch1 = ir::pointSignal(row.ch1);
        const auto ch2 = ir::pointSignal(row.ch2);
        if (!concentration)
            row.concentration = QStringLiteral("0");
        if (!ch1)
            row.ch1 = QStringLiteral("0");
        if (!ch2)
            row.ch2 = QStringLiteral("0");
        state.IrCalPointActive[i][ir::PointTicked] = row.ticked;
        state.IrCalPoints[i][ir::PointConcentration] = concentration.value_or(0);
        state.IrCalPoints[i][ir::PointCh1] = ch1.value_or(0);
        state.IrCalPoints[i][ir::PointCh2] = ch2.value_or(0);
    }
}

// Entry i - 1 belongs to grid row i. The values rise strictly, as the checks on Ch1 demand of
// ticked rows.
const std::array<std::int32_t, 11> TestDataCh1{1669675, 1923157, 2067096, 2180683, 2276416, 2359725,
                                               2433620, 2500000, 2560164, 2615053, 2665375};

void PodstawDigs(IrCalPointRecords& records, std::int32_t deltaPpm, std::uint8_t unit) {
    for (int i = 1; i <= ir::CalRows; ++i) {
        ir::IrGridRow& row = records.row(i);
        row.ticked = true;
        // Steps of 25 table entries: with deltaPpm = 200 the rows get 0, 5000, 10000 and so on, up
        // to 50000 in row 11. Starting from a double keeps the product out of integer overflow.
        row.concentration = ir::gridConcentrationText(double(i - 1) * deltaPpm * 25, unit);
        row.ch1 = ir::gridSignalText(TestDataCh1[std::size_t(i - 1)]);
        row.ch2 = ir::gridSignalText(TestDataCh2);
    }
}

} // namespace modCalibrationIR
