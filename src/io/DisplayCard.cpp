/*
 * Works out the size of the flash card and turns byte counts into display texts. GetCardSize picks
 * the cells for the module type, checks the firmware, reads the cells in order and passes the
 * assembled register to CardCapacity. Both sizes stay 0 unless the outcome is Read, so callers
 * must look at the outcome before using the texts.
 */
#include "io/DisplayCard.h"

#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "link/Commands.h"
#include "link/LinkState.h"

#include <cmath>
#include <optional>

namespace displays {

namespace {

struct Band {
    double from;
    double to;
    const char* text;
};

// Neighbouring bands share a bound and the first match wins, so exactly 24 gives 16MB. A card of
// 1967 million bytes gives 2GB.
constexpr Band NominalBands[] = {
    {0, 24, "16MB"},     {24, 48, "32MB"},     {48, 96, "64MB"},       {96, 192, "128MB"},
    {192, 384, "256MB"}, {384, 768, "512MB"},  {768, 1500, "1GB"},     {1500, 3000, "2GB"},
    {3000, 6000, "4GB"}, {6000, 12000, "8GB"}, {12000, 24000, "16GB"}, {24000, 48000, "32GB"},
};

std::optional<std::array<std::uint8_t, 4>> readCell(int cell) {
    modRozkazy::ReadCell(cell);
    const LinkState& s = linkState();
    if (s.NoAnswer)
        return std::nullopt;
    return std::array<std::uint8_t, 4>{s.CellBytes[1], s.CellBytes[2], s.CellBytes[3], s.CellBytes[4]};
}

// One decimal, halves away from zero, blanks between thousands.
QString oneDecimal(double value) {
    // Rounding to whole tenths first lets a carry reach the integer part: 9.96 becomes 100 tenths,
    // shown as 10.0. The value must not be negative, as the result is unsigned.
    const auto tenths = std::uint64_t(std::floor(value * 10 + 0.5));
    return GroupedBytes(tenths / 10) + u'.' + QString::number(tenths % 10);
}

} // namespace

std::uint64_t CardCapacity(const Csd& csd, bool highCapacity) {
    const int structure = csd[15] >> 6;
    if (structure == 1 && highCapacity) {
        // The size field has 22 bits and counts units of 512 KiB, less one. A field of 15159 gives
        // 15160 * 524288 = 7948206080 bytes, which needs the 64-bit type.
        const std::uint64_t cSize = csd[6] + 256u * csd[7] + 65536u * (csd[8] & 63u);
        return (cSize + 1) * 512 * 1024;
    }
    const std::uint64_t cSize = (csd[7] >> 6) + 4u * csd[8] + 1024u * (csd[9] & 3u);
    const int cSizeMult = (csd[5] >> 7) + 2 * (csd[6] & 3);
    const int readBlockLength = csd[10] & 15;
    // The shift joins the block count, (cSize + 1) * 2^(cSizeMult + 2), with the block length
    // 2^readBlockLength. For 3751, 7 and 10 this is 3752 << 19 = 1967128576 bytes.
    return (cSize + 1) << (cSizeMult + 2 + readBlockLength);
}

QString GetNominalCardSize(std::uint64_t bytes) {
    const double m = double(bytes) / 1000000.0;
    for (const Band& band : NominalBands)
        if (m >= band.from && m <= band.to)
            return QString::fromLatin1(band.text);
    return QStringLiteral("---");
}

QString FormatStorageSize(std::uint64_t bytes) {
    const double x = double(bytes) / 1024.0 / 1024.0;
    // The limit is 1000 but the divisor 1024, so 1010 MiB already reads 1.0GB.
    if (x > 1000)
        return oneDecimal(x / 1024.0) + QStringLiteral("GB");
    return oneDecimal(x) + QStringLiteral("MB");
}

QString GroupedBytes(std::uint64_t bytes) {
    const QString digits = QString::number(bytes);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A blank goes in where a multiple of three digits remains; the test on i prevents a
        // leading one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u' ';
        out += digits.at(i);
    }
    return out;
}

CardCells CardCellsOf(std::uint8_t moduleType) {
    if (modulekind::isMiniAnalyserSensor(moduleType))
        return {368, 372, 373, "8.9.0"};
    return {37, 41, 42, moduleType == 240 ? "14.2.2" : nullptr};
}

CardSize GetCardSize(std::uint8_t moduleType, const QString& cpuFirmware, bool highCapacity) {
    const CardCells cells = CardCellsOf(moduleType);
    CardSize size;
    if (cells.minimumFirmware &&
        !modMain::VersionAtLeast(cpuFirmware, QString::fromLatin1(cells.minimumFirmware))) {
        size.outcome = CardSize::Outcome::FirmwareTooOld;
        return size;
    }
    Csd csd{};
    for (int k = 0; k < 4; ++k) {
        const auto c = readCell(cells.csd + k);
        if (!c)
            return size;
        // The first byte read lands in csd[15] and the last in csd[0]; cell 1, byte 2 goes to
        // csd[9].
        for (int j = 0; j < 4; ++j)
            csd[std::size_t(15 - 4 * k - j)] = (*c)[std::size_t(j)];
    }
    // The value is dropped, but a missing answer still ends the reading as Unanswered.
    if (!readCell(cells.unused))
        return size;
    const auto sectors = readCell(cells.sectors);
    if (!sectors)
        return size;
    const auto& s = *sectors;
    size.partition =
        (s[0] + (std::uint64_t(s[1]) << 8) + (std::uint64_t(s[2]) << 16) + (std::uint64_t(s[3]) << 24)) * 512;
    size.capacity = CardCapacity(csd, highCapacity);
    size.outcome = CardSize::Outcome::Read;
    return size;
}

QString CardSizeTooltip(const CardSize& size) {
    return QStringLiteral("Full size: ") + GroupedBytes(size.capacity) +
           QStringLiteral("B. Partition size: ") + GroupedBytes(size.partition);
}

QString PartitionText(const CardSize& size) {
    return QStringLiteral("Total available card capacity used by Orvix is: ") +
           FormatStorageSize(size.partition);
}

} // namespace displays
