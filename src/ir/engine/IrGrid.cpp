/*
 * Turns the texts of the point grid into numbers that fit a module cell, and numbers back into
 * texts. A checked value is parsed by NumberBoxValue, scaled to ppm if it is a concentration, then
 * rounded and range-checked by offset24Value, so an unreadable text and an overflow both come out
 * as an empty optional. PodstawDigs works the other way and overwrites the whole grid with example
 * rows.
 */
#include "ir/engine/IrGrid.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/NumberText.h"
#include "ir/engine/IrState.h"

#include <cmath>

namespace ir {

const std::array<std::int32_t, 11> HypotheticalCh1 = {127155, 339567, 452641, 538192, 607551, 665643,
                                                      715199, 757940, 795044, 827364, 855543};

QString& IrGridRow::text(GridField field) {
    return field == GridField::Concentration ? concentration : field == GridField::Ch1 ? ch1 : ch2;
}

const QString& IrGridRow::text(GridField field) const {
    return field == GridField::Concentration ? concentration : field == GridField::Ch1 ? ch1 : ch2;
}

std::optional<double> concentrationPpm(const QString& text, std::uint8_t unit) {
    const auto value = modMain::NumberBoxValue(text);
    if (!value)
        return std::nullopt;
    return unit == 1 ? *value * 10000 : *value;
}

std::optional<std::int32_t> offset24Value(double value) {
    // Rounding comes before the range test: 8388607.4 passes as 8388607, while 8388607.5 rounds to
    // 8388608 and is refused. NaN and infinity survive the rounding and stop at isfinite, so the
    // cast below stays in range.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < Offset24Min || rounded > Offset24Max)
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::int32_t> pointConcentration(const QString& text, std::uint8_t unit) {
    const auto ppm = concentrationPpm(text, unit);
    return ppm ? offset24Value(*ppm) : std::nullopt;
}

std::optional<std::int32_t> pointSignal(const QString& text) {
    const auto value = modMain::NumberBoxValue(text);
    return value ? offset24Value(*value) : std::nullopt;
}

QString gridSignalText(std::int32_t microvolts) {
    return channelblock::formatSignal(microvolts);
}

QString gridSignalText(const std::optional<std::int32_t>& microvolts) {
    return microvolts ? gridSignalText(*microvolts) : QStringLiteral("---");
}

QString gridConcentrationText(double ppm, std::uint8_t unit) {
    const double value = unit == 1 ? ppm / 10000 : ppm;
    // Fifteen significant digits hide binary rounding noise, and 1 ppm in % still prints as 0.0001
    // without an exponent.
    return QString::number(value, 'g', 15);
}

int LiczbaPKalibracji(const IrGrid& grid) {
    int count = 0;
    for (const IrGridRow& row : grid.rows)
        count += row.ticked ? 1 : 0;
    return count;
}

void PodstawDigs(IrGrid& grid, std::int32_t deltaPpm, std::uint8_t unit) {
    for (int i = 1; i <= CalRows; ++i) {
        IrGridRow& row = grid.row(i);
        row.ticked = true;
        // For row 11 and a step of 20 ppm this is 10 * 20 * 25 = 5000 ppm, shown as 0.5 when the
        // unit is 1. The double factor keeps the product out of integer overflow.
        row.concentration = gridConcentrationText(double(i - 1) * deltaPpm * 25, unit);
        row.ch1 = QString::number(HypotheticalCh1[std::size_t(i - 1)]);
        row.ch2 = QString::number(HypotheticalCh2);
    }
}

} // namespace ir
