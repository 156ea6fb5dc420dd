/*
 * Builds report files in memory from a description and writes them to disk. A file is a 512-byte
 * header followed by 256-byte records, each packed at fixed offsets into a zero-filled buffer, so
 * bytes that are not set stay 0. The demo part computes records from sine waves, feeds the outputs
 * and relays from the same values, and passes the descriptions through the same builder and
 * writer.
 */
#include "SimReports.h"

#include "SimModule.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr int HeaderSize = 512;
constexpr int RecordSize = 256;

void putWord(QByteArray& bytes, int at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// Takes five bytes: block, value low byte first, decimals, unit. A value of 1050 is stored as
// 33818, bytes 1A 84.
void putField(QByteArray& bytes, int at, const ReportFieldSpec& f) {
    bytes[at] = char(f.block);
    putWord(bytes, at + 1, f.noValue ? 0 : f.value + 32768);
    bytes[at + 3] = char(f.decimals);
    bytes[at + 4] = char(f.unit);
}

QByteArray header(const ReportSpec& spec) {
    QByteArray h(HeaderSize, '\0');
    // Cut to six bytes so that a longer text cannot run past byte 24.
    const QByteArray firmware = spec.firmware.left(6);
    std::copy(firmware.cbegin(), firmware.cend(), h.begin() + 19);
    // Two words, low one first, make a little-endian 32-bit number: 20150077 gives 3D 77 33 01 in
    // bytes 37..40.
    putWord(h, 37, int(spec.serial & 0xFFFF));
    putWord(h, 39, int(spec.serial >> 16));
    h[341] = char(spec.gasCode);
    return h;
}

// The fields fill bytes 11..50 and the outputs bytes 51..106, so the relay bytes from 108 on stay
// clear of both.
QByteArray record(const ReportRecordSpec& r) {
    QByteArray b(RecordSize, '\0');
    putWord(b, 0, r.number);
    b[2] = char(bcd(r.second));
    b[3] = char(bcd(r.minute));
    b[4] = char(bcd(r.hour));
    b[6] = char(bcd(r.day));
    b[7] = char(bcd(r.month));
    b[8] = char(bcd(r.year - 2000));
    b[9] = char(r.phase);
    for (int f = 0; f < 8; ++f)
        putField(b, 11 + 5 * f, r.fields[f]);
    // An output is a five-byte field followed by its level, seven bytes in all: output 1 starts at
    // 58 and has its level at 63 and 64.
    for (int k = 0; k < 8; ++k) {
        putField(b, 51 + 7 * k, r.outputs[k]);
        putWord(b, 51 + 7 * k + 5, r.outputs[k].level);
    }
    b[108] = char(r.relay1);
    b[110] = char(r.relay2);
    b[112] = char(r.pwm3);
    b[113] = char(r.inOuts1);
    b[114] = char(r.inOuts2);
    return b;
}

// A slow wave around `middle`, so that the chart shows something alive.
int wave(int i, int middle, int swing, double period) {
    // The period is in records per radian, so 9.0 repeats after about 57 records; record 0 gives
    // the middle itself.
    return middle + int(std::lround(swing * std::sin(i / period)));
}

} // namespace

ReportFieldSpec Quantity(std::uint8_t block, int value, std::uint8_t decimals, std::uint8_t unit,
                         std::uint16_t level) {
    ReportFieldSpec f;
    f.block = block;
    f.value = value;
    f.decimals = decimals;
    f.unit = unit;
    f.level = level;
    return f;
}

QByteArray BuildReport(const ReportSpec& spec) {
    QByteArray bytes = header(spec);
    bytes.reserve(HeaderSize + RecordSize * spec.records.size());
    for (const ReportRecordSpec& r : spec.records)
        bytes += record(r);
    // A negative cut removes nothing, and one longer than the file leaves it empty.
    bytes.chop(std::clamp<qint64>(spec.cutBytes, 0, bytes.size()));
    return bytes;
}

bool WriteReport(const QString& path, const ReportSpec& spec, QString* error) {
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier report of
    // that name untouched.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(BuildReport(spec)) >= 0 && file.commit())
        return true;
    if (error)
        *error = path + QStringLiteral(": ") + file.errorString();
    return false;
}

