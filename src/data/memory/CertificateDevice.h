#pragma once

#include "data/memory/CertificateData.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The certificate data in the main unit's memory: the streams read cell by cell and the entries
// written byte by byte (command 16), all at Slot 0 of the current device.
namespace certificate {

using Stream = std::array<std::uint8_t, 4 * StreamCells>;
// The eleven cells from base; an unanswered cell reads as four bytes 255.
Stream ReadStream(int base);

// What one entry gets: the sensor type, the installation day and the serial.
struct EntryValues {
    std::uint8_t type = NoSensorType;
    int day = 0;
    std::uint32_t serial = NoSerial;
};
// The byte an entry writes at each of its positions, in the order of WritePositions.
std::array<std::uint8_t, 7> EntryBytes(const EntryValues& values);

// Writes the entries in order, each byte to its cell and byte index, without a store. Stops at
// the first write the main unit does not answer: the entry and its position, else nullopt.
struct UnansweredWrite {
    int entry = 0;
    BytePosition position;
};
std::optional<UnansweredWrite> WriteEntries(const std::vector<EntryLayout>& entries,
                                            const std::vector<EntryValues>& values);

// Positions the entries would write that also belong to an entry of another module kind present
// in the analyser (types by slot): the main unit's Tox2 serial and the multi-sensor's O2 type
// share cell 776 byte 3.
std::vector<BytePosition> SharedPositions(int kind, int slot, const std::array<std::uint8_t, 4>& types);

} // namespace certificate
