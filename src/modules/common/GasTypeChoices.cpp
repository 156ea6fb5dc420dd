/*
 * Converts between the stored bytes and numbers of a gas channel and the options and texts a
 * dialog shows. GasCode and GasOption, like DecimalCode and DecimalOption, are opposite directions
 * of one mapping. DisplayText and StoredValue must scale inversely, or saving an unchanged box
 * would alter the stored value. The functions keep no state, and most answer nullopt for input
 * they cannot map.
 */
#include "modules/common/GasTypeChoices.h"

#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/NumberText.h"

#include <cmath>

namespace gastype {

namespace {

// What a typed number is multiplied by to give stored units.
double storedPerShown(std::optional<int> decimalOption) {
    // No option counts as option 0, as in DisplayText. There the box shows ten times the stored
    // value, so a typed 250 is stored as 25; with option 2 a typed 2.5 also gives 25.
    switch (decimalOption.value_or(0)) {
    case 1:
        return 1;
    case 2:
        return 10;
    case 3:
        return 100;
    case 4:
        return 1000;
    default:
        return 0.1;
    }
}

} // namespace

std::uint8_t GasCode(int option) {
    return option == NoGasOption ? 255 : std::uint8_t(9 + option);
}

std::optional<int> GasOption(std::uint8_t type, bool otherTypesAsNoGas) {
    // Codes 9..17 are options 0..8. Any other code except 255 has no option, unless the caller
    // wants it shown as no gas.
    if (type >= 9 && type <= 17)
        return type - 9;
    if (type == 255 || otherTypesAsNoGas)
        return NoGasOption;
    return std::nullopt;
}

std::uint8_t DecimalCode(std::optional<int> option) {
    if (!option)
        return 0;
    // Option 0 stands for decimal code -1, which as a byte is 255; options 1..4 become 0..3.
    return *option == 0 ? 255 : std::uint8_t(*option - 1);
}

std::optional<int> DecimalOption(std::uint8_t code) {
    if (code == 255)
        return 0;
    if (code <= 3)
        return code + 1;
    return std::nullopt;
}

std::optional<int> UnitOption(std::uint8_t unit) {
    return unit <= 1 ? std::optional<int>(unit) : std::nullopt;
}

QString DisplayText(std::optional<double> stored, std::optional<int> decimalOption) {
    if (!stored)
        return QStringLiteral("---");
    // Decimal code -1 shows ten times the value; 0..3 that many decimals.
    return modMain::FormatByDecimalCode(decimalOption.value_or(0) - 1, *stored);
}

std::optional<double> StoredValue(const QString& text, std::optional<int> decimalOption) {
    const auto typed = modMain::NumberBoxValue(text);
    if (!typed)
        return std::nullopt;
    return *typed * storedPerShown(decimalOption);
}

std::optional<std::uint8_t> ZeroShiftByte(const QString& text, std::optional<int> decimalOption) {
    const auto stored = StoredValue(text, decimalOption);
    if (!stored)
        return std::nullopt;
    const double rounded = std::nearbyint(*stored);
    // The range is tested after rounding and written so that NaN fails too. With option 2, "25.5"
    // gives 255, while "25.6" gives 256 and is refused.
    if (!(rounded >= 0 && rounded <= 255))
        return std::nullopt;
    return std::uint8_t(rounded);
}

std::optional<int> Maximum(const QString& text, std::optional<int> decimalOption) {
    const auto stored = StoredValue(text, decimalOption);
    if (!stored)
        return std::nullopt;
    const double rounded = std::nearbyint(*stored);
    // Unlike ZeroShiftByte, a number out of range is not refused: it becomes LargestMaximum, a
    // negative one included. Only text without a number gives nullopt.
    return rounded >= 0 && rounded <= LargestMaximum ? int(rounded) : LargestMaximum;
}

std::optional<int> WholeNumber(const QString& text, int first, int last) {
    const auto typed = modMain::NumberBoxValue(text);
    if (!typed)
        return std::nullopt;
    // Rounding comes before the range test: for 1..5, "4.6" gives 5 but "5.6" becomes 6 and is
    // refused.
    const double rounded = std::nearbyint(*typed);
    if (!(rounded >= first && rounded <= last))
        return std::nullopt;
    return int(rounded);
}

std::optional<int> CpuZeroShiftByte(const QString& callerFormName, std::uint8_t moduleType, int channel) {
    // The result is a byte index, 0 or 1, or nullopt for a channel without one. This window is
    // handled before the module type is looked at: channels 0 and 2 map here, channels 2 and 3
    // elsewhere.
    if (callerFormName == u"frmOrvixCPU") {
        if (channel == 0)
            return 0;
        if (channel == 2)
            return 1;
        return std::nullopt;
    }
    // On both variants cell 60 holds the O2 calibration.
    if (modulekind::isSingleSensorCpu(moduleType))
        return std::nullopt;
    if (channel == 2)
        return 0;
    if (channel == 3)
        return 1;
    return std::nullopt;
}

} // namespace gastype
