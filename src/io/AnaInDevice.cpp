/*
 * Reads and writes the settings of the analogue inputs, cell by cell, and converts serial numbers,
 * dates and results between their stored form and text. Each input owns a group of cells addressed
 * through cellOf, while date, serial number and calibration type sit in cells shared by the whole
 * module. Changes go out first and the store command follows only if they were answered, so a
 * failed change is never followed by a store. The functions keep no state of their own; a missing
 * answer reaches the caller as nullopt, false or an enum value.
 */
#include "io/AnaInDevice.h"

#include "core/Encodings.h"
#include "link/Commands.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace anain {

namespace dev = channelblock::device;
using channelblock::CellData;
using channelblock::cellOf;
using channelblock::decodeOffset16;
using channelblock::decodeOffset24;

namespace {

// Cells of the whole module. The date uses bytes 0 and 1 and the serial number bytes 0 to 3, both
// low byte first; the calibration type is byte 0 of its cell.
constexpr int DateCell = 1;
constexpr int SerialCell = 3;
constexpr int CalibrationTypeCell = 5;
constexpr std::uint8_t ChannelTypeCode = 1;
constexpr std::uint8_t UnitCode = 11;
constexpr std::uint8_t DecimalsCode = 2;
constexpr std::uint32_t LargestSerial = 99999999;
// Day 0 of the day count used by OLE Automation dates. Day 2 is 1 January 1900, and day 45000 is
// 15 March 2023.
const QDate DayZero(1899, 12, 30);

int base(int input) {
    return cellOf(input, channelblock::Descriptor);
}

std::uint8_t channelByte(int input) {
    return std::uint8_t(input);
}

// Together with offset24 this gives the decoders one signature, so that the table in ReadSettings
// can hold them as function pointers.
int offset16(const CellData& c) {
    return decodeOffset16(c[0], c[1]);
}

int offset24(const CellData& c) {
    return decodeOffset24(c[0], c[1], c[2]);
}

// The && keeps the store command from being sent after an unanswered change.
bool storeAfter(bool answered) {
    return answered && modulecells::store();
}

} // namespace

std::optional<Settings> ReadSettings() {
    Settings s;
    for (int n = 0; n < InputCount; ++n) {
        InputSettings& in = s.inputs[std::size_t(n)];
        // The order the module's firmware expects: kind, zero signal, voltage pair, current pair,
        // averaging time.
        const struct {
            channelblock::Field field;
            int* target;
            int (*decode)(const CellData&);
        } fields[] = {
            {channelblock::ZeroSignal, &in.zeroSignal, offset24},
            {channelblock::ReferencePoint1, &in.voltageReference, offset16},
            {channelblock::SignalAtPoint1, &in.voltageReferenceSignal, offset24},
            {channelblock::ReferencePoint2, &in.currentReference, offset16},
            {channelblock::SignalAtPoint2, &in.currentReferenceSignal, offset24},
        };
        const auto kind = modulecells::read(base(n));
        if (!kind)
            return std::nullopt;
        // Only the value 1 means a current input; any other byte is taken as voltage.
        in.current = (*kind)[1] == 1;
        for (const auto& f : fields) {
            const auto cell = modulecells::read(cellOf(n, f.field));
            if (!cell)
                return std::nullopt;
            *f.target = f.decode(*cell);
        }
        const auto averaging = modulecells::read(cellOf(n, channelblock::Averaging));
        if (!averaging)
            return std::nullopt;
        in.averaging = (*averaging)[0];
    }
    const auto date = modulecells::read(DateCell);
    if (!date)
        return std::nullopt;
    // Low byte first: bytes 200 and 175 give 200 + 256 * 175 = 45000.
    s.calibrationDate = (*date)[0] + 256 * (*date)[1];
    s.serial = modMain::ReadSerialNumber();
    // Unlike a cell read, a missing identity does not abandon the settings; the version then shows
    // "---". Bytes 2 and 3 are the two version numbers.
    const auto identity = modulecells::identify();
    s.version =
        identity ? QStringLiteral("%1.%2").arg((*identity)[2]).arg((*identity)[3]) : QStringLiteral("---");
    const auto type = modulecells::read(CalibrationTypeCell);
    if (!type)
        return std::nullopt;
    s.calibrationType = (*type)[0];
    return s;
}

bool WriteInputKind(int input, bool current) {
    return storeAfter(modulecells::writeByte(base(input), 1, current ? 1 : 0));
}

bool Zero(int input) {
    return storeAfter(dev::zero(input, 0));
}

// Stops at the first failure without storing, although the inputs before it have already been
// zeroed. InputCount can stand for the failed store because real inputs end at InputCount - 1.
std::optional<int> ZeroAll() {
    for (int n = 0; n < InputCount; ++n)
        if (!dev::zero(n, 0))
            return n;
    if (!modulecells::store())
        return InputCount;
    return std::nullopt;
}

