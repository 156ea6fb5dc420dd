/*
 * Reads, writes and locks the module through one helper that sends a frame. Each function then
 * judges the outcome from the shared link state, so no other command may run in between. The
 * calibration functions build on the four-byte read and the word write. Writing points does not
 * apply them; that takes a separate call afterwards.
 */
#include "io/AoModuleCommands.h"

#include "link/CommandLayer.h"
#include "link/LinkState.h"

namespace aomodule {

namespace {

// Every frame: five bytes each way, 3 tries, warnings suppressed, through the tunnel when the
// module sits behind the display/recorder module.
void send(std::uint8_t command, std::uint8_t byte1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4) {
    constexpr int five = modRozkazy::AoModuleFrameLength;
    // byte1 goes in the place where LockOutput passes DeviceAddress, so it stands before the
    // command here although the frame begins with the command.
    modRozkazy::SendCommand(byte1, command, b2, b3, b4, 0, 0, 0, true, 3, five, five, linkState().DkmTunnel);
}

std::uint8_t low(int value) {
    return std::uint8_t(value % 256);
}
std::uint8_t high(int value) {
    // Address 300 splits into high 1 and low 44.
    return std::uint8_t((value % 65536) / 256);
}

} // namespace

std::optional<std::array<std::uint8_t, 4>> ReadModuleBytes(int address) {
    LinkState& s = linkState();
    // CellBytes is shared, so it is filled with 255 first; otherwise a failed read would leave an
    // earlier read's bytes there.
    for (int i = 1; i <= 4; ++i)
        s.CellBytes[std::size_t(i)] = 255;
    send(AoCmdReadBytes, 1, low(address), high(address), 0);
    if (s.NoAnswer || s.Answer[0] != AoCmdReadBytes)
        return std::nullopt;
    for (int i = 1; i <= 4; ++i)
        s.CellBytes[std::size_t(i)] = s.Answer[std::size_t(i)];
    return std::array<std::uint8_t, 4>{s.Answer[1], s.Answer[2], s.Answer[3], s.Answer[4]};
}

bool WriteModuleWord(int address, std::uint16_t value) {
    const LinkState& s = linkState();
    send(AoCmdWriteByte, 1, low(address), high(address), std::uint8_t(value & 0xFF));
    if (s.NoAnswer)
        return false;
    // The word takes two frames. If this one fails, the low byte may already be new while the high
    // byte is still old.
    send(AoCmdWriteByte, 1, low(address + 1), high(address + 1), std::uint8_t(value >> 8));
    return !s.NoAnswer;
}

void ApplyModuleSettings() {
    send(AoCmdApply, 0, 0, 0, 0);
}

ModulePoints ReadModuleCalibration() {
    ModulePoints points;
    // U1..U4 at 8j, then I1..I4 at 8j + 4: low point in bytes 0-1, high in 2-3.
    for (int current = 0; current < 2; ++current)
        for (int j = 0; j < 4; ++j) {
            const int k = 2 * j + current;
            // One read covers both points: k = 5 starts at address 20, and its high point lies at
            // 22.
            const auto bytes = ReadModuleBytes(PointAddress(k, false));
            if (!bytes)
                continue;
            points.low[std::size_t(k)] = std::uint16_t((*bytes)[0] + 256 * (*bytes)[1]);
            points.high[std::size_t(k)] = std::uint16_t((*bytes)[2] + 256 * (*bytes)[3]);
        }
    return points;
}

bool WriteModuleCalibration(const std::array<std::uint16_t, 8>& lowPoints,
                            const std::array<std::uint16_t, 8>& highPoints) {
    for (int current = 0; current < 2; ++current)
        for (int j = 0; j < 4; ++j) {
            const int k = 2 * j + current;
            // The high point is not sent after a failed low point. Outputs written before the
            // failure keep their new points.
            if (!WriteModuleWord(PointAddress(k, false), lowPoints[std::size_t(k)]) ||
                !WriteModuleWord(PointAddress(k, true), highPoints[std::size_t(k)]))
                return false;
        }
    return true;
}

LockAnswer LockModuleOutput(int k, bool digits, std::uint16_t value, std::uint8_t lockTime) {
    const LinkState& s = linkState();
    if (digits)
        send(AoCmdLockDigits, std::uint8_t(k), low(value), high(value), lockTime);
    else
        send(AoCmdLockValue, std::uint8_t(k), low(value), high(value), 0);
    // This test comes first, since without an answer the content of Answer says nothing about this
    // lock.
    if (s.NoAnswer)
        return LockAnswer::NoAnswer;
    return s.Answer[0] == 1 || s.Answer[0] == 2 ? LockAnswer::Locked : LockAnswer::WrongAnswer;
}

} // namespace aomodule
