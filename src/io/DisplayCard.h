#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The flash card of the main unit: its CSD register and partition size (cells 37..42, on the
// mini analysers 368..373), the capacity by the SD register layout and the texts the displays
// window shows for it.
namespace displays {

// CSD bytes by their number in the register: [15] holds bits 127..120, [0] bits 7..0.
using Csd = std::array<std::uint8_t, 16>;

// Capacity in bytes: the version 2.0 formula when the structure says 2.0 and the main unit
// reports a high-capacity card (cell 64 byte 1 bit 4), else the version 1.0 formula.
std::uint64_t CardCapacity(const Csd& csd, bool highCapacity);
// "16MB" .. "32GB" by the band the capacity in millions of bytes falls into, "---" beyond.
QString GetNominalCardSize(std::uint64_t bytes);
// Mebibytes, or gibibytes above 1000 MiB, with one decimal and blanks between thousands:
// "1.8GB", "1 000.0MB".
QString FormatStorageSize(std::uint64_t bytes);
// "# ### ### ##0": digits grouped by threes with blanks.
QString GroupedBytes(std::uint64_t bytes);

// Where a main unit of this type keeps the card's cells, and the firmware it needs for them.
struct CardCells {
    int csd = 37;     // four cells, most significant CSD byte first
    int unused = 41;  // read before the size and not evaluated
    int sectors = 42; // 512-byte sectors of the data partition, 32-bit, low byte first
    const char* minimumFirmware = nullptr;
};
CardCells CardCellsOf(std::uint8_t moduleType);

struct CardSize {
    enum class Outcome { FirmwareTooOld, Unanswered, Read };
    Outcome outcome = Outcome::Unanswered;
    std::uint64_t capacity = 0;
    std::uint64_t partition = 0;
};
// Reads the card's cells from the main unit at DeviceAddress; stops at the first unanswered
// read. The firmware is the CPU's as the block catalogue recorded it.
CardSize GetCardSize(std::uint8_t moduleType, const QString& cpuFirmware, bool highCapacity);

// The size label's tooltip and the partition line.
QString CardSizeTooltip(const CardSize& size);
QString PartitionText(const CardSize& size);

} // namespace displays
