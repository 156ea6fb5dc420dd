#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The point grid of an IR window as plain data: the window copies its boxes in before an
// engine step and shows what the step left. Rows run 1..11; row 1 is the zero point.
namespace ir {

enum class GridField { Concentration, Ch1, Ch2 };

struct IrGridRow {
    bool ticked = false;                         // Check2(i)
    QString concentration = QStringLiteral("0"); // txtStezenie(i), in the module's unit
    QString ch1 = QStringLiteral("------");      // Text2(i), uV
    QString ch2 = QStringLiteral("------");      // Text21(i), uV
    QString& text(GridField field);
    const QString& text(GridField field) const;
};

struct IrGrid {
    std::array<IrGridRow, 11> rows;
    // Option2: 0 "Linear approx.", 1 "Non-linear approx.", -1 neither selected.
    int approximationOption = 1;
    QString rangeText; // Text5
    QString gasName;   // Text6
    QString serial;    // Text13

    IrGridRow& row(int i) { return rows.at(std::size_t(i - 1)); }
    const IrGridRow& row(int i) const { return rows.at(std::size_t(i - 1)); }
};

// Grid texts read as numbers as every number box does (modMain::NumberBoxValue): digit groups
// ("127 155") and a decimal comma or point.

// The grid's concentration in ppm: the number x 10000 for a module in %, else x 1.
std::optional<double> concentrationPpm(const QString& text, std::uint8_t unit);

// A double as a value of an Offset24 cell: rounded half to even, finite and within
// -8388608..8388607; nullopt otherwise.
std::optional<std::int32_t> offset24Value(double value);

// The ppm value a concentration text gives a point, checked as above; nullopt for a text that
// is no number or does not fit.
std::optional<std::int32_t> pointConcentration(const QString& text, std::uint8_t unit);
// The value a signal text gives a point, checked the same way.
std::optional<std::int32_t> pointSignal(const QString& text);

// "# ### ##0" as the grid shows signals.
QString gridSignalText(std::int32_t microvolts);
// A live signal as Capture puts it into the grid: "---" without a value, which no check takes
// for a number.
QString gridSignalText(const std::optional<std::int32_t>& microvolts);
// A concentration in ppm as the grid shows it in the module's unit (/ 10000 for %).
QString gridConcentrationText(double ppm, std::uint8_t unit);

// Ticked rows (LiczbaPKalibracji without its label).
int LiczbaPKalibracji(const IrGrid& grid);

// "Enter hypothetical data": every row ticked; concentrations 0 .. 250 steps in tenths of the
// range, Ch1 along a typical curve, every Ch2 127155.
void PodstawDigs(IrGrid& grid, std::int32_t deltaPpm, std::uint8_t unit);

// The Ch1 signals of the example data, rows 1..11, and their Ch2.
extern const std::array<std::int32_t, 11> HypotheticalCh1;
constexpr std::int32_t HypotheticalCh2 = 127155;

} // namespace ir
