#include "SimMemories.h"

namespace sim {

namespace {

bool isCellCommand(std::uint8_t command) {
    return command == 16 || command == 17 || command == 18 || command == 19;
}

void eraseSettingsMemory(SimModule& module) {
    for (int c = 0; c < 1024; ++c)
        module.setCell(std::uint16_t(c), {255, 255, 255, 255});
}

// A slot module of that type and version with its calibration day in cell 1 and serial in cell 3.
void loadErasedModule(SimModule& module, std::uint8_t type, std::array<std::uint8_t, 2> version,
                      std::uint32_t day, std::uint32_t serial) {
    eraseSettingsMemory(module);
    module.type = type;
    module.version[0] = version[0];
    module.version[1] = version[1];
    module.setCellValue(1, day);
    module.setCellValue(3, serial);
}

void setChannelType(SimModule& module, int channel, Cell descriptor) {
    module.setCell(std::uint16_t(256 + 16 * channel), descriptor);
    // Range 0 .. 1000 in the channel's decimals, averaging 10 s.
    module.setCell(std::uint16_t(257 + 16 * channel), {0x00, 0x80, 0xE8, 0x83});
    module.setCell(std::uint16_t(268 + 16 * channel), {10, 5, 0, 0});
}

// One sensor entry of a stream: type, date (two bytes), serial (four bytes).
void setEntry(SimModule& m, int base, int typeAt, int dateAt, int serialAt, std::uint8_t type,
              std::uint16_t date, std::uint32_t serial) {
    setStreamByte(m, base, typeAt, type);
    setStreamByte(m, base, dateAt, std::uint8_t(date));
    setStreamByte(m, base, dateAt + 1, std::uint8_t(date >> 8));
    for (int k = 0; k < 4; ++k)
        setStreamByte(m, base, serialAt + k, std::uint8_t(serial >> (8 * k)));
}

} // namespace

std::optional<QByteArray> answerCellFault(SimModule& module, bool mainUnit, const QByteArray& frame) {
    const std::uint8_t command = frameByte(frame, 0);
    if (frame.size() != 8 || !isCellCommand(command) || (command == 17 && frameByte(frame, 4) != 0))
        return std::nullopt;
    const std::uint16_t cell = std::uint16_t(frameByte(frame, 2) | (frameByte(frame, 3) << 8));
    if (module.silentCells.count(cell) > 0)
        return QByteArray();
    if (command == 17 || module.readOnly.count(cell) == 0)
        return std::nullopt;
    if (mainUnit)
        return frame;
    QByteArray refusal(8, '\0');
    refusal[0] = char(command);
    refusal[1] = char(frameByte(frame, 2));
    refusal[2] = char(frameByte(frame, 3));
    refusal[3] = char(162);
    return refusal;
}

void setStreamByte(SimModule& module, int baseCell, int s, std::uint8_t value) {
    const auto cell = std::uint16_t(baseCell + s / 4);
    Cell c = module.cell(cell);
    c[std::size_t(s % 4)] = value;
    module.setCell(cell, c);
}

void loadErasedElchModule(SimModule& module, std::uint32_t serial) {
    loadErasedModule(module, 33, {1, 4}, 44900, serial);
    for (int ch = 0; ch < 6; ++ch)
        setChannelType(module, ch, {std::uint8_t(9 + ch), 0, 0, 0});
}

void loadErasedMultiSensorModule(SimModule& module, std::uint32_t serial) {
    loadErasedModule(module, 112, {3, 2}, 44950, serial);
    setChannelType(module, 5, {1, 0, 1, 1});  // O2, %, one decimal
    setChannelType(module, 6, {9, 0, 0, 0});  // CO, ppm
    setChannelType(module, 7, {11, 0, 0, 0}); // NO, ppm
    module.channels[5] = {1800000, 15200, 209, 0};
    module.channels[6] = {1500, 700, 12, 0};
    module.channels[7] = {900, 450, 3, 0};
}

void loadCertificateCells(SimModule& m) {
    for (int c = 769; c <= 811; ++c)
        m.setCell(std::uint16_t(c), {255, 255, 255, 255});
    // Main unit: O2-A2, CO-AF and NO-AE fitted on 1 March 2023 (day 45000).
    setEntry(m, 769, 0, 5, 7, 0, 45000, 21000001);
    setEntry(m, 769, 11, 16, 18, 1, 45000, 21000002);
    // Tox2's serial 12345 leaves 0 in its third byte: the multi-sensor's O2 type O2-A2.
    setEntry(m, 769, 22, 27, 29, 3, 45000, 12345);
    // The multi-sensor module: its O2 type is that shared byte; CO-AE and NO2-AE.
    setStreamByte(m, 775, 7, 0);
    setEntry(m, 775, 17, 22, 24, 2, 45100, 23000790);
    setEntry(m, 775, 28, 33, 35, 4, 45100, 23000791);
    // The IR module in slot 1: no sensor type, its own serial, fitted on day 45366.
    setEntry(m, 802, 9, 12, 3, 255, 45366, 19000123);
}

} // namespace sim
