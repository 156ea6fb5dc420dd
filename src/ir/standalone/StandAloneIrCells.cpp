/*
 * Converts between the bytes of the sensor's cells and the numbers they hold. The encoders round
 * first, then test for finite and in range, and return nothing instead of clipping; the decoders
 * take whatever bytes they get.
 */
#include "ir/standalone/StandAloneIrCells.h"

#include <cmath>

namespace ir::standalone {

std::int32_t decodeX20(const CellData& cell) {
    return channelblock::decodeOffset24(cell[1], cell[2], cell[3]);
}

std::int32_t dividerOf(const CellData& cell) {
    const std::int32_t word = cell[0] + 256 * cell[1];
    return word == 0 ? 1 : word;
}

std::optional<CellData> encodeAmplitude(double value) {
    const double v = std::nearbyint(value);
    if (!std::isfinite(v) || v < 0 || v > 8388607)
        return std::nullopt;
    const auto n = std::uint32_t(v);
    // 70000 becomes 112, 17, 129, 0. The limit of 8388607 keeps the high byte at 127 or below, so
    // adding 128 cannot overflow it.
    return CellData{std::uint8_t(n % 256), std::uint8_t((n / 256) % 256),
                    std::uint8_t(128 + (n / 65536) % 256), 0};
}

std::int32_t decodeAmplitude(const CellData& cell) {
    return channelblock::decodeOffset24(cell[0], cell[1], cell[2]);
}

std::optional<std::uint16_t> encodeHeaterTarget(double celsius) {
    const double hundredths = std::nearbyint(celsius * 100);
    if (!std::isfinite(hundredths) || hundredths < -32768 || hundredths > 32767)
        return std::nullopt;
    // 25 degrees is 2500 hundredths, stored as 35268.
    return std::uint16_t(std::int32_t(hundredths) + 32768);
}

std::int32_t decodeHeaterTarget(const CellData& cell) {
    return channelblock::decodeOffset16(cell[2], cell[3]);
}

std::uint8_t heaterModeOf(std::uint8_t byte0) {
    return byte0 > 2 ? 0 : byte0;
}

std::optional<std::uint8_t> byteSetting(double value) {
    const double v = std::nearbyint(value);
    if (!std::isfinite(v) || v < 0 || v > 255)
        return std::nullopt;
    return std::uint8_t(v);
}

} // namespace ir::standalone
