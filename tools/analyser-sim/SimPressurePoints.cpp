/*
 * Gives a module two pressure calibration points with a live value between them, and builds a
 * small type 29 unit around such a channel.
 */
#include "SimPressurePoints.h"

#include "SimChannelCommands.h"

namespace sim {

void installPressurePoints(SimModule& module, int channel) {
    module.setCell(blockCell(channel, 0), {19, 0, 6, 1}); // atmospheric pressure, hPa, one decimal
    module.setCell(blockCell(channel, 3), offset16Cell(9500));
    module.setCell(blockCell(channel, 4), offset16Cell(10500));
    module.setCell(blockCell(channel, 6), offset24Cell(1450000));
    module.setCell(blockCell(channel, 7), offset24Cell(1680000));
    // The live signal lies between the two points' signals, 1450000 and 1680000, as 10132 lies
    // between 9500 and 10500.
    module.channels[std::uint8_t(channel)] = {1560000, 14100, 10132, 0};
}

void loadPressureMainUnit29(SimModule& module) {
    // Covers numbers 0..6, so it must stay above PressureChannel.
    constexpr int ChannelCount = 7;
    constexpr int PressureChannel = 6;
    module.type = 29;
    module.version[0] = 20;
    module.version[1] = 1;
    module.version[2] = 0;
    module.setCellValue(3, 29000123); // serial number
    installPressurePoints(module, PressureChannel);
    installChannelCommands(module, ChannelCount, ZeroSignalPlace::ChannelBlock);
}

} // namespace sim
