#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <optional>

// Durations the CPU keeps as three packed BCD bytes: seconds, minutes, hours (up to 99:59:59).
namespace modSettings {

using BcdTimeBytes = std::array<std::uint8_t, 3>;

// The seconds of [seconds, minutes, hours]: each byte's two hexadecimal digits are read as
// its decimal digits, and modMain::ToSeconds corrects parts that are no number (0x5A
// minutes count 59, 0xA0 hours 99).
qint32 BcdTimeToSeconds(const BcdTimeBytes& bytes);

// [seconds, minutes, hours] of 0..359999 seconds; nullopt for any other number.
std::optional<BcdTimeBytes> SecondsToBcdTime(qint64 seconds);

constexpr qint32 MaxBcdTimeSeconds = 359999;

} // namespace modSettings
