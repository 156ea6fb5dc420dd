/*
 * Decodes the raw memory image into records. ParseLoggerImage walks the blocks, and
 * ResultBlockParse appends a block's values once BlockStamp has accepted its stamp and the count
 * is in range, so a refused block leaves the list untouched. RecordsInRingOrder then turns the
 * list so that it starts with the oldest block.
 */
#include "data/logger/LoggerRecords.h"

namespace datalogger {

namespace {

constexpr int CountOffset = 6;
constexpr int IntervalOffset = 7;
constexpr int TypeOffset = 8;
constexpr int UnitOffset = 9;
constexpr int DecimalsOffset = 10;
constexpr int FirstValueOffset = 11;
// 55 values of two bytes fill bytes 11 to 120, and their status bits fit in the seven bytes from
// 121 to the block's end.
constexpr int FirstStatusOffset = 121;
constexpr int ValueOffset = 32768;

// Two decimal digits packed in one byte: 0x59 gives 59, 0x5A gives nullopt.
std::optional<int> bcd(std::uint8_t byte) {
    const int high = byte >> 4;
    const int low = byte & 0x0F;
    if (high > 9 || low > 9)
        return std::nullopt;
    return high * 10 + low;
}

std::uint8_t byteAt(const QByteArray& image, int offset) {
    // The cast keeps 0xFF at 255 where char is signed; without it the empty mark would not match.
    return std::uint8_t(image.at(offset));
}

} // namespace

std::optional<QDateTime> BlockStamp(const QByteArray& image, int block) {
    const int base = block * LoggerBlockSize;
    if (block < 0 || base + LoggerBlockSize > image.size() || byteAt(image, base) == EmptyBlockMark)
        return std::nullopt;
    std::optional<int> parts[6];
    for (int i = 0; i < 6; ++i) {
        parts[i] = bcd(byteAt(image, base + i));
        if (!parts[i])
            return std::nullopt;
    }
    // The bytes run from seconds up to the two-digit year: 30 15 08 24 03 21 in hex is 2021-03-24
    // 08:15:30.
    const QDate date(2000 + *parts[5], *parts[4], *parts[3]);
    const QTime time(*parts[2], *parts[1], *parts[0]);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

std::optional<QDateTime> ResultBlockParse(const QByteArray& image, int block, QList<LoggerRecord>& records) {
    const std::optional<QDateTime> stamp = BlockStamp(image, block);
    if (!stamp)
        return std::nullopt;
    const int base = block * LoggerBlockSize;
    const int count = byteAt(image, base + CountOffset);
    if (count < 1 || count > MaxValuesPerBlock)
        return std::nullopt;
    LoggerRecord shared;
    shared.Avr = byteAt(image, base + IntervalOffset);
    shared.Type = byteAt(image, base + TypeOffset);
    shared.Unit = byteAt(image, base + UnitOffset);
    shared.Dp = byteAt(image, base + DecimalsOffset);
    for (int i = 0; i < count; ++i) {
        LoggerRecord r = shared;
        r.Time = stamp->addSecs(qint64(i) * shared.Avr);
        // The low byte comes first: bytes D1 80 make 32,977, which is 209 once the offset is taken
        // off.
        const int word = byteAt(image, base + FirstValueOffset + 2 * i) |
                         byteAt(image, base + FirstValueOffset + 2 * i + 1) << 8;
        r.Value = word == 0 ? -1 : word - ValueOffset;
        // Value 10 has its status in bit 2 of byte 122.
        r.Status = (byteAt(image, base + FirstStatusOffset + i / 8) >> (i % 8)) & 1;
        records.append(r);
    }
    return stamp;
}

ParsedLogger ParseLoggerImage(const QByteArray& image) {
    ParsedLogger parsed;
    std::optional<QDateTime> oldest;
    const int blocks = int(image.size() / LoggerBlockSize);
    for (int b = 0; b < blocks; ++b) {
        const int first = int(parsed.Records.size());
        const std::optional<QDateTime> stamp = ResultBlockParse(image, b, parsed.Records);
        if (stamp && (!oldest || *stamp < *oldest)) {
            oldest = stamp;
            parsed.OldestRecordIndex = first;
        }
    }
    return parsed;
}

QList<LoggerRecord> RecordsInRingOrder(const ParsedLogger& parsed) {
    // With 275 records and the oldest block starting at 110, this gives 110 to 274, then 0 to 109.
    QList<LoggerRecord> ordered = parsed.Records.mid(parsed.OldestRecordIndex);
    ordered.append(parsed.Records.mid(0, parsed.OldestRecordIndex));
    return ordered;
}

} // namespace datalogger
