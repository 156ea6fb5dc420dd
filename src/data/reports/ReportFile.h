#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

// The flash-card report file, as the analyser's CPU writes it: a 512-byte header and a run of
// 256-byte records, numbers least significant byte first. Pure functions over bytes; bytes
// beyond the end of what is given read as 0.
namespace report {

constexpr qint64 HeaderSize = 512;
constexpr qint64 RecordSize = 256;
constexpr int FieldCount = 8;
constexpr int OutputCount = 8;
constexpr int NoGas = 255;
// A file this long or shorter holds no header item worth reading.
constexpr qint64 UnreadableHeaderSize = 41;
// Of a record, the listing needs the bytes up to the end of its stamp.
constexpr qint64 StampedSize = 9;
// What the listing reads first: the header and the first record's stamp.
constexpr qint64 LeadingSize = HeaderSize + StampedSize;
// The text of a header item that cannot be read.
inline constexpr char16_t ErrorFileInfo[] = u"error file info";

// One report field or analogue output of a record. value is the Offset16 value without its
// bias: -32768 (file bytes 0, 0) means no value.
struct Field {
    std::uint8_t block = 0;
    std::int16_t value = 0;
    std::uint8_t decimalCode = 0; // low three bits of the decimals byte
    std::uint8_t unitCode = 0;
    std::uint16_t level = 0; // outputs only: mV (U1..U4) or uA (I1..I4)
    bool operator==(const Field&) const = default;
};
constexpr std::int16_t NoValue = -32768;

struct Record {
    std::uint16_t number = 0;
    // Record bytes 2..8 but 5: seconds, minutes, hours, day, month, year - 2000, all BCD.
    std::array<std::uint8_t, 6> stamp{};
    std::uint8_t phase = 0;
    std::array<Field, FieldCount> fields{};
    // In the order U1, U2, U3, U4, I1, I2, I3, I4 (the file holds U1, I1, U2, I2, ...).
    std::array<Field, OutputCount> outputs{};
    // Record bytes 107..114: 108 relay 1, 110 relay 2, 112 PWM3, 113 and 114 the I/O lines.
    std::array<std::uint8_t, 8> states{};
    bool operator==(const Record&) const = default;

    std::uint8_t relay1() const { return states[1]; }
    std::uint8_t relay2() const { return states[3]; }
    std::uint8_t pwm3() const { return states[5]; }
    std::uint8_t inOuts1() const { return states[6]; }
    std::uint8_t inOuts2() const { return states[7]; }
};

// Whole records only: a cut last record is not counted.
qint64 RecordCount(qint64 fileSize);
// Where record `index` starts in the file.
constexpr qint64 RecordOffset(qint64 index) {
    return HeaderSize + RecordSize * index;
}
// The place in the record order of output k of the file (U1, I1, U2, I2, ...).
constexpr int OutputPlace(int fileOutput) {
    return fileOutput % 2 == 0 ? fileOutput / 2 : 4 + (fileOutput - 1) / 2;
}

// The firmware text of header bytes 19..24 without its dots, read as leading digits:
// "10.3.4" gives 1034, "9.12.0" 9120, no digits 0.
std::uint32_t FormatNumber(QByteArrayView header);
std::uint32_t SerialNumber(QByteArrayView header);
// At least eight digits.
QString SerialText(std::uint32_t serial);
std::uint8_t GasCode(QByteArrayView header);

// "20yy-mm-dd hh:nn:ss" from the BCD bytes of a record (from its byte 0), each part by the
// BCD formula whether or not it is valid BCD; never the system's date settings.
QString StampText(QByteArrayView record);
QString StampText(const std::array<std::uint8_t, 6>& stamp);
void AppendStampText(QString& out, const std::array<std::uint8_t, 6>& stamp);

// One record from its 256 bytes.
Record ParseRecord(QByteArrayView record);

// What the report list shows of one file.
struct Summary {
    QString serial;
    QString firstStamp;
    QString lastStamp;
    std::uint32_t formatNumber = 0;
    qint64 recordCount = 0;
    bool operator==(const Summary&) const = default;
};
// From the first bytes of the file (up to LeadingSize) and the first StampedSize bytes of its
// last whole record (empty when the file holds none). A file of UnreadableHeaderSize bytes or fewer gives
// ErrorFileInfo for every text; a file without a whole record gives it for the last stamp.
Summary Summarise(QByteArrayView leading, QByteArrayView lastRecord, qint64 fileSize);
// Where the last whole record starts; -1 when there is none.
qint64 LastRecordOffset(qint64 fileSize);

} // namespace report
