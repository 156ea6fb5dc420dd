#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The rules of the raw frame window, apart from the window.
namespace RawFrame {

enum class ByteCheck { Ok, NotANumber, OutOfRange };

// A frame byte as typed: a number that is an integer from 0 to 255.
ByteCheck CheckByteText(const QString& text, std::uint8_t* value = nullptr);

// Bytes 2..5 of a 32-bit value typed in decimal, least significant first; all 0 when the text
// is no whole number. A number beyond 32 bits gives byte texts that the send refuses.
std::array<QString, 4> SplitDword(const QString& text);

// The result fields of one answer.
struct Readings {
    std::array<QString, 8> hex;
    std::array<QString, 8> dec;
    QString dword;
    QString int24;
    QString int16;
};
// The readings of Answer; every field "-" when there was no answer.
Readings ReadingsOf(const std::optional<std::array<std::uint8_t, 8>>& answer);

} // namespace RawFrame