// startDay is a day of February 2015, so it must be 1..28. Records start at 08:00 UTC and run past
// midnight into the next date: 1440 of them end at 07:59.
ReportSpec DemoReport(int count, std::uint32_t serial, int startDay) {
    ReportSpec spec;
    spec.serial = serial;
    const QDateTime start(QDate(2015, 2, startDay), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const QDateTime t = start.addSecs(60LL * i);
        ReportRecordSpec r;
        r.number = std::uint16_t(i + 1);
        r.year = t.date().year();
        r.month = t.date().month();
        r.day = t.date().day();
        r.hour = t.time().hour();
        r.minute = t.time().minute();
        r.second = t.time().second();
        r.phase = std::uint8_t(i % 10 == 0 ? 1 : 0);
        constexpr std::uint8_t ppm = 0, percent = 1, celsius = 2, litrePerHour = 17;
        const int o2 = wave(i, 1050, 150, 9.0);
        const int co2 = wave(i, 850, 120, 9.0);
        const int co = wave(i, 120, 80, 5.0);
        const int no = wave(i, 95, 20, 7.0);
        r.fields = {Quantity(0, o2, 2, percent),
                    Quantity(1, co2, 2, percent),
                    Quantity(3, co, 0, ppm),
                    Quantity(4, no, 0, ppm),
                    Quantity(7, wave(i, 40, 30, 11.0), 0, ppm),
                    Quantity(18, wave(i, 1805, 60, 13.0), 1, celsius),
                    Quantity(17, 215, 1, celsius),
                    Quantity(14, 620, 0, litrePerHour)};
        const std::array<ReportFieldSpec, 4> sources{r.fields[0], r.fields[1], r.fields[2], r.fields[3]};
        // Outputs go in pairs, voltage then current, so k / 2 picks the source: 0 and 1 show O2, 6
        // and 7 show NO.
        for (int k = 0; k < 8; ++k) {
            r.outputs[k] = sources[k / 2];
            // U = 0..10 V and I = 4..20 mA over a quarter of the value's range.
            const int permille = std::clamp(sources[k / 2].value, 0, 2000) / 2;
            // An O2 value of 1050 gives 525 permille, hence 5250 for the voltage and 12400 for the
            // current.
            r.outputs[k].level = std::uint16_t(k % 2 == 0 ? permille * 10 : 4000 + permille * 16);
        }
        // CO swings between 40 and 200, so this relay switches on and off along the report.
        r.relay1 = co > 150 ? 1 : 0;
        r.relay2 = r.phase == 1 ? 1 : 0;
        r.pwm3 = std::uint8_t(std::clamp(co, 0, 255));
        // Bit 0 is set in every record, bits 1 and 2 repeat the relays: the first record has CO
        // 120 and phase 1, which gives 5.
        r.inOuts1 = std::uint8_t(1 | (r.relay1 << 1) | (r.relay2 << 2));
        r.inOuts2 = 0;
        spec.records.append(r);
    }
    return spec;
}

bool WriteDemoReports(const QString& folder, QString* error) {
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = folder + QStringLiteral(": cannot create the folder");
        return false;
    }
    const QDir dir(folder);
    ReportSpec single = DemoReport(60, 20151234, 12);
    single.gasCode = 5; // every quantity named CO2 by the header
    ReportSpec cut = DemoReport(30, 20150077, 14);
    // Leaves 29 whole records and the first 128 bytes of the thirtieth.
    cut.cutBytes = RecordSize / 2;
    // The chain stops at the first failure, so error names that file and the reports written
    // before it remain.
    return WriteReport(dir.filePath(QStringLiteral("R0001.qrx")), DemoReport(240, 20150077, 10), error) &&
           WriteReport(dir.filePath(QStringLiteral("R0002.qrx")), DemoReport(1440, 20150077, 11), error) &&
           WriteReport(dir.filePath(QStringLiteral("R0003.qrx")), single, error) &&
           WriteReport(dir.filePath(QStringLiteral("R0004.qrx")), cut, error);
}

} // namespace sim
