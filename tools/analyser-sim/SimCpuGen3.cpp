#include "SimCpuGen3.h"

#include "SimChannelCommands.h"

#include <array>
#include <map>
#include <memory>

namespace sim {

namespace {

constexpr int Gen3ChannelCount = 9;

struct Gen3ChannelSetup {
    Cell descriptor; // type, sub-type, unit, decimals
    int maximum;     // +1 bytes 2..3
    int reference;   // +2 (+3 on two-point channels)
    int reference2;  // +4 on two-point channels
    int signal;      // +5 (+6)
    int signal2;     // +7
    int zeroSignal;  // +9
    Cell averaging;  // +12: seconds, rounder
    SimChannel live; // where the live values move around
};

// Channels 0 Tgas, 1 Tamb, 2 Tox0, 3 Tox1, 4 O2, 5 Pabs, 6 Pflow, 7 Tint, 8 PdifX.
std::array<Gen3ChannelSetup, Gen3ChannelCount> plainChannels() {
    return {{
        {{21, 0, 2, 1}, 12000, 500, 0, 20450, 0, 0, {5, 10, 0, 0}, {4100, 1200, 2345, 110}},
        {{20, 0, 2, 1}, 1000, 200, 350, 1000000, 1200000, 0, {5, 10, 0, 0}, {1100000, 9100, 215, 1085}},
        {{9, 0, 0, 0}, 4000, 1000, 0, 35000, 0, -120, {10, 5, 0, 0}, {1500, 700, 12, 0}},
        {{10, 0, 0, 0}, 2000, 500, 0, 28000, 0, 80, {10, 5, 0, 0}, {900, 450, 3, 0}},
        {{1, 1, 1, 2}, 2500, 2095, 0, 1800000, 0, 0, {5, 10, 0, 0}, {1780000, 15200, 2095, 0}},
        {{19, 0, 6, 0}, 1100, 9500, 10650, 1500000, 1680000, 0, {5, 10, 0, 0}, {1560000, 14100, 1013, 0}},
        {{18, 0, 10, 1}, 500, 100, 0, 40000, 0, 0, {5, 10, 0, 0}, {12000, 800, 42, 0}},
        {{30, 0, 2, 1}, 1000, 300, 0, 620000, 0, 0, {5, 10, 0, 0}, {610000, 5400, 312, 1100}},
        {{18, 0, 6, 1}, 500, 100, 0, 40000, 0, 0, {5, 10, 0, 0}, {5000, 300, 7, 0}},
    }};
}

// The two variants: 144 measures the ambient temperature in channel 6; 152 has its O2 sensor in
// channel 0 and its one toxic-gas sensor in channel 4.
std::array<Gen3ChannelSetup, Gen3ChannelCount> channelsOf(std::uint8_t type) {
    auto channels = plainChannels();
    if (type == 144 || type == 152)
        channels[6] = {
            {20, 0, 2, 1}, 1000, 1000, 0, 1050000, 0, 0, {5, 10, 0, 0}, {1040000, 9000, 224, 1087}};
    if (type == 152) {
        channels[0] = channels[4];
        channels[4] = channels[2];
    }
    return channels;
}

// A block of the demo analyser: its value around which readings move and the step of a move.
struct DemoBlock {
    std::int32_t centre;
    std::int32_t step;
};

// In the decimals of the block descriptors (SimBlockDescriptors.h): O2 % in hundredths, CO2 % in
// hundredths, CO and NO ppm, absolute pressure hPa, differential pressure Pa in tenths,
// temperatures in tenths of a degree.
const std::map<std::uint8_t, DemoBlock>& demoBlocks() {
    static const std::map<std::uint8_t, DemoBlock> blocks{
        {0, {2095, 3}}, {1, {1250, 4}}, {3, {35, 1}},    {4, {120, 2}},  {15, {1013, 1}},
        {16, {42, 1}},  {17, {221, 1}}, {18, {1855, 5}}, {22, {312, 1}}, {63, {40, 1}},
    };
    return blocks;
}

constexpr std::int32_t DemoAmbientHundredths = 2215;

} // namespace

void addDemoBlockValues(SimModule& module) {
    for (const auto& [block, b] : demoBlocks())
        module.blockValues[block] = {b.centre, 0};
    auto readings = std::make_shared<std::map<std::uint8_t, int>>();
    auto channelCommands = module.ownCommands;
    module.ownCommands = [channelCommands, readings](SimModule& m, bool mainUnit,
                                                     const QByteArray& frame) -> std::optional<QByteArray> {
        const std::uint8_t command = frameByte(frame, 0);
        const std::uint8_t operand = frameByte(frame, 2);
        if (command == 11) {
            const auto found = demoBlocks().find(operand);
            if (found != demoBlocks().end())
                m.blockValues[operand].value =
                    found->second.centre + found->second.step * wobble((*readings)[operand]++);
            return std::nullopt;
        }
        if (command == 2 && operand == 3) {
            m.channels[3].result = DemoAmbientHundredths + 3 * wobble((*readings)[255]++);
            return std::nullopt;
        }
        return channelCommands ? channelCommands(m, mainUnit, frame) : std::nullopt;
    };
}

void loadCpuGen3(SimModule& module, std::uint8_t type) {
    module.type = type;
    const bool withSlots = type >= 224 && type <= 239;
    module.version[0] = withSlots ? 14 : 2;
    module.version[1] = withSlots ? 0x39 : 5;
    module.version[2] = withSlots ? 0 : 1;
    const auto channels = channelsOf(type);
    for (int ch = 0; ch < Gen3ChannelCount; ++ch) {
        const Gen3ChannelSetup& c = channels[std::size_t(ch)];
        module.setCell(blockCell(ch, 0), c.descriptor);
        module.setCell(blockCell(ch, 1), offset16Cell(0, c.maximum)); // minimum 0, maximum
        const bool twoPoint = ch == 1 || ch == 5;
        if (twoPoint) {
            module.setCell(blockCell(ch, 3), offset16Cell(c.reference));
            module.setCell(blockCell(ch, 4), offset16Cell(c.reference2));
            module.setCell(blockCell(ch, 6), offset24Cell(c.signal));
            module.setCell(blockCell(ch, 7), offset24Cell(c.signal2));
        } else {
            module.setCell(blockCell(ch, 2), offset16Cell(c.reference));
            module.setCell(blockCell(ch, 5), offset24Cell(c.signal));
        }
        module.setCell(blockCell(ch, 9), offset24Cell(c.zeroSignal));
        module.setCell(blockCell(ch, 12), c.averaging);
        module.channels[std::uint8_t(ch)] = c.live;
    }
    const bool variant = type == 144 || type == 152;
    module.setCellValue(3, 12345678);   // serial number
    module.setCell(5, {0, 85, 170, 0}); // broadcast on, fast SPI off
    module.setCell(32, {0, 0, 0, 0});   // VOC sensor used
    // Zero shifts of channels 2 and 3, or on the variants the O2 calibration level 20.95 % and
    // shift 0.00 in hundredths.
    module.setCell(60, variant ? Cell{0x2F, 0x88, 0x00, 0x80} : Cell{3, 5, 0, 0});
    module.setCell(70, {1, 0, 0, 0}); // O2 range 25 %
    installChannelCommands(module, Gen3ChannelCount, ZeroSignalPlace::ChannelBlock);
}

} // namespace sim
