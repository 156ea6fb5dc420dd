#include "SimBlockDescriptors.h"

#include <array>

namespace sim {

namespace {

// Unit codes as the analyser numbers them.
enum Unit : std::uint8_t {
    Ppm = 0,
    Percent = 1,
    Celsius = 2,
    MgPerM3 = 4,
    HPa = 6,
    Pa = 7,
    MetresPerSecond = 10,
    Volt = 12,
    MilliAmpere = 13,
    NoUnit = 15,
    LitresPerHour = 17,
};

struct BlockUnit {
    Unit unit;
    std::uint8_t decimals;
};

constexpr int FirstInputBlock = 39;
constexpr int InputCount = 8;

// The unit and decimals of each block's kind. O2 and CO2 come in hundredths of a percent, the
// gases and their "u" blocks in whole ppm, their mg and rel blocks in whole mg/m3, temperatures
// in tenths of a degree, the inputs in hundredths of a volt or milliampere, as the live values
// and the channels that feed the blocks have them. Where nothing in the analyser fixes the
// decimals (stack loss, efficiency, Lambda, flows) they are ours.
BlockUnit unitOfBlock(int block) {
    switch (block) {
    case 0:
    case 1:
        return {Percent, 2};
    case 14:
        return {LitresPerHour, 0};
    case 15:
        return {HPa, 0};
    case 16:
    case 63:
        return {Pa, 1};
    case 17:
    case 18:
    case 19:
    case 20:
    case 22:
        return {Celsius, 1};
    case 21:
    case 23:
        return {Percent, 1};
    case 24:
        return {NoUnit, 2};
    case 25:
        return {MetresPerSecond, 1};
    case 26:
        return {NoUnit, 0};
    default:
        break;
    }
    if (block <= 13 || (block >= 47 && block <= 50))
        return {Ppm, 0};
    if (block >= FirstInputBlock && block < FirstInputBlock + InputCount)
        return {Volt, 2};
    return {MgPerM3, 0}; // 27..38 and 51..62
}

// Decimals + 8 x unit code from firmware 10.3.4 on; a generation II CPU numbered the older way
// (identity byte 2 below 8) reports 256 x byte 3 + byte 2 as its major part.
bool packsUnitWithDecimals(const SimModule& cpu) {
    if (cpu.type == 152)
        return true;
    const bool olderNumbering = cpu.type >= 240 && cpu.type <= 254 && cpu.version[0] < 8;
    const std::array<int, 3> version =
        olderNumbering ? std::array<int, 3>{cpu.version[0] + 256 * cpu.version[1], cpu.version[2], 0}
                       : std::array<int, 3>{cpu.version[0], cpu.version[1], cpu.version[2]};
    return version >= std::array<int, 3>{10, 3, 4};
}

void setDescriptor(SimModule& cpu, int block, BlockUnit b, bool packed) {
    const std::uint8_t byte2 = packed ? std::uint8_t(b.decimals + 8 * b.unit) : b.decimals;
    cpu.setCell(std::uint16_t(4 * block), {0, 0, byte2, 0}, 5);
}

// The input blocks as the last analogue-input module in the slots has its inputs.
void followInputs(SimAnalyser& analyser, bool packed) {
    const SimModule* inputs = nullptr;
    for (std::size_t slot = 1; slot < analyser.modules.size(); ++slot)
        if (analyser.modules[slot].type >= 104 && analyser.modules[slot].type <= 111)
            inputs = &analyser.modules[slot];
    for (int n = 0; n < InputCount && inputs; ++n) {
        const bool current = inputs->cell(std::uint16_t(256 + 16 * n))[1] == 1;
        setDescriptor(analyser.modules[0], FirstInputBlock + n, {current ? MilliAmpere : Volt, 2}, packed);
    }
}

} // namespace

void loadBlockDescriptors(SimAnalyser& analyser) {
    SimModule& cpu = analyser.modules[0];
    const bool packed = packsUnitWithDecimals(cpu);
    for (int block = 0; block < 64; ++block)
        setDescriptor(cpu, block, unitOfBlock(block), packed);
    // The analyser lives in the bus's map for the bus's whole life, so its address stays valid.
    auto inner = cpu.ownCommands;
    SimAnalyser* place = &analyser;
    cpu.ownCommands = [inner, place, packed](SimModule& m, bool mainUnit,
                                             const QByteArray& frame) -> std::optional<QByteArray> {
        const bool readsDescriptor = frameByte(frame, 0) == 17 && frameByte(frame, 4) == 5;
        if (mainUnit && readsDescriptor)
            followInputs(*place, packed);
        return inner ? inner(m, mainUnit, frame) : std::nullopt;
    };
}

} // namespace sim
