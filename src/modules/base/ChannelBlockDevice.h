#pragma once

#include "blocks/ChannelBlockCodec.h"

#include <array>
#include <cstdint>
#include <optional>

// The channel block of the module at DeviceAddress: the reads, writes and channel commands
// every module window shares. Reads give nullopt when the module did not answer.
namespace channelblock::device {

std::optional<ChannelDescriptor> readDescriptor(int channel);
std::optional<ChannelRange> readRange(int channel);
// Fields +2..+4 (references, Offset16).
std::optional<int> readReference(int channel, Field field = Reference);
// Fields +5..+7 and +9 (signals in uV, Offset24).
std::optional<int> readSignalField(int channel, Field field);
std::optional<AveragingSetting> readAveraging(int channel);
// The zero signal in uV: field +9 of a main-unit channel, cell 1400 + 4 x channel (memory
// type 1) of a slot module's channel.
std::optional<int> readZeroSignal(int channel);
// Those of channels 0..N-1.
template <std::size_t N> std::array<std::optional<int>, N> readZeroSignals() {
    std::array<std::optional<int>, N> zeros;
    for (std::size_t ch = 0; ch < N; ++ch)
        zeros[ch] = readZeroSignal(int(ch));
    return zeros;
}

// Writes the channel type (255 switches the channel off), stores, and reads the type back.
// True only when the read-back answered with the code written; an unanswered write or store
// ends the sequence there.
bool writeChannelType(int channel, std::uint8_t code);

// Byte 0 (averaging time) or byte 1 (rounder) of field +12, then the cell read back, without a
// store command. The byte read back, or nullopt when the write or the read went unanswered.
enum class AveragingByte : std::uint8_t { Time = 0, Rounder = 1 };
std::optional<std::uint8_t> writeAveraging(int channel, AveragingByte which, std::uint8_t value);

// Zeroing (command 5, 32768 = 0 as Offset16, unless a window sends another value) and its
// removal (command 20). True when the module answered.
bool zero(int channel, double value = 32768);
bool removeZeroing(int channel);

// One-point calibration (command 6) with the entered reference scaled by the decimal code or
// by a fixed factor; two-point calibration (commands 7 and 8) with ten times the entered
// reference. False, and nothing sent, when the value does not fit the command; false when the
// module did not answer.
bool calibrateOnePoint(int channel, double reference, int decimalCode);
bool calibrateOnePointScaled(int channel, double reference, double factor);
enum class CalibrationPoint { First, Second };
bool calibrateTwoPoint(int channel, CalibrationPoint point, double reference);

// What a write sequence came to.
enum class Outcome {
    Done,
    Refused,    // a value does not fit its cell or command: nothing was sent
    Unanswered, // a step went unanswered: nothing after it was sent
};
// Command 6 with the reference times `factor`, or command 7 or 8 with ten times it.
Outcome calibrate(int channel, CalibrationCommand command, double reference, double factor);
// The same, then the store command once the calibration was answered.
Outcome calibrateAndStore(int channel, CalibrationCommand command, double reference, double factor);

// Live signal (command 1) and live result (command 2), apart for windows that look for a stop
// between them or read the result first, and together; each stops at the first unanswered one.
std::optional<LiveSignal> readLiveSignal(int channel);
std::optional<LiveResult> readLiveResult(int channel);
struct LiveReading {
    LiveSignal signal;
    LiveResult result;
};
std::optional<LiveReading> readLive(int channel);

} // namespace channelblock::device
