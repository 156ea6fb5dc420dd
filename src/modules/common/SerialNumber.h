#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The serial number of the module at DeviceAddress, in its cell 3 (b0 least significant).
namespace serialnumber {

constexpr std::uint32_t Largest = 99999999;

// The number a serial box holds, rounded half to even; nullopt when the text is no number or
// the rounded number lies outside 0..99999999.
std::optional<std::uint32_t> Parse(const QString& text);
// Eight digits with leading zeros.
QString Text(std::uint32_t number);
// Writes cell 3 whole, without a store command, and reads it back as eight digits ("---" when
// the module did not answer).
QString Write(std::uint32_t number);

} // namespace serialnumber
