/*
 * Stores and reads the module's cells by memory type and number, and cuts the 256-byte settings
 * and logger pages out of that memory and the logger bytes.
 */
#include "SimModule.h"

namespace sim {

// Looks up with find, so reading an unset cell never creates it.
Cell SimModule::cell(std::uint16_t number, std::uint8_t memoryType) const {
    const auto type = memory.find(memoryType);
    if (type == memory.end())
        return {0, 0, 0, 0};
    const auto found = type->second.find(number);
    return found == type->second.end() ? Cell{0, 0, 0, 0} : found->second;
}

void SimModule::setCell(std::uint16_t number, Cell value, std::uint8_t memoryType) {
    memory[memoryType][number] = value;
}

// Least significant byte first: 45366 is stored as 54, 177, 0, 0.
void SimModule::setCellValue(std::uint16_t number, std::uint32_t value, std::uint8_t memoryType) {
    setCell(
        number,
        {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)},
        memoryType);
}

QByteArray SimModule::page(std::uint16_t number) const {
    QByteArray bytes;
    bytes.reserve(256);
    for (int i = 0; i < 64; ++i) {
        const Cell c = cell(std::uint16_t(number * 64 + i));
        bytes.append(reinterpret_cast<const char*>(c.data()), 4);
    }
    return bytes;
}

QByteArray SimModule::loggerPage(std::uint16_t blockAddress) const {
    const qsizetype from = qsizetype(blockAddress) * 128;
    // Both blocks must fit: with 65,536 bytes, address 510 is the last one answered.
    if (from + 256 > logger.size())
        return {};
    return logger.mid(from, 256);
}

} // namespace sim
