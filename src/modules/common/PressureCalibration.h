#pragma once

#include "modules/base/ChannelBlockDevice.h"

#include <cstdint>
#include <optional>

// The two calibration points of the main unit's atmospheric-pressure channel: where they lie, how
// they are read, and the calibration of one point at the pressure present now.
namespace presscal {

// Channel 6 on the main units of types 28..30, channel 0 otherwise (the generation II CPU).
int Channel(std::uint8_t moduleType);

struct Points {
    std::optional<int> reference1; // tenths of a hPa (+3)
    std::optional<int> reference2; // (+4)
    std::optional<int> signal1;    // uV (+6)
    std::optional<int> signal2;    // (+7)
};
// Reads +3, +4, +6 and +7 of the channel.
Points ReadPoints(int channel);

enum class Point { First, Second };
// Command 7 (first point) or 8 (second) with the reference in tenths of a hPa, then the store
// command once it was answered. Refused, nothing sent, when ten times the pressure does not fit.
channelblock::device::Outcome CalibratePoint(int channel, Point point, double hectopascals);

} // namespace presscal
