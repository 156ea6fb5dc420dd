#pragma once

#include <array>
#include <cstdint>

// Operations of the display/recorder module: command 13 with the operation in byte 1.
namespace dkmop {

constexpr std::uint8_t Identify = 9;
constexpr std::uint8_t Read = 17;
constexpr std::uint8_t Format = 23;
constexpr std::uint8_t Recording = 24;
constexpr std::uint8_t StorageMode = 25;
constexpr std::uint8_t Program = 32;

// Values of the recording and storage-mode operations, echoed in answer byte 2 when taken.
constexpr std::uint8_t RecordingOn = 204;
constexpr std::uint8_t RecordingOff = 51;
constexpr std::uint8_t StorageReadOnly = 85;
constexpr std::uint8_t StorageReadWrite = 170;

// The word the module's firmware takes as the order to enter programming mode (bytes 2..5).
constexpr std::array<std::uint8_t, 4> ProgramWord{'D', 'K', 'M', 'P'};

// The screen: 128 rows of 16 bytes.
constexpr int ScreenSide = 128;
constexpr int ScreenBytes = ScreenSide * ScreenSide / 8;

} // namespace dkmop
