#include "SimCpuGen2.h"

#include "SimChannelCommands.h"
#include "SimPressurePoints.h"

#include <array>

namespace sim {

namespace {

constexpr int Gen2ChannelCount = 4;

struct Gen2ChannelSetup {
    Cell descriptor; // type, sub-type, unit, decimals
    int maximum;     // +1 bytes 2..3
    int reference;   // +2
    int signal;      // +5
    int zeroSignal;  // +9
    Cell averaging;  // +12: seconds, rounder
    SimChannel live;
};

// Channels 0 Tox0 (CO, ppm), 1 O2 (% in hundredths, sensor kind 5FO), 2 Tox1 (NO, ppm), 3 Tint
// (degrees in hundredths, the sensor's resistance as auxiliary value).
constexpr std::array<Gen2ChannelSetup, Gen2ChannelCount> channels{{
    {{9, 0, 0, 0}, 4000, 1000, 35000, -150, {10, 5, 0, 0}, {1500, 700, 12, 0}},
    {{1, 1, 1, 2}, 2500, 2095, 1800000, 0, {5, 10, 0, 0}, {1780000, 15200, 2095, 0}},
    {{10, 0, 0, 0}, 2000, 500, 28000, 90, {10, 5, 0, 0}, {900, 450, 3, 0}},
    {{30, 0, 2, 2}, 10000, 30, 620000, 0, {5, 10, 0, 0}, {610000, 5400, 2215, 1100}},
}};

} // namespace

void loadCpuGen2(SimModule& module, CpuGen2Options options) {
    module.type = 245;
    const std::array<std::uint8_t, 3> version =
        options.oldVersion ? std::array<std::uint8_t, 3>{3, 1, 7} : std::array<std::uint8_t, 3>{9, 2, 5};
    for (std::size_t i = 0; i < version.size(); ++i)
        module.version[i] = version[i];
    for (int ch = 0; ch < Gen2ChannelCount; ++ch) {
        const Gen2ChannelSetup& c = channels[std::size_t(ch)];
        module.setCell(blockCell(ch, 0), c.descriptor);
        module.setCell(blockCell(ch, 1), offset16Cell(0, c.maximum));
        module.setCell(blockCell(ch, 2), offset16Cell(c.reference));
        module.setCell(blockCell(ch, 5), offset24Cell(c.signal));
        module.setCell(blockCell(ch, 9), offset24Cell(c.zeroSignal));
        module.setCell(blockCell(ch, 12), c.averaging);
        module.channels[std::uint8_t(ch)] = c.live;
    }
    if (options.pressureChannel0)
        installPressurePoints(module, 0);
    module.setCellValue(3, 24500017); // serial number
    module.setCell(60, {4, 6, 0, 0}); // zero shifts of channels 0 and 2
    module.setCell(70, {0, 0, 0, 0}); // O2 range 20.95 %
    installChannelCommands(module, Gen2ChannelCount, ZeroSignalPlace::ChannelBlock);
}

} // namespace sim
