#pragma once

#include <QByteArray>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace sim {

// Byte i of a frame the bus received; 0 past its end, so short frames never read out of bounds.
inline std::uint8_t frameByte(const QByteArray& frame, int i) {
    return i < frame.size() ? std::uint8_t(frame.at(i)) : 0;
}

// Appends the n low bytes of a value, least significant first, as values travel in answers.
inline void appendLittleEndian(QByteArray& out, std::int64_t value, int n) {
    for (int i = 0; i < n; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Two decimal digits packed in one byte, tens in the high half.
inline std::uint8_t bcd(int value) {
    return std::uint8_t((value / 10) * 16 + value % 10);
}

using Cell = std::array<std::uint8_t, 4>;

// The value of an Offset24 cell: bytes 0-2, least significant first, less 8388608.
inline std::int32_t offset24(const Cell& c) {
    return c[0] + 256 * c[1] + 65536 * c[2] - 8388608;
}

// An Offset24 cell of a value rounded to a whole number, byte 3 as given.
inline Cell roundedOffset24Cell(double value, std::uint8_t byte3 = 0) {
    const auto v = std::uint32_t(std::llround(value) + 8388608);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), byte3};
}

// Live values of one channel: signal in microvolts, converter digits, result in the
// channel's decimals and the auxiliary value that follows it.
struct SimChannel {
    std::int32_t signalMicrovolts = 0;
    std::int32_t digits = 0;
    std::int32_t result = 0;
    std::int32_t auxiliary = 0;
};

// Live value of a measurement block (command 11): the value in the block's decimals and the
// error code the main unit reports with it (0: a valid value).
struct SimBlockValue {
    std::int32_t value = 0;
    std::uint8_t error = 0;
};

// One module of an analyser: the main unit (slot 0) or a slot module.
struct SimModule {
    std::uint8_t type = 255; // 255: no module in this slot
    // Identity bytes 2..4: version parts (main unit: three; slot: major, minor, then sub-type).
    std::uint8_t version[3] = {0, 0, 0};
    std::uint8_t subType = 0;
    // Main unit status bytes 4..7 of the page-0 identity answer and status page 1.
    std::uint8_t status[4] = {0, 0, 0xFF, 0};
    std::uint8_t statusPage1[4] = {0, 0, 0, 0};
    // Memory by memory type, then cell number; cells not set read as 0.
    std::map<std::uint8_t, std::map<std::uint16_t, Cell>> memory;
    std::map<std::uint8_t, SimChannel> channels;
    // Main unit: the measurement blocks' live values; blocks not set read as 0.
    std::map<std::uint8_t, SimBlockValue> blockValues;
    // Cells that refuse writes (slot modules answer 162; SimMemories.h).
    std::map<std::uint16_t, bool> readOnly;
    // Cells of the settings memory whose reads and writes go unanswered (SimMemories.h).
    std::set<std::uint16_t> silentCells;
    int storeCount = 0;
    // The clock (memory type 3, cells 0 and 4) reads as the PC's, as a set analyser would.
    bool clockFollowsPc = false;
    std::uint8_t lastControlCode = 255;
    // Commands a kind of module answers in its own way (the channel commands of a CPU and what
    // they do to its channel blocks); nullopt leaves the frame to the common answers, an empty
    // answer is silence.
    std::function<std::optional<QByteArray>(SimModule& module, bool mainUnit, const QByteArray& frame)>
        ownCommands;
    // Faults of this module alone: every write is acknowledged but its memory keeps the old
    // values; it falls silent once it has heard this many frames (-1: never).
    bool keepOldValues = false;
    int silentAfterFrames = -1;
    int framesHeard = 0;
    // Main unit of a "Fluvan" CPU: the data logger, N x 65,536 bytes (SimLogger.h); empty: none.
    QByteArray logger;

    bool present() const { return type != 255; }
    Cell cell(std::uint16_t number, std::uint8_t memoryType = 0) const;
    void setCell(std::uint16_t number, Cell value, std::uint8_t memoryType = 0);
    void setCellValue(std::uint16_t number, std::uint32_t value, std::uint8_t memoryType = 0);
    // 256 bytes: cells 64 x page .. 64 x page + 63 of the settings memory.
    QByteArray page(std::uint16_t number) const;
    // 256 bytes of the logger: blocks a and a + 1 from byte 128 a; empty (no answer) past its end.
    QByteArray loggerPage(std::uint16_t blockAddress) const;
};

} // namespace sim
