/*
 * Writes gases to cells 160..164, pressures to 165..169 and their readings from 170 on, after
 * switching cell 62.
 */
#include "SimPressureCompensation.h"

namespace sim {

namespace {

constexpr std::uint8_t InUse = 0;
constexpr std::uint8_t NotInUse = 255;

// Offset16, low byte first: 1000 becomes 33768, bytes E8 83.
Cell word(int value, std::uint8_t flag) {
    const auto v = std::uint32_t(value + 32768);
    return {std::uint8_t(v), std::uint8_t(v >> 8), 0, flag};
}

} // namespace

void SimPressureCompensation::install(SimModule& module) {
    Cell reference = module.cell(62);
    reference[2] = 255;
    reference[3] = 170;
    module.setCell(62, reference);
    const Cell unused{255, 255, 0, NotInUse};
    for (int i = 0; i < 5; ++i) {
        const bool used = i < 3;
        module.setCell(std::uint16_t(160 + i), used ? word(Gases[std::size_t(i)], InUse) : unused);
        module.setCell(std::uint16_t(165 + i),
                       used ? word(PressuresTenthsHpa[std::size_t(i)], InUse) : unused);
        // Five gas cells per pressure: pressure 1 with gas 2 is cell 177, reading 5000.
        for (int g = 0; g < 5; ++g)
            module.setCell(std::uint16_t(170 + 5 * i + g), word(used && g < 3 ? Reading(i, g) : 0, 0));
    }
}

} // namespace sim
