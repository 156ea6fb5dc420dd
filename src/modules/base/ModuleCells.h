#pragma once

#include "blocks/ChannelBlockCodec.h"

#include <cstdint>
#include <functional>
#include <optional>

// Cell reads and writes on the module at DeviceAddress that say whether the module answered:
// the steps every module device class builds its sequences from.
namespace modulecells {

using channelblock::AnswerBytes;
using channelblock::CellData;

// The four data bytes of a cell (memory type 0); nullopt when the module did not answer.
std::optional<CellData> read(int cell);
// Byte `index` of a cell read, nullopt when the read went unanswered.
inline std::optional<std::uint8_t> byteOf(const std::optional<CellData>& cell, int index) {
    return cell ? std::optional((*cell)[std::size_t(index)]) : std::nullopt;
}

// Each true when the module acknowledged the write; a slot module that refuses a whole-cell
// write (its answer does not carry the bytes written) has not.
bool writeByte(int cell, std::uint8_t byteIndex, std::uint8_t value);
bool writeWord(int cell, std::uint8_t byteIndex, std::uint16_t value);
bool writeCell(int cell, const CellData& bytes);
// The store command (control code 0): the module keeps what was written.
bool store();

// A write followed by reading the cell back (with the store command between, where asked): the
// bytes read back, nullopt when a step went unanswered.
std::optional<CellData> writeByteReadBack(int cell, std::uint8_t byteIndex, std::uint8_t value,
                                          bool storeFirst = false);
std::optional<CellData> writeWordReadBack(int cell, std::uint8_t byteIndex, std::uint16_t value);
std::optional<CellData> writeCellReadBack(int cell, const CellData& bytes);
// The same, true only when the bytes written came back.
bool writeByteChecked(int cell, std::uint8_t byteIndex, std::uint8_t value, bool storeFirst = false);
bool writeWordChecked(int cell, std::uint8_t byteIndex, std::uint16_t value);

// The identity answer (command 9, page 0; three tries, no warning); nullopt without an answer.
std::optional<AnswerBytes> identify();

// A module's factory copy: cells first..first + count - 1 kept at first + offset on.
struct CopyArea {
    int first = 0;
    int count = 0;
    int offset = 0;
};
// The copy saved (from the working cells to the copy) or restored; the number of cells copied,
// area.count when every cell went through.
int copyArea(const CopyArea& area, bool restore, const std::function<void(int)>& progress = {});

// Copies `count` cells from `from` on to `to` on, each read and written as read; `progress` hears
// the index of each cell before it is copied. Stops at the first read or write the module left
// unanswered or refused; the number of cells copied.
int copyCells(int from, int to, int count, const std::function<void(int)>& progress = {});

} // namespace modulecells
