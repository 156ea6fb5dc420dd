/*
 * Translates the thermal-drift table between box texts, numbers and four-byte cells, and reads or
 * writes it cell by cell. Typed text becomes optional numbers in a Table, which Writes turns into
 * an ordered list for Write to send; Read fills a Table the other way, ready for the text
 * functions. Nothing is kept between calls. The byte encoders do not check ranges and rely on the
 * limits applied when the text was parsed.
 */
#include "ir/compensation/ThermalDriftTable.h"

#include "core/Encodings.h"
#include "core/NumberText.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace ir::drift {

namespace {

constexpr int FirstCell = 416;
// One reference, five signals and five temperatures make 11 cells, so curve 1 starts at 427.
constexpr int CellsPerCurve = 1 + 2 * Points;
constexpr std::int32_t Offset24 = 8388608;
constexpr std::int32_t Offset16 = 32768;

// A whole number from a value already known to be finite, halves to the even neighbour, when it
// lies within min..max.
std::optional<std::int64_t> RoundedWithin(std::optional<double> value, double min, double max) {
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value);
    // The limits apply to the rounded number: -0.4 is accepted as reference 0, while 16777215.5
    // rounds to 16777216 and is refused.
    if (!std::isfinite(rounded) || rounded < min || rounded > max)
        return std::nullopt;
    return std::int64_t(rounded);
}

} // namespace

int ReferenceCell(int curve) {
    return FirstCell + CellsPerCurve * curve;
}

int SignalCell(int curve, int point) {
    return ReferenceCell(curve) + 1 + point;
}

int TemperatureCell(int curve, int point) {
    // The temperatures follow the five signals: curve 1, point 4 is 427 + 1 + 5 + 4 = 437, the
    // last cell of the table.
    return ReferenceCell(curve) + 1 + Points + point;
}

CellData ReferenceBytes(std::uint32_t reference) {
    // Low byte first: 1669675 goes out as 43, 122, 25, 0. Up to MaxReference the top byte is 0, so
    // reading back three bytes loses nothing.
    return {std::uint8_t(reference), std::uint8_t(reference >> 8), std::uint8_t(reference >> 16),
            std::uint8_t(reference >> 24)};
}

CellData SignalBytes(std::int32_t microvolts) {
    // The offset makes the range -8388608..8388607 unsigned: 0 becomes 0, 0, 128 and -1 becomes
    // 255, 255, 127. Values outside it would lose their upper bits.
    const auto v = std::uint32_t(microvolts + Offset24);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), 0};
}

CellData TemperatureBytes(std::int32_t hundredths, bool inUse) {
    // 20.50 degrees is 2050, plus the offset 34818, stored as 2, 136.
    const auto v = std::uint32_t(hundredths + Offset16);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(inUse ? 0 : 1), 0};
}

std::uint32_t ReferenceOf(const CellData& cell) {
    return cell[0] + 256u * cell[1] + 65536u * cell[2];
}

std::int32_t SignalOf(const CellData& cell) {
    // Made signed before the subtraction, since a signal below zero would wrap in unsigned
    // arithmetic.
    return std::int32_t(ReferenceOf(cell)) - Offset24;
}

std::int32_t HundredthsOf(const CellData& cell) {
    return cell[0] + 256 * cell[1] - Offset16;
}

bool InUseOf(const CellData& cell) {
    return cell[2] == 0;
}

QString ReferenceText(std::optional<std::uint32_t> reference) {
    return reference ? QString::number(*reference) : QStringLiteral("---");
}

QString SignalText(std::optional<std::int32_t> microvolts) {
    return microvolts ? QString::number(*microvolts) : QStringLiteral("---");
}

QString TemperatureText(std::optional<std::int32_t> hundredths) {
    return hundredths ? modMain::FormatByDecimalPoint(*hundredths, 2) : QStringLiteral("---");
}

std::optional<std::uint32_t> ReferenceFromText(const QString& text) {
    const auto v = RoundedWithin(modMain::LeadingNumberOf(text), 0, MaxReference);
    return v ? std::optional(std::uint32_t(*v)) : std::nullopt;
}

std::optional<std::int32_t> SignalFromText(const QString& text) {
    const auto v = RoundedWithin(modMain::LeadingNumberOf(text), -Offset24, Offset24 - 1);
    return v ? std::optional(std::int32_t(*v)) : std::nullopt;
}

std::optional<std::int32_t> TemperatureFromText(const QString& text) {
    // This box is read as a whole number box, not by its leading number as references and signals
    // are.
    const auto degrees = modMain::NumberBoxValue(text);
    // The limits hold for the typed value, so 70.004 is refused though it rounds to 70.00.
    if (!degrees || *degrees < MinTemperatureHundredths / 100.0 ||
        *degrees > MaxTemperatureHundredths / 100.0)
        return std::nullopt;
    // Rounding also removes binary noise: 0.29 * 100 comes out just below 29 and a plain cast
    // would give 28. The limits above already keep the result in range.
    return std::int32_t(std::nearbyint(*degrees * 100));
}

std::vector<std::pair<int, CellData>> Writes(const Table& table) {
    std::vector<std::pair<int, CellData>> out;
    // value() throws on an empty entry. As the list is complete before Write sends its first cell,
    // such a table changes nothing in the module.
    for (int c = 0; c < Curves; ++c)
        out.emplace_back(ReferenceCell(c), ReferenceBytes(table[std::size_t(c)].reference.value()));
    for (int c = 0; c < Curves; ++c)
        for (int k = 0; k < Points; ++k)
            out.emplace_back(SignalCell(c, k),
                             SignalBytes(table[std::size_t(c)].signal[std::size_t(k)].value()));
    for (int c = 0; c < Curves; ++c) {
        const Curve& curve = table[std::size_t(c)];
        for (int k = 0; k < Points; ++k)
            out.emplace_back(TemperatureCell(c, k), TemperatureBytes(curve.hundredths[std::size_t(k)].value(),
                                                                     curve.inUse[std::size_t(k)]));
    }
    return out;
}

Table Read() {
    Table table;
    for (int c = 0; c < Curves; ++c) {
        Curve& curve = table[std::size_t(c)];
        // An unanswered cell is skipped and the reading goes on, leaving its value empty; an
        // unread temperature also leaves its point out of use.
        if (const auto cell = modulecells::read(ReferenceCell(c)))
            curve.reference = ReferenceOf(*cell);
        for (int k = 0; k < Points; ++k)
            if (const auto cell = modulecells::read(SignalCell(c, k)))
                curve.signal[std::size_t(k)] = SignalOf(*cell);
        for (int k = 0; k < Points; ++k)
            if (const auto cell = modulecells::read(TemperatureCell(c, k))) {
                curve.hundredths[std::size_t(k)] = HundredthsOf(*cell);
                curve.inUse[std::size_t(k)] = InUseOf(*cell);
            }
    }
    return table;
}

bool Write(const Table& table) {
    // The order matters because a failure ends the loop: cells already sent keep their new values,
    // so the module can be left with new references and signals beside old temperatures.
    for (const auto& [cell, bytes] : Writes(table))
        if (!modulecells::writeCell(cell, bytes))
            return false;
    return true;
}

} // namespace ir::drift
