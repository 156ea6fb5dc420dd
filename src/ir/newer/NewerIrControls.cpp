/*
 * Turns single settings into module commands and typed text into checked numbers. The write
 * functions stop at the first unanswered command and report that as an empty optional or false, so
 * a later step such as the store never follows a failed one. Some writes go through modulecells,
 * which reports success itself; those sent through modRozkazy need the shared link state to be
 * asked afterwards.
 */
#include "ir/newer/NewerIrControls.h"

#include "core/NumberText.h"
#include "core/Waits.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace ir {

namespace {

// Reads a flag of the shared link state, so it has to be called directly after the command it is
// meant for, before another one is sent.
bool controlAnswered() {
    return !linkState().NoAnswer;
}

std::optional<std::int64_t> wholeInRange(double value, std::int64_t min, std::int64_t max) {
    // Rounding comes before the range test: with a maximum of 65535, 65535.4 is accepted as 65535,
    // while 65535.5 goes to the even 65536 and is refused. The finite test is needed because NaN
    // would pass both comparisons, and converting it to an integer is undefined.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < double(min) || rounded > double(max))
        return std::nullopt;
    return std::int64_t(rounded);
}

} // namespace

std::optional<std::int64_t> WholeInRange(const QString& text, std::int64_t min, std::int64_t max) {
    const auto value = modMain::NumberBoxValue(text);
    return value ? wholeInRange(*value, min, max) : std::nullopt;
}

std::optional<std::int32_t> WriteLampDac(int value) {
    // Low byte first: 4095 goes out as 255 and 15, and the read-back joins them again as 255 + 256
    // x 15.
    modRozkazy::WriteCellByte(4, 0, std::uint8_t(value % 256));
    if (!controlAnswered())
        return std::nullopt;
    modRozkazy::WriteCellByte(4, 1, std::uint8_t(value / 256));
    if (!controlAnswered())
        return std::nullopt;
    const auto cell = modulecells::read(4);
    return cell ? std::optional((*cell)[0] + 256 * (*cell)[1]) : std::nullopt;
}

std::optional<std::uint8_t> WriteLampByte(int byteIndex, int value) {
    const auto cell = modulecells::writeByteReadBack(61, std::uint8_t(byteIndex), std::uint8_t(value), true);
    return cell ? std::optional((*cell)[std::size_t(byteIndex)]) : std::nullopt;
}

std::optional<std::pair<std::uint8_t, std::uint8_t>> WritePotentiometers(int base, int aux, int waitTicks) {
    // The chain stops at the first failure, so the store is reached only when both bytes were
    // written.
    if (!modulecells::writeByte(7, 0, std::uint8_t(base)) ||
        !modulecells::writeByte(7, 1, std::uint8_t(aux)) || !modulecells::store())
        return std::nullopt;
    modMain::WaitTicks(waitTicks);
    const auto cell = modulecells::read(7);
    return cell ? std::optional(std::pair((*cell)[0], (*cell)[1])) : std::nullopt;
}

bool WriteAmplitude(std::int32_t value, int index) {
    // The offset makes signed values non-negative: 0 becomes 8388608, sent low byte first as 0, 0,
    // 128.
    const auto v = std::uint32_t(value + 8388608);
    modRozkazy::WriteCell(8 + index, std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), 0);
    if (!controlAnswered())
        return false;
    return modulecells::writeByte(7, std::uint8_t(2 + index), 85) && modulecells::store();
}

bool ZeroMeasuringChannel() {
    modRozkazy::ZeroChannel(0, 32768);
    if (!controlAnswered())
        return false;
    return modulecells::store();
}

NewerCorrection ParseNewerCorrection(const QString& text, bool o2) {
    const auto value = modMain::NumberBoxValue(text);
    if (!value)
        return {};
    if (o2 && *value > 0)
        return {NewerCorrectionEntry::PositiveO2, 0};
    // O2 is negated before the range check, so -209.6 is kept as 210 and -70000 is refused as too
    // large.
    const auto whole = wholeInRange(o2 ? -*value : *value, 0, 65535);
    if (!whole)
        return {};
    return {NewerCorrectionEntry::Valid, std::uint16_t(*whole)};
}

int CalibrationGasItem(int code) {
    // Inverse of CalibrationGasCode for items 0 to 5: 83 gives item 3 and item 3 gives 83, while
    // 255 falls outside the span and gives item 0.
    return code >= 81 && code <= 85 ? code - 80 : 0;
}

std::uint8_t CalibrationGasCode(int item) {
    return item == 0 ? 255 : std::uint8_t(item + 80);
}

bool WriteCalibrationGas(std::uint8_t code) {
    return modulecells::writeByte(268, 1, code);
}

} // namespace ir
