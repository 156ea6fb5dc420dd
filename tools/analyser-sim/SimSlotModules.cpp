/*
 * Fills a simulated module with the settings, calibration data and live readings of one kind of
 * slot module. Each loader sets the type and version, then hands a table of SlotChannel rows to
 * setChannels, which spreads every row over the channel's cells, the zero-signal memory and the
 * live channel map and then installs the channel commands. A row's position in the table is its
 * channel number. Where a factory copy is taken it comes last, because it duplicates whatever the
 * cells hold at that moment.
 */
#include "SimSlotModules.h"

#include "SimChannelCommands.h"

#include <array>

namespace sim {

namespace {

// One channel as a slot module keeps it; references and signals of two-point channels go to
// +3/+4 and +6/+7.
struct SlotChannel {
    Cell descriptor; // type, sub-type, unit, decimals
    int maximum;     // +1 bytes 2..3
    int reference;   // +2 (+3)
    int reference2;  // +4, two-point channels
    int signal;      // +5 (+6)
    int signal2;     // +7, two-point channels
    int zeroSignal;  // memory type 1, 1400 + 4 x channel
    Cell averaging;  // +12
    SimChannel live; // result -32768: no value
    // The default lets a table row stop after live and still describe a single-point channel.
    bool twoPoint = false;
};

// N sets both the number of blocks written and the number of channels the commands serve. It can
// be deduced from a std::array variable but not from a braced list, so calls with a literal table
// must spell it out.
template <std::size_t N> void setChannels(SimModule& m, const std::array<SlotChannel, N>& channels) {
    for (int ch = 0; ch < int(N); ++ch) {
        const SlotChannel& c = channels[std::size_t(ch)];
        m.setCell(blockCell(ch, 0), c.descriptor);
        m.setCell(blockCell(ch, 1), offset16Cell(0, c.maximum));
        // A second point shifts the first: apress puts 9500 in +3 and 10650 in +4, with signals
        // 1500000 in +6 and 1680000 in +7. A single-point channel uses +2 and +5, and its
        // reference2 and signal2 are ignored.
        m.setCell(blockCell(ch, c.twoPoint ? 3 : 2), offset16Cell(c.reference));
        m.setCell(blockCell(ch, c.twoPoint ? 6 : 5), offset24Cell(c.signal));
        if (c.twoPoint) {
            m.setCell(blockCell(ch, 4), offset16Cell(c.reference2));
            m.setCell(blockCell(ch, 7), offset24Cell(c.signal2));
        }
        m.setCell(blockCell(ch, 12), c.averaging);
        // The last argument selects memory type 1; channel 6 lands at 1400 + 4 x 6 = 1424.
        m.setCell(std::uint16_t(1400 + 4 * ch), offset24Cell(c.zeroSignal), 1);
        m.channels[std::uint8_t(ch)] = c.live;
    }
    // The place named here must agree with where the loop stored the zero signals, or the commands
    // would work on other cells.
    installChannelCommands(m, int(N), ZeroSignalPlace::MemoryType1);
}

// The factory copy as a module leaves the factory: the cells first..last at first + offset.
void copyToFactoryArea(SimModule& m, int first, int last, int offset) {
    // Both ends are included. The offset must exceed last - first, otherwise the loop would read
    // cells it has already overwritten.
    for (int c = first; c <= last; ++c)
        m.setCell(std::uint16_t(c + offset), m.cell(std::uint16_t(c)));
}

void slotIdentity(SimModule& m, std::uint8_t type, std::uint8_t major, std::uint8_t minor) {
    m.type = type;
    m.version[0] = major;
    m.version[1] = minor;
    m.subType = 0;
}

} // namespace

// In the matrix filled below, cells 70, 77, 84, 91 and 98 hold 30000. Every other cell holds ten
// times its distance from cell 70, so row 1, column 2 (cell 78) holds 80 and the last diagonal
// cell, 105, holds 350.
void loadElchModule(SimModule& m) {
    slotIdentity(m, 33, 1, 4);
    setChannels<7>(m,
                   {{
                       {{9, 0, 0, 0}, 2000, 100, 0, 30000, 0, -1200, {10, 0, 0, 0}, {31500, 900, 12, 0}},
                       {{10, 0, 0, 0}, 1000, 100, 0, 28000, 0, 800, {10, 0, 0, 0}, {1200, 400, 3, 0}},
                       {{11, 0, 0, 1}, 1000, 500, 0, 25000, 0, -300, {15, 0, 0, 0}, {900, 350, 47, 0}},
                       {{12, 0, 0, 0}, 2000, 100, 0, 30000, 0, 150, {10, 0, 0, 0}, {600, 200, 1, 0}},
                       {{13, 0, 0, 0}, 500, 100, 0, 29000, 0, 40, {20, 0, 0, 0}, {-250, -90, 0, 0}},
                       {{255, 0, 0, 0}, 0, 10, 0, 30000, 0, 0, {10, 0, 0, 0}, {0, 0, -32768, 0}},
                       {{20, 0, 2, 1}, 500, 1000, 0, 200000, 0, 0, {5, 0, 0, 0}, {215000, 2100, 235, 10870}},
                   }});
    m.setCell(0, {1, 0, 0, 0}); // 38400 baud
    m.setCellValue(3, 33004512);
    for (int ch = 0; ch < 7; ++ch) {
        // Each channel gets its own shift, from 2 in cell 60 to 8 in cell 66.
        m.setCell(std::uint16_t(60 + ch), {std::uint8_t(2 + ch), 0, 0, 0});
        m.setCell(blockCell(ch, 11), {1, 2, 3, 4}); // cross-reference data
    }
    // Cross-sensitivity matrix: 30000 uV on the diagonal of the gas channels, small values beside.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            m.setCell(std::uint16_t(70 + 6 * r + c),
                      offset24Cell(r == c && r < 5 ? 30000 : 10 * (6 * r + c)));
    // The offset is 512 - 60. Baud code and serial number lie below cell 60 and so have no copy.
    copyToFactoryArea(m, 60, 415, 452);
}

