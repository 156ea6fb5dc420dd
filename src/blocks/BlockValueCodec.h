#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The answer to command 11, the live value of a measurement block: bytes 2..3 the value +
// 32768, low byte first, in the block's decimals; byte 4 an error code, 0 for a valid value.
namespace blockvalue {

// "E-" and the error code as at least two digits, or the value formatted by the block's
// decimal code, always with a point.
QString Text(const std::array<std::uint8_t, 8>& answer, int decimalCode);

} // namespace blockvalue
