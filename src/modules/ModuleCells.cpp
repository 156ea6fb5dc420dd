/*
 * Sends single cell commands and reports from linkState().NoAnswer whether the module replied; the
 * flag must be read before another command goes out.
 */
#include "modules/ModuleCells.h"

#include "link/Commands.h"
#include "link/LinkState.h"

namespace modulecells {

namespace {

bool answered() {
    return !linkState().NoAnswer;
}

} // namespace

std::optional<CellData> read(int cell) {
    modRozkazy::ReadCell(cell);
    if (!answered())
        return std::nullopt;
    const auto& b = linkState().CellBytes;
    // Data byte 0 is CellBytes[1]; index 0 is left out.
    return CellData{b[1], b[2], b[3], b[4]};
}

bool writeByte(int cell, std::uint8_t byteIndex, std::uint8_t value) {
    modRozkazy::WriteCellByte(cell, byteIndex, value);
    return answered();
}

bool writeCell(int cell, const CellData& bytes) {
    modRozkazy::WriteCell(cell, bytes[0], bytes[1], bytes[2], bytes[3]);
    return answered();
}

bool store() {
    modRozkazy::SendControlCode(0);
    return answered();
}

} // namespace modulecells
