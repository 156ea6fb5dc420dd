/*
 * Converts between the numbers typed or shown in the dialogs and the integers a module holds,
 * keeping no state between calls. PlainNumberText formats the computed numbers for display, while
 * the two functions ending in ToWrite go the other way: scale where needed, round, test the range,
 * and only then make an integer. The zero gas functions test the firmware age first, because it
 * decides whether the decimals or the unit code set the scale.
 */
#include "ir/engine/IrParameterRules.h"

#include "core/NumberText.h"
#include "ir/engine/IrModuleSettings.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace ir {

namespace {

QString withSystemPoint(QString text) {
    return text.replace(u'.', QLocale::system().decimalPoint());
}

double scaleOf(std::uint8_t decimals) {
    return std::pow(10.0, decimals);
}

std::int32_t dividerOf(const ZeroGasRules& rules) {
    // A divider read as 0 counts as 1, as the module's settings read it.
    return rules.divider > 0 ? rules.divider : 1;
}

} // namespace

// Of the format only the count of characters after its point matters: "0.00" gives 2 decimals, "0"
// gives none. Without a format, up to 15 significant digits are kept and trailing zeros dropped.
QString PlainNumberText(double value, const QString& resultFormat) {
    if (!std::isfinite(value))
        return QStringLiteral("---");
    const qsizetype point = resultFormat.indexOf(u'.');
    if (!resultFormat.isEmpty())
        return withSystemPoint(
            QString::number(value, 'f', point < 0 ? 0 : int(resultFormat.size() - point - 1)));
    return withSystemPoint(QString::number(value, 'g', 15));
}

std::optional<int> DecimalButtonOf(std::uint8_t decimals) {
    if (decimals == 255)
        return 0;
    if (decimals <= 3)
        return decimals + 1;
    return std::nullopt;
}

// The inverse of DecimalButtonOf for buttons 0..4. The argument is not checked, so the caller must
// stay in that range.
std::uint8_t DecimalCodeOfButton(int button) {
    return button == 0 ? 255 : std::uint8_t(button - 1);
}

std::int32_t DeltaPPMWgNrZakresu(int rangeNumber) {
    static constexpr std::array<std::int32_t, 15> steps{1,   2,   4,   8,   10,   20,   40,  80,
                                                        100, 200, 400, 800, 1000, 2000, 4000};
    return rangeNumber >= 1 && rangeNumber <= 15 ? steps[std::size_t(rangeNumber - 1)] : 0;
}

std::optional<std::int32_t> ZeroShiftToWrite(double typed) {
    // Rounding comes before the range test, so 4000.4 passes as 4000. Halves go to the even
    // neighbour in the default rounding mode: 2.5 gives 2.
    const double v = std::nearbyint(typed);
    if (!std::isfinite(v) || v < 0 || v > 4000)
        return std::nullopt;
    return std::int32_t(v);
}

QString ZeroGasShown(std::int32_t zeroGas, const ZeroGasRules& rules, const QString& resultFormat) {
    if (rules.olderFirmware)
        return PlainNumberText(zeroGas / scaleOf(rules.decimals), resultFormat);
    if (rules.unit == 0)
        return QString::number(zeroGas);
    if (rules.unit == 1)
        return PlainNumberText(zeroGas / 10000.0, resultFormat);
    return QStringLiteral("---");
}

QString ZeroGasRangeText(const ZeroGasRules& rules) {
    if (rules.olderFirmware)
        return QStringLiteral("(0..") +
               PlainNumberText(30000.0 / dividerOf(rules) / scaleOf(rules.decimals)) + UnitText(rules.unit) +
               u')';
    if (rules.unit == 0)
        return QStringLiteral("(0..30000ppm)");
    if (rules.unit == 1)
        return QStringLiteral("(0..3%)");
    return {};
}

ZeroGasEntry ZeroGasToWrite(double typed, const ZeroGasRules& rules) {
    ZeroGasEntry entry;
    if (rules.olderFirmware) {
        // Checked in double, before anything becomes an integer.
        double v = ZeroGasNotSet;
        if (rules.decimals == 255)
            entry.decimalPoint255 = true;
        else
            v = std::nearbyint(typed * scaleOf(rules.decimals));
        // With decimal code 255, v is still 32768, above the limit for every divider, so both
        // flags end up set. Otherwise 2.5 with 2 decimals becomes 250, and a divider of 10 allows
        // up to 3000.
        entry.outOfRange = !std::isfinite(v) || v < 0 || v > 30000.0 / dividerOf(rules);
        entry.value = entry.outOfRange ? ZeroGasNotSet : std::int32_t(v);
        return entry;
    }
    if (rules.unit > 1)
        return entry;
    // For a module in %, 2.5 becomes 25000, and the limit of 30000 stands for 3 %.
    const double v = std::nearbyint(rules.unit == 1 ? typed * 10000 : typed);
    if (std::isfinite(v) && v >= 0 && v <= 30000)
        entry.value = std::int32_t(v);
    return entry;
}

QString GridConcentrationForUnit(const QString& text, const QString& shownUnit, std::uint8_t newUnit) {
    const auto value = modMain::NumberBoxValue(text);
    if (!value)
        return text;
    // The newer window shows its unit in brackets.
    const QString unit = QString(shownUnit).remove(u'[').remove(u']');
    // 2.5 under "%" becomes 25000 for ppm. When the unit does not change, the text is returned as
    // typed, not reformatted.
    if (unit == u"%" && newUnit == 0)
        return PlainNumberText(*value * 10000);
    if (unit == u"ppm" && newUnit == 1)
        return PlainNumberText(*value / 10000);
    return text;
}

} // namespace ir
