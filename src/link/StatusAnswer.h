#pragma once

#include <array>
#include <cstdint>
#include <optional>

// Bytes 4..7 of the main unit's answer to the page-0 identify command: its output lines,
// cycle phase, relays and inputs as they stand.
struct StatusAnswer {
    std::array<std::uint8_t, 4> bytes{255, 255, 255, 255}; // answer bytes 4..7

    static StatusAnswer FromAnswer(const std::array<std::uint8_t, 8>& answer);

    std::uint8_t byte(int answerIndex) const { return bytes.at(std::size_t(answerIndex - 4)); }
    // Set on even cycles (meaningful from CPU firmware 14 on).
    bool cycleParityEven() const { return byte(4) & 1; }
    bool outputLine(int n) const { return (byte(4) >> n) & 1; }
    int cyclePhase() const { return byte(5) & 0x0F; }
    // The switching outputs are on while their bit is clear.
    bool pv3On() const { return !(byte(6) & 0x01); }
    bool relay1On() const { return !(byte(6) & 0x02); }
    bool relay2On() const { return !(byte(6) & 0x04); }
    bool pumpAlarm() const { return byte(6) & 0x40; }
    bool valveState() const { return byte(6) & 0x80; }
    // Input/output line n + 1.
    bool ioLine(int n) const { return (byte(7) >> n) & 1; }
};

namespace modMain {

// Asks the main unit at DeviceAddress for its status (warnings suppressed, 3 tries);
// nothing when it did not answer.
std::optional<StatusAnswer> ReadStatusAnswer();

} // namespace modMain
