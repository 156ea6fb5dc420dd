/*
 * Moves certificate entries between their values and the main unit's memory cells. Reading joins
 * whole cells into one flat byte array; writing turns an entry into seven bytes and sends them one
 * at a time to the positions WritePositions gives. A separate check works from the module types
 * alone and finds positions that modules in other slots use too.
 */
#include "data/memory/CertificateDevice.h"

#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"

#include <algorithm>

namespace certificate {

Stream ReadStream(int base) {
    Stream stream;
    // Cell c fills bytes 4c to 4c + 3, which keeps stream byte s at the place PositionOf computes
    // for it.
    for (int c = 0; c < StreamCells; ++c) {
        const auto bytes = modulecells::read(base + c).value_or(modulecells::CellData{255, 255, 255, 255});
        std::copy(bytes.begin(), bytes.end(), stream.begin() + 4 * c);
    }
    return stream;
}

std::array<std::uint8_t, 7> EntryBytes(const EntryValues& values) {
    // GetValueByte stores the rounded value back, so it needs local doubles. Day 44927 gives 127,
    // then 175.
    double day = values.day;
    double serial = values.serial;
    return {values.type,
            GetValueByte(day, 1),
            GetValueByte(day, 2),
            GetValueByte(serial, 1),
            GetValueByte(serial, 2),
            GetValueByte(serial, 3),
            GetValueByte(serial, 4)};
}

std::optional<UnansweredWrite> WriteEntries(const std::vector<EntryLayout>& entries,
                                            const std::vector<EntryValues>& values) {
    // Surplus items of the longer list are ignored. Bytes sent before an unanswered write stay
    // written.
    for (std::size_t i = 0; i < entries.size() && i < values.size(); ++i) {
        const auto positions = WritePositions(entries[i]);
        const auto bytes = EntryBytes(values[i]);
        for (std::size_t k = 0; k < positions.size(); ++k)
            if (!modulecells::writeByte(positions[k].cell, std::uint8_t(positions[k].index), bytes[k]))
                return UnansweredWrite{int(i), positions[k]};
    }
    return std::nullopt;
}

std::vector<BytePosition> SharedPositions(int kind, int slot, const std::array<std::uint8_t, 4>& types) {
    std::vector<BytePosition> others;
    for (int s = 0; s < 4; ++s) {
        const int otherKind = GetCertificateKind(types[std::size_t(s)]);
        // Without this skip, each position of the module would match itself and count as shared.
        if (s == slot)
            continue;
        for (const EntryLayout& entry : EntriesOf(otherKind, s))
            for (const BytePosition& p : WritePositions(entry))
                others.push_back(p);
    }
    std::vector<BytePosition> shared;
    for (const EntryLayout& entry : EntriesOf(kind, slot))
        for (const BytePosition& p : WritePositions(entry))
            if (std::find(others.begin(), others.end(), p) != others.end())
                shared.push_back(p);
    return shared;
}

} // namespace certificate
