/*
 * Writes the thermal-drift curves and the correction switch straight into a module's cells, where
 * its ordinary cell commands find them.
 */
#include "SimDriftTable.h"

#include <array>
#include <cstdint>

namespace sim {

namespace {

Cell offsetCell(std::int32_t value, std::int32_t offset, std::uint8_t flag) {
    const auto v = std::uint32_t(value + offset);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), flag};
}

} // namespace

void loadDriftTable(SimModule& module) {
    struct Curve {
        std::uint32_t reference;
        std::array<std::int32_t, 5> microvolts;
        int pointsInUse;
    };
    // 300042 is 1172 x 256 + 10, and the offset 8388608 leaves the low byte at 10.
    const std::array<Curve, 2> curves{{
        {0, {100000, 100400, 100900, 101500, 102200}, 3},
        {10000, {300042, 300500, 301100, 301800, 302600}, 2},
    }};
    for (std::size_t c = 0; c < curves.size(); ++c) {
        // Each curve takes 11 cells: reference, five signals, five temperatures. Curve 1 thus
        // starts at 427, its signals at 428.
        const auto first = std::uint16_t(416 + 11 * c);
        module.setCellValue(first, curves[c].reference);
        for (int k = 0; k < 5; ++k) {
            module.setCell(std::uint16_t(first + 1 + k),
                           offsetCell(curves[c].microvolts[std::size_t(k)], 8388608, 0));
            // Hundredths of a degree: 10 degC is 1000 + 32768 = 33768, stored as 0xE8, 0x83.
            const Cell t = offsetCell(1000 * (k + 1), 32768, 0);
            module.setCell(std::uint16_t(first + 6 + k),
                           {t[0], t[1], std::uint8_t(k < curves[c].pointsInUse ? 0 : 1), 0});
        }
    }
}

void loadDriftCorrectionSwitch(SimModule& module) {
    // Read first, because the cell's other bytes hold other settings.
    Cell cell = module.cell(64);
    cell[2] = 85;
    module.setCell(64, cell);
}

} // namespace sim