bool RemoveZeroing(int input) {
    return storeAfter(dev::removeZeroing(input));
}

Calibration Calibrate(int input, bool current, double reference) {
    const double value = std::nearbyint(reference);
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
    // and is refused. NaN would pass both comparisons, hence isfinite.
    if (!std::isfinite(value) || value < LowestReference || value > HighestReference)
        return Calibration::Refused;
    if (current)
        modRozkazy::CalibrateChannelI(channelByte(input), value);
    else
        modRozkazy::CalibrateChannelU(channelByte(input), value);
    if (linkState().NoAnswer)
        return Calibration::Unanswered;
    return modulecells::store() ? Calibration::Done : Calibration::StoreUnanswered;
}

std::optional<int> ReadResult(int input) {
    // A reference, so the answer read below is the one left by the command just sent.
    const LinkState& s = linkState();
    modRozkazy::ReadChannelResult(channelByte(input));
    if (s.NoAnswer)
        return std::nullopt;
    return decodeOffset16(s.Answer[1], s.Answer[2]);
}

// Earlier cells have already been written when a later one fails; only the store command is held
// back.
bool Save(const SaveRequest& r) {
    for (int n = 0; n < InputCount; ++n) {
        const std::size_t i = std::size_t(n);
        // The whole descriptor is written, not just the kind in byte 1, so type, unit and decimals
        // are set to the fixed codes on every save.
        const CellData descriptor{ChannelTypeCode, std::uint8_t(r.current[i] ? 1 : 0), UnitCode,
                                  DecimalsCode};
        if (!modulecells::writeCell(base(n), descriptor))
            return false;
        if (!modulecells::writeByte(cellOf(n, channelblock::Averaging), 0, r.averaging[i]))
            return false;
    }
    if (r.serial) {
        const std::uint32_t s = *r.serial;
        const CellData serial{std::uint8_t(s), std::uint8_t(s >> 8), std::uint8_t(s >> 16),
                              std::uint8_t(s >> 24)};
        if (!modulecells::writeCell(SerialCell, serial))
            return false;
    }
    // Splits the day number into the bytes ReadSettings joins: 45000 becomes 200 and 175. It has
    // to lie in 0..65535, the range DayNumberOf allows.
    if (!modulecells::writeByte(DateCell, 0, std::uint8_t(r.calibrationDate % 256)) ||
        !modulecells::writeByte(DateCell, 1, std::uint8_t(r.calibrationDate / 256)))
        return false;
    if (!modulecells::writeByte(CalibrationTypeCell, 0, r.calibrationType))
        return false;
    return modulecells::store();
}

// The length limit comes before the conversion, so toUInt cannot overflow. Comparing with '0' and
// '9' also refuses signs, spaces and the digits of other scripts.
std::optional<std::uint32_t> SerialFromText(const QString& text) {
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const std::uint32_t serial = text.toUInt();
    return serial <= LargestSerial ? std::optional(serial) : std::nullopt;
}

QString SerialText(std::uint32_t serial) {
    return QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0'));
}

std::optional<int> DayNumberOf(const QDate& day) {
    if (!day.isValid())
        return std::nullopt;
    const qint64 n = DayZero.daysTo(day);
    // The day number must fit the two bytes of the date cell: days before DayZero and beyond 4
    // June 2079 (65535) are refused.
    return n >= 0 && n <= 65535 ? std::optional(int(n)) : std::nullopt;
}

std::optional<int> DayNumberFromText(const QString& text) {
    // Dots become slashes so that two formats cover both separators. "2026.3.4" matches the
    // year-first format, "4.3.2026" the day-first one.
    const QString slashed = QString(text).replace(u'.', u'/').trimmed();
    for (const QString& format : {QStringLiteral("yyyy/M/d"), QStringLiteral("d/M/yyyy")}) {
        const QDate day = QDate::fromString(slashed, format);
        if (day.isValid())
            return DayNumberOf(day);
    }
    return std::nullopt;
}

QDate DateOfDayNumber(int dayNumber) {
    return DayZero.addDays(dayNumber);
}

// The month has two digits but the day has no leading zero, as in "2026.03.4".
QString DateText(int dayNumber) {
    return DateOfDayNumber(dayNumber).toString(QStringLiteral("yyyy.MM.d"));
}

QString ResultText(int hundredths) {
    return modMain::FormatByDecimalPoint(hundredths, 2, QStringLiteral("."));
}

// The number is padded to two digits: picture 3 gives AnaIn_03.png.
QString InputPicturePath(const QString& programFolder, int picture) {
    return QStringLiteral("%1/image/AnaIn_%2.png").arg(programFolder).arg(picture, 2, 10, QChar(u'0'));
}

} // namespace anain
