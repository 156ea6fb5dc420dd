#pragma once

#include <QByteArray>

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace sim {

// What the display/recorder module adds to its identity and clock:
// - operation 9 answers [13, 9, 0, major, minor, patch, flags, 0]: flags bit 0 recording on,
//   bit 1 storage read-only;
// - operation 17 of area 0, 128 rows, answers the screen: 2048 bytes, rows of 16 from the top,
//   bit 7 of a byte its leftmost pixel, a set bit dark;
// - operation 23 starts and polls a format: [13, 23, state, count low, count high, 0, 0, 0],
//   state 1 started (count: the total), 2 running (count: what is left), 4 finished; scripted
//   answers go first, then a run of 500 that goes down 125 a poll, or stalls at formatStallAt;
// - operations 24 (recording, 204 on / 51 off) and 25 (storage, 85 read-only / 170 read-write)
//   answer [13, op, value, 0...] when they take the value, [13, op, 0, ...] when not;
// - operation 32 with the programming word (dkmop::ProgramWord) answers [13, 32, 0...] and
//   enters programming mode; another word answers [13, 0, 0, ...].
struct SimDkmModule {
    std::uint8_t firmwarePatch = 0;
    bool recording = false;
    bool readOnly = false;
    QByteArray screen = QByteArray(2048, '\0');
    std::deque<std::pair<std::uint8_t, std::uint16_t>> formatAnswers;
    int formatStallAt = -1;
    int formatRemaining = -1; // -1: no format running
    bool programming = false;
};

// The answer to a command-13 frame of these operations; nullopt leaves the frame to the
// module's identity and clock answers.
std::optional<QByteArray> answerDkmModule(SimDkmModule& dkm, const std::uint8_t firmware[2],
                                          const QByteArray& frame);

// A picture for a person trying the program: a border, a bar and a checked square.
void loadDemoScreen(SimDkmModule& dkm);

} // namespace sim
