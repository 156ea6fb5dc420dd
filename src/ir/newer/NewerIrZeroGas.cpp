/*
 * Converts the zero gas between the integer kept in the module and the number shown or typed.
 * NewerZeroGasRulesOf picks the form from the settings; showing divides by the scale that writing
 * multiplies by, and an unknown scale yields "---" or nothing to write.
 */
#include "ir/newer/NewerIrZeroGas.h"

#include "ir/engine/IrModuleSettings.h"
#include "ir/newer/NewerIrSettings.h"

#include <cmath>

namespace ir {

namespace {

constexpr std::int32_t MaxInPpm = 30000;
constexpr std::int32_t MaxInResultUnits = 400;

std::optional<double> zeroGasScale(const NewerZeroGasRules& rules) {
    if (rules.inPpm)
        return 1.0;
    if (!rules.decimals)
        return std::nullopt;
    // With 2 decimals the scale is 100: a stored 150 shows as "1.5", and a typed 4.01 becomes 401
    // and is refused.
    return std::pow(10.0, *rules.decimals);
}

} // namespace

NewerZeroGasRules NewerZeroGasRulesOf(const NewerIrSettings& settings) {
    // An unread protocol level counts as the older form, in result units.
    return {settings.protocolLevel && *settings.protocolLevel > 1, settings.decimals, settings.unit};
}

QString NewerZeroGasShown(std::optional<std::int32_t> zeroGas, const NewerZeroGasRules& rules) {
    const auto scale = zeroGasScale(rules);
    if (!zeroGas || !scale)
        return QStringLiteral("---");
    return QString::number(*zeroGas / *scale);
}

QString NewerZeroGasUnit(const NewerZeroGasRules& rules) {
    return rules.inPpm ? QStringLiteral("ppm") : UnitText(rules.unit);
}

std::optional<std::int32_t> NewerZeroGasToWrite(double typed, const NewerZeroGasRules& rules) {
    const auto scale = zeroGasScale(rules);
    if (!scale)
        return std::nullopt;
    // Rounded before the range check, so 30000.4 ppm passes as 30000.
    const double value = std::round(typed * *scale);
    const double limit = rules.inPpm ? MaxInPpm : MaxInResultUnits;
    if (!std::isfinite(value) || value < 0 || value > limit)
        return std::nullopt;
    return std::int32_t(value);
}

} // namespace ir
