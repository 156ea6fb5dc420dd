/*
 * Exchanges single cells with the module and builds longer sequences from those steps. A basic
 * step sends one command and then takes its success from the shared link state; the combined ones
 * chain such steps and stop at the first that fails. Nothing is rolled back, so a failed sequence
 * can leave earlier writes in place.
 */
#include "modules/base/ModuleCells.h"

#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/LinkState.h"

namespace modulecells {

namespace {

bool answered() {
    return !linkState().NoAnswer;
}

std::uint8_t low(std::uint16_t word) {
    return std::uint8_t(word & 0xFF);
}

std::uint8_t high(std::uint16_t word) {
    return std::uint8_t(word >> 8);
}

} // namespace

std::optional<CellData> read(int cell) {
    modRozkazy::ReadCell(cell);
    if (!answered())
        return std::nullopt;
    const auto& b = linkState().CellBytes;
    // The data starts at index 1 of the link's buffer; callers see it as bytes 0..3.
    return CellData{b[1], b[2], b[3], b[4]};
}

bool writeByte(int cell, std::uint8_t byteIndex, std::uint8_t value) {
    modRozkazy::WriteCellByte(cell, byteIndex, value);
    return answered();
}

bool writeWord(int cell, std::uint8_t byteIndex, std::uint16_t value) {
    // The low byte goes first: 0x1234 is sent as 0x34, then 0x12.
    modRozkazy::WriteCellWord(cell, byteIndex, low(value), high(value));
    return answered();
}

bool writeCell(int cell, const CellData& bytes) {
    modRozkazy::WriteCell(cell, bytes[0], bytes[1], bytes[2], bytes[3]);
    const LinkState& s = linkState();
    if (!answered())
        return false;
    // A slot module answers with the bytes it took (162 in byte 3 when it refuses the cell).
    return s.Slot == 0 || (s.Answer[3] == bytes[0] && s.Answer[4] == bytes[1] && s.Answer[5] == bytes[2] &&
                           s.Answer[6] == bytes[3]);
}

bool store() {
    modRozkazy::SendControlCode(0);
    return answered();
}

std::optional<CellData> writeByteReadBack(int cell, std::uint8_t byteIndex, std::uint8_t value,
                                          bool storeFirst) {
    // An unanswered write skips the store command, and either failure skips the read.
    if (!writeByte(cell, byteIndex, value) || (storeFirst && !store()))
        return std::nullopt;
    return read(cell);
}

std::optional<CellData> writeWordReadBack(int cell, std::uint8_t byteIndex, std::uint16_t value) {
    return writeWord(cell, byteIndex, value) ? read(cell) : std::nullopt;
}

std::optional<CellData> writeCellReadBack(int cell, const CellData& bytes) {
    return writeCell(cell, bytes) ? read(cell) : std::nullopt;
}

bool writeByteChecked(int cell, std::uint8_t byteIndex, std::uint8_t value, bool storeFirst) {
    const auto readBack = writeByteReadBack(cell, byteIndex, value, storeFirst);
    return readBack && (*readBack)[byteIndex] == value;
}

bool writeWordChecked(int cell, std::uint8_t byteIndex, std::uint16_t value) {
    const auto readBack = writeWordReadBack(cell, byteIndex, value);
    // A word takes two of the four bytes, so it can start at index 2 at the latest. The test
    // stands before the indexing to keep byteIndex + 1 inside the cell.
    return readBack && byteIndex <= 2 && (*readBack)[byteIndex] == low(value) &&
           (*readBack)[byteIndex + 1u] == high(value);
}

std::optional<AnswerBytes> identify() {
    const LinkState& s = linkState();
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 3);
    if (!answered())
        return std::nullopt;
    // Returns a copy, which later commands cannot overwrite.
    return s.Answer;
}

int copyArea(const CopyArea& area, bool restore, const std::function<void(int)>& progress) {
    // With first 100, count 40 and offset 1000, a save copies 100..139 to 1100..1139 and a restore
    // goes the other way.
    const int copy = area.first + area.offset;
    return restore ? copyCells(copy, area.first, area.count, progress)
                   : copyCells(area.first, copy, area.count, progress);
}

int copyCells(int from, int to, int count, const std::function<void(int)>& progress) {
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i);
        const auto bytes = read(from + i);
        if (!bytes || !writeCell(to + i, *bytes))
            return i;
    }
    return count;
}

} // namespace modulecells
