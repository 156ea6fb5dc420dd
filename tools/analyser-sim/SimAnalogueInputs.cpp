/*
 * Fills a slot's module with demo cells and live channel values, then installs the channel
 * commands that work on them.
 */
#include "SimAnalogueInputs.h"

#include "SimChannelCommands.h"

namespace sim {

void loadAnalogueInputModule(SimModule& m) {
    m.type = 104;
    m.version[0] = 1;
    m.version[1] = 3;
    m.subType = 0;
    // Input 5, for example, gets the zero signal 300, the live signal 505000 and the result 1205,
    // which is 12.05 mA.
    for (int n = 0; n < 8; ++n) {
        const bool current = n >= 4;
        m.setCell(blockCell(n, 0), {1, std::uint8_t(current ? 1 : 0), 11, 2});
        m.setCell(blockCell(n, 3), offset16Cell(10000));
        m.setCell(blockCell(n, 4), offset16Cell(20000));
        m.setCell(blockCell(n, 6), offset24Cell(1000000 + n));
        m.setCell(blockCell(n, 7), offset24Cell(2000000 + n));
        m.setCell(blockCell(n, 9), offset24Cell(100 * n - 200));
        m.setCell(blockCell(n, 12), {std::uint8_t(2 + n), 0, 0, 0});
        m.channels[std::uint8_t(n)] = {500000 + 1000 * n, 12000 + n, current ? 1200 + n : 500 + n, 0};
    }
    // Low byte first: 0x25 + 256 x 0xB7.
    m.setCell(1, {0x25, 0xB7, 0, 0}); // 2028-05-12 as a day number (46885)
    m.setCellValue(3, 10400042);
    m.setCell(5, {85, 0, 0, 0});
    installChannelCommands(m, 8, ZeroSignalPlace::ChannelBlock);
}

} // namespace sim
