/*
 * Gives a module live values that move and the calibration commands that store them. The module's
 * channels must be filled before installChannelCommands runs, because it copies them as the
 * centres of the movement and then puts one handler into ownCommands. Command 1 moves a channel's
 * live value; zeroing and calibration later write whatever signal the channel holds at that moment
 * into cells. The cell helpers turn signed numbers into the biased, low-byte-first form of those
 * cells.
 */
#include "SimChannelCommands.h"

#include <array>
#include <memory>
#include <vector>

namespace sim {

int wobble(int reading) {
    static constexpr std::array<int, 8> steps{0, 1, 2, 1, 0, -1, -2, -1};
    return steps[std::size_t(reading) % steps.size()];
}

namespace {

struct LiveMotion {
    std::vector<SimChannel> centre;
    std::vector<int> readings;
};

void setZeroSignal(SimModule& m, int channel, ZeroSignalPlace place, int microvolts) {
    if (place == ZeroSignalPlace::ChannelBlock)
        m.setCell(blockCell(channel, 9), offset24Cell(microvolts));
    else
        m.setCell(std::uint16_t(1400 + 4 * channel), offset24Cell(microvolts), 1);
}

std::optional<QByteArray> channelCommand(SimModule& m, const QByteArray& frame, int channelCount,
                                         ZeroSignalPlace place) {
    const std::uint8_t command = frameByte(frame, 0);
    const int channel = frameByte(frame, 2);
    const bool known = channel < channelCount;
    const int signal = known ? m.channels[std::uint8_t(channel)].signalMicrovolts : 0;
    switch (command) {
    case 5:
    case 20:
        if (known)
            setZeroSignal(m, channel, place, command == 5 ? signal : 0);
        return frame;
    case 6:
    case 7:
    case 8:
        if (known) {
            const int field = command - 4; // +2, +3, +4
            // Read back first so that bytes 2 and 3 survive; the frame already carries the
            // reference in its Offset16 bytes.
            Cell reference = m.cell(blockCell(channel, field));
            reference[0] = frameByte(frame, 3);
            reference[1] = frameByte(frame, 4);
            m.setCell(blockCell(channel, field), reference);
            m.setCell(blockCell(channel, field + 3), offset24Cell(signal)); // +5, +6, +7
        }
        return frame;
    default:
        return std::nullopt;
    }
}

} // namespace

std::uint16_t blockCell(int channel, int field) {
    return std::uint16_t(256 + 16 * channel + field);
}

Cell offset16Cell(int value, int second) {
    const int word = value + 32768, word2 = second + 32768;
    return {std::uint8_t(word & 0xFF), std::uint8_t(word >> 8), std::uint8_t(word2 & 0xFF),
            std::uint8_t(word2 >> 8)};
}

Cell offset24Cell(int value, std::uint8_t byte3) {
    // The bias makes negative values storable: -150 becomes 8388458 (0x7FFF6A), bytes 6A FF 7F.
    const int raw = value + 8388608;
    return {std::uint8_t(raw & 0xFF), std::uint8_t((raw >> 8) & 0xFF), std::uint8_t((raw >> 16) & 0xFF),
            byte3};
}

void installChannelCommands(SimModule& module, int channelCount, ZeroSignalPlace zeroSignals) {
    // Shared, so that copies of the handler go on counting the same readings.
    auto motion = std::make_shared<LiveMotion>();
    for (int ch = 0; ch < channelCount; ++ch)
        motion->centre.push_back(module.channels[std::uint8_t(ch)]);
    motion->readings.assign(std::size_t(channelCount), 0);
    module.ownCommands = [motion, channelCount, zeroSignals](
                             SimModule& m, bool, const QByteArray& frame) -> std::optional<QByteArray> {
        const std::uint8_t command = frameByte(frame, 0);
        const std::size_t channel = frameByte(frame, 2);
        if (command == 1 && channel < std::size_t(channelCount)) {
            const int w = wobble(motion->readings[channel]++);
            const SimChannel& c = motion->centre[channel];
            // Computed from the centre, not the last value, so steps never add up: centre
            // 1500/700/12 at step 2 gives 1800/702/14. A result of -32768 stays put, since a step
            // would turn its two zero bytes into another value.
            m.channels[std::uint8_t(channel)] = {c.signalMicrovolts + 150 * w, c.digits + w,
                                                 c.result == -32768 ? c.result : c.result + w, c.auxiliary};
            // No answer from here: only the values were refreshed for whoever answers the frame.
            return std::nullopt;
        }
        return channelCommand(m, frame, channelCount, zeroSignals);
    };
}

} // namespace sim
