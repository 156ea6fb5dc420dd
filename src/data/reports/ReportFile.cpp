/*
 * Decodes the report file's header and records from byte views, without opening files itself.
 * Every decoder fetches its bytes through byteAt, so short input gives zeros instead of a read
 * past the end. ParseRecord builds a full record, while Summarise needs only the leading bytes,
 * the last record's stamp and the file size; LastRecordOffset tells the caller where to fetch that
 * stamp.
 */
#include "data/reports/ReportFile.h"

namespace report {

namespace {

// Header and record layout.
constexpr qint64 FirmwareAt = 19;
constexpr qint64 FirmwareLength = 6;
constexpr qint64 SerialAt = 37;
constexpr qint64 GasAt = 341;
constexpr qint64 NumberAt = 0;
constexpr qint64 StampAt = 2;
constexpr qint64 PhaseAt = 9;
constexpr qint64 FieldsAt = 11;
constexpr qint64 FieldLength = 5;
constexpr qint64 OutputsAt = 51;
constexpr qint64 OutputLength = 7;
constexpr qint64 StatesAt = 107;
// Record bytes of the stamp parts: seconds, minutes, hours, day, month, year.
constexpr std::array<qint64, 6> StampBytes{2, 3, 4, 6, 7, 8};

// Only the upper end is checked, so at must not be negative.
std::uint8_t byteAt(QByteArrayView bytes, qint64 at) {
    return at < bytes.size() ? std::uint8_t(bytes[at]) : 0;
}

std::uint16_t wordAt(QByteArrayView bytes, qint64 at) {
    return std::uint16_t(byteAt(bytes, at) | byteAt(bytes, at + 1) << 8);
}

Field fieldAt(QByteArrayView record, qint64 at) {
    Field f;
    f.block = byteAt(record, at);
    // Removes the bias: a stored 33768 gives 1000, 32768 gives 0, and 0 gives -32768, which is
    // NoValue.
    f.value = std::int16_t(int(wordAt(record, at + 1)) - 32768);
    f.decimalCode = byteAt(record, at + 3) & 7;
    f.unitCode = byteAt(record, at + 4);
    return f;
}

} // namespace

qint64 RecordCount(qint64 fileSize) {
    // A file of 1000 bytes gives (1000 - 512) / 256 = 1 record. Without the size check a file of
    // 100 bytes would give -1.
    return fileSize < HeaderSize ? 0 : (fileSize - HeaderSize) / RecordSize;
}

std::uint32_t FormatNumber(QByteArrayView header) {
    std::uint32_t number = 0;
    for (qint64 i = FirmwareAt; i < FirmwareAt + FirmwareLength; ++i) {
        const char c = char(byteAt(header, i));
        if (c == '.')
            continue;
        // Ends at the first other character, keeping the digits so far; the zeros read past a
        // short header end it too. Six digits at most fit the 32 bits easily.
        if (c < '0' || c > '9')
            break;
        number = number * 10 + std::uint32_t(c - '0');
    }
    return number;
}

std::uint32_t SerialNumber(QByteArrayView header) {
    // The high word is widened before the shift; as a plain int, a word of 0x8000 or more would
    // not fit after moving up 16 bits.
    return std::uint32_t(wordAt(header, SerialAt)) | std::uint32_t(wordAt(header, SerialAt + 2)) << 16;
}

QString SerialText(std::uint32_t serial) {
    return QStringLiteral("%1").arg(serial, 8, 10, QChar(u'0'));
}

std::uint8_t GasCode(QByteArrayView header) {
    return byteAt(header, GasAt);
}

QString StampText(const std::array<std::uint8_t, 6>& stamp) {
    QString text;
    AppendStampText(text, stamp);
    return text;
}

void AppendStampText(QString& out, const std::array<std::uint8_t, 6>& s) {
    // Room for the longest result: "20", six parts of up to three digits and five separators make
    // 25 characters.
    std::array<char16_t, 25> text{u'2', u'0'};
    qsizetype size = 2;
    // The BCD formula, at least two digits; invalid BCD gives up to three (255: "165").
    const auto append = [&text, &size](std::uint8_t bcd, char16_t after) {
        const int value = (bcd >> 4) * 10 + (bcd & 15);
        if (value >= 100)
            text[std::size_t(size++)] = char16_t(u'0' + value / 100);
        text[std::size_t(size++)] = char16_t(u'0' + value / 10 % 10);
        text[std::size_t(size++)] = char16_t(u'0' + value % 10);
        if (after)
            text[std::size_t(size++)] = after;
    };
    // The stamp starts with the seconds, so its parts are written from the last to the first.
    append(s[5], u'-');
    append(s[4], u'-');
    append(s[3], u' ');
    append(s[2], u':');
    append(s[1], u':');
    append(s[0], 0);
    out += QStringView(text.data(), size);
}

QString StampText(QByteArrayView record) {
    std::array<std::uint8_t, 6> stamp{};
    for (std::size_t i = 0; i < stamp.size(); ++i)
        stamp[i] = byteAt(record, StampBytes[i]);
    return StampText(stamp);
}

Record ParseRecord(QByteArrayView bytes) {
    Record r;
    r.number = wordAt(bytes, NumberAt);
    for (std::size_t i = 0; i < r.stamp.size(); ++i)
        r.stamp[i] = byteAt(bytes, StampBytes[i]);
    r.phase = byteAt(bytes, PhaseAt);
    for (int f = 0; f < FieldCount; ++f)
        r.fields[f] = fieldAt(bytes, FieldsAt + FieldLength * f);
    for (int k = 0; k < OutputCount; ++k) {
        const qint64 at = OutputsAt + OutputLength * k;
        Field output = fieldAt(bytes, at);
        output.level = wordAt(bytes, at + 5);
        // The file alternates voltage and current outputs: k = 1, at byte 58, is I1 and goes to
        // place 4.
        r.outputs[OutputPlace(k)] = output;
    }
    for (std::size_t i = 0; i < r.states.size(); ++i)
        r.states[i] = byteAt(bytes, StatesAt + qint64(i));
    return r;
}

qint64 LastRecordOffset(qint64 fileSize) {
    const qint64 count = RecordCount(fileSize);
    // Two whole records give 512 + 256 = 768.
    return count > 0 ? RecordOffset(count - 1) : -1;
}

Summary Summarise(QByteArrayView leading, QByteArrayView lastRecord, qint64 fileSize) {
    Summary s;
    const QString error = QString::fromUtf16(ErrorFileInfo);
    if (fileSize <= UnreadableHeaderSize) {
        s.serial = s.firstStamp = s.lastStamp = error;
        return s;
    }
    s.serial = SerialText(SerialNumber(leading));
    s.formatNumber = FormatNumber(leading);
    // The min keeps the slice valid when the file ends inside the header; the stamp then reads as
    // zeros, "2000-00-00 00:00:00".
    s.firstStamp = StampText(leading.sliced(std::min(HeaderSize, leading.size())));
    s.recordCount = RecordCount(fileSize);
    // Without a whole record lastRecord is empty and would give that same zero stamp, so the error
    // text is used instead.
    s.lastStamp = s.recordCount > 0 ? StampText(lastRecord) : error;
    return s;
}

} // namespace report
