#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The stand-alone analogue-output module: five-byte frames [command, byte 1, three bytes], sent
// directly in AoModuleMode and through the display/recorder module with DkmTunnel. Its memory
// holds the calibration points of U(j + 1) at 8j (low) and 8j + 2 (high), of I(j + 1) at 8j + 4
// and 8j + 6, 16-bit, low byte at the lower address.
namespace aomodule {

enum Command : std::uint8_t {
    AoCmdLockDigits = 1,
    AoCmdLockValue = 2,
    AoCmdApply = 3,
    AoCmdReadBytes = 5,
    AoCmdWriteByte = 6,
};

// The memory address of output k's low or high calibration point.
constexpr int PointAddress(int k, bool high) {
    return 8 * (k / 2) + (k % 2 ? 4 : 0) + (high ? 2 : 0);
}

// Four memory bytes from the address: [5, 1, address low, address high, 0]. Nothing when no
// answer came or it was not the answer to a read (its byte 0 is not 5).
std::optional<std::array<std::uint8_t, 4>> ReadModuleBytes(int address);
// The low byte at the address, then, when that was answered, the high byte at address + 1.
bool WriteModuleWord(int address, std::uint16_t value);
// [3, 0, 0, 0, 0]: the module takes the written points.
void ApplyModuleSettings();

// Calibration points per OutputIndex k; an unanswered read leaves that output without points.
struct ModulePoints {
    std::array<std::optional<std::uint16_t>, 8> low;
    std::array<std::optional<std::uint16_t>, 8> high;
};
ModulePoints ReadModuleCalibration();
// Writes U1..U4, then I1..I4, low point before high; stops at the first unanswered write.
bool WriteModuleCalibration(const std::array<std::uint16_t, 8>& low,
                            const std::array<std::uint16_t, 8>& high);

// A lock of output k: in DAC digits for lockTime seconds, or at a level in mV/uA.
enum class LockAnswer { Locked, NoAnswer, WrongAnswer };
LockAnswer LockModuleOutput(int k, bool digits, std::uint16_t value, std::uint8_t lockTime);

} // namespace aomodule