void loadMultiSensorModule(SimModule& m) {
    slotIdentity(m, 115, 3, 2);
    SlotChannel apress{
        {19, 0, 6, 1}, 11000, 9500, 10650, 1500000, 1680000, 0, {5, 0, 0, 0}, {1560000, 14100, 10130, 0}};
    // Set by name because the row above ends at live, and before apress is copied into the table
    // as channel 4.
    apress.twoPoint = true;
    setChannels<10>(
        m, {{
               {{21, 0, 2, 1}, 12000, 500, 0, 20450, 0, 100, {5, 0, 0, 0}, {4100, 1200, 2345, 110}},
               {{129, 0, 2, 1}, 1000, 1000, 0, 1000000, 0, 0, {5, 0, 0, 0}, {1100000, 9100, 215, 1085}},
               {{20, 0, 2, 1}, 1000, 1000, 0, 1050000, 0, 0, {5, 0, 0, 0}, {1040000, 9000, 224, 1087}},
               {{18, 0, 6, 1}, 500, 100, 0, 40000, 0, -50, {5, 0, 0, 0}, {12000, 800, 42, 0}},
               apress,
               {{1, 1, 1, 2}, 2500, 2095, 0, 1800000, 0, 0, {5, 0, 0, 0}, {1780000, 15200, 2095, 0}},
               {{9, 0, 0, 0}, 4000, 100, 0, 35000, 0, -120, {10, 0, 0, 0}, {1500, 700, 12, 0}},
               {{10, 0, 0, 0}, 2000, 100, 0, 28000, 0, 80, {10, 0, 0, 0}, {900, 450, 3, 0}},
               {{128, 0, 12, 0}, 30, 12, 0, 600000, 0, 0, {5, 0, 0, 0}, {600000, 5000, 12, 0}},
               {{30, 0, 2, 2}, 10000, 300, 0, 620000, 0, 0, {5, 0, 0, 0}, {610000, 5400, 2350, 1100}},
           }});
    m.setCellValue(3, 11500077);
    m.setCell(18, {100, 0, 50, 0}); // SO2 corrections of channels 6 and 7
    m.setCell(19, {20, 0, 10, 0});  // NO corrections
    // Both shifts share one cell here, while the electrochemical module gives each channel a cell
    // of its own.
    m.setCell(60, {3, 4, 0, 0});    // zero shifts of channels 6 and 7
    // The range starts at 256, so the serial number, corrections and zero shifts set above stay
    // out of the copy.
    copyToFactoryArea(m, 256, 415, 256);
}

void loadTemperatureModule(SimModule& m) {
    slotIdentity(m, 50, 2, 1);
    // The empty braces zero every field, which leaves reference2, signal2 and twoPoint valid
    // although the loop never sets them.
    std::array<SlotChannel, 10> channels{};
    for (int ch = 0; ch < 10; ++ch) {
        const bool thermocouple = ch < 4, resistance = ch >= 4 && ch < 8;
        SlotChannel& c = channels[std::size_t(ch)];
        c.descriptor = thermocouple ? Cell{21, 0, 2, 1}
                       : resistance ? Cell{129, 0, 2, 1}
                                    : Cell{255, 0, 0, 0};
        c.maximum = 12000;
        c.reference = thermocouple ? 4100 : resistance ? 1000 : 0;
        c.signal = thermocouple ? 4100 : 400000;
        c.zeroSignal = 10 * ch;
        c.averaging = {5, 0, 0, 0};
        // Working the channel number in makes each connected channel read differently: channel 5
        // gives 400500, 9005, 220 and 1090.
        c.live = thermocouple ? SimChannel{4100 + 10 * ch, 1200 + ch, 235 + ch, 0}
                 : resistance ? SimChannel{400000 + 100 * ch, 9000 + ch, 215 + ch, 1085 + ch}
                              : SimChannel{0, 0, -32768, 0};
    }
    setChannels(m, channels);
    m.setCellValue(3, 50001234);
}

} // namespace sim
