#include "SimMainSettings.h"

namespace sim {

namespace {

bool miniAnalyser(std::uint8_t type) {
    return type >= 27 && type <= 30;
}

void setWord(SimModule& m, std::uint16_t cell, int low, int high) {
    m.setCell(cell, {std::uint8_t(low & 0xFF), std::uint8_t(low >> 8), std::uint8_t(high & 0xFF),
                     std::uint8_t(high >> 8)});
}

// The channel the block catalogue reads the CPU's firmware from; every other channel off.
void fitCatalogueChannel(SimModule& m, std::uint8_t type) {
    for (int ch = 0; ch < 10; ++ch)
        m.setCell(std::uint16_t(256 + 16 * ch), {255, 0, 0, 0});
    int channel = 4; // O2 on the generation III CPUs
    std::uint8_t code = 1;
    if (type <= 30) {
        channel = 0; // the IR gas of a stand-alone sensor: CO2
        code = 5;
    } else if (type >= 240) {
        channel = 1;
    } else if (type >= 152 && type <= 159) {
        channel = 0;
    }
    m.setCell(std::uint16_t(256 + 16 * channel), {code, 0, 0, 0});
    setWord(m, std::uint16_t(257 + 16 * channel), 32768, 32768 + 2500);
}

} // namespace

void fitMainSettingsUnit(SimModule& m, std::uint8_t type, std::array<std::uint8_t, 3> identity) {
    m.type = type;
    for (int i = 0; i < 3; ++i)
        m.version[i] = identity[std::size_t(i)];
    fitCatalogueChannel(m, type);
    loadMainSettingsCells(m, miniAnalyser(type));
}

void loadMainSettingsCells(SimModule& m, bool mini) {
    const std::uint16_t fuel = mini ? 400 : 20;
    const std::uint16_t factors = mini ? 384 : 533;
    const char name[] = "Natural gas         ";
    for (int k = 0; k < 5; ++k)
        m.setCell(std::uint16_t(fuel + k), {std::uint8_t(name[4 * k]), std::uint8_t(name[4 * k + 1]),
                                            std::uint8_t(name[4 * k + 2]), std::uint8_t(name[4 * k + 3])});
    setWord(m, std::uint16_t(fuel + 5), 117, 359); // CO2max 11.7 %, HV 35.9
    setWord(m, std::uint16_t(fuel + 6), 4600, 0);  // A1 0.46, B 0
    setWord(m, std::uint16_t(fuel + 7), 10, 3);    // Alpha 1.0, O2ref 3 %
    setWord(m, std::uint16_t(fuel + 8), 854, 954); // Vss 8.54, Vair 9.54
    m.setCell(std::uint16_t(fuel + 9),
              {0, 0, std::uint8_t((2732 + 570) & 0xFF), std::uint8_t((2732 + 570) >> 8)});
    const int factorValues[14] = {1428, 1964, 716, 1250, 1340, 2056, 2056,
                                  2860, 1521, 90,  760,  3164, 1627, 1000};
    for (int i = 0; i < 14; ++i)
        setWord(m, std::uint16_t(factors + i), factorValues[i], 0);

    Cell config = m.cell(0);
    config[0] = mini ? 1 : 165; // work mode
    config[2] = 0xFF;           // no display shows the auxiliary channel
    m.setCell(0, config);
    m.setCell(2, {200, 1, 150, 0}); // pump 200, flow control, minimum 15.0 l/h
    m.setCell(13, {0, 85, 0, 0});
    m.setCell(14, {7, 0, 0, 0});
    m.setCell(51, {0x15, 0, 0, 0}); // 15 s
    m.setCell(61, {30, 0, 1, 0});
    m.setCell(62, {0, 1, 3, 255});
    m.setCell(63, {255, 255, 255, 255});
    m.setCell(65, {85, 0, 0, 0});
    setWord(m, 66, 32768 + 2800, 85 * 256 + 100); // 28.00 degC, 1.00, on
    m.setCell(67, {1, 1, 0, 0});
    m.setCell(68, {0xFF, 0xFF, 0, 0});
    m.setCell(69, {0xE4, 0x25, 0, 0}); // 97.00 %
    // Start-up delay and storage days of the mini analysers; on a CPU cell 70 is its O2 range.
    if (mini)
        m.setCell(70, {30, 0, 7, 0});
    setWord(m, 71, 32768 + 500, 0);
    m.setCell(126, {0x30, 0x02, 0x00, 0}); // 00:02:30
    m.setCell(127, {0x00, 0x01, 0x00, 0}); // 00:01:00
    m.setCell(128, {0x01, 0x08, 0x00, 0});
    for (int i = 0; i < 16; ++i)
        m.setCell(std::uint16_t(129 + i), {0xFF, 0xFF, 0, 0}); // no cut-off
    if (mini) {
        // The smart-zeroing buffer: newest entry at index 4, thirty averages.
        m.setCell(129, {4, 0, 0, 0});
        for (int k = 0; k < 30; ++k)
            m.setCellValue(std::uint16_t(130 + k), std::uint32_t(15 * (8388608 + 1000 + 10 * k)));
    }
    m.setCellValue(12, 3725, 6);                // cycle duration 01:02:05
    m.setCellValue(0, 15 * (8388608 + 990), 8); // smart-zeroing minimum 990
}

FrameScript leaveUnanswered(int command, int cell, FrameScript next) {
    return [command, cell, next](const QByteArray& frame) -> std::optional<QByteArray> {
        const auto at = [&frame](int i) { return frameByte(frame, i); };
        if (frame.size() == 8 && at(0) == command && at(2) + 256 * at(3) == cell &&
            (command != 17 || at(4) == 0))
            return QByteArray();
        return next ? next(frame) : std::nullopt;
    };
}

} // namespace sim
