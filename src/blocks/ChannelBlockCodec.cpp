/*
 * Turns raw module bytes into signed numbers and display text, and entered calibration references
 * into values a command can carry. The code keeps no state: cell decoders take fixed byte
 * positions, while answer decoders first locate the data by slot. A missing result or a reference
 * that does not fit travels as an empty optional, which the caller must test.
 */
#include "blocks/ChannelBlockCodec.h"

#include "core/Encodings.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace channelblock {

namespace {

// Data starts at byte 1 or 2 and the largest offset used here is 4, so reads reach byte 6 of 8 at
// most; 255 only guards other indexes.
std::uint8_t at(const AnswerBytes& answer, int index) {
    return index >= 0 && index < int(answer.size()) ? answer[index] : 255;
}

// An Offset16 command value must reach the analyser unchanged: finite, and 0..65535 once
// offset and rounded as the command wrappers round it.
std::optional<double> checkedOffset16Value(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // The limits apply after rounding: 32767.5 becomes 65535.5, rounds to 65536 and is refused,
    // while -32768.5 becomes -0.5, rounds to minus zero and passes.
    const double sent = std::nearbyint(value + 32768.0);
    if (!(sent >= 0.0 && sent <= 65535.0))
        return std::nullopt;
    // Returned without the offset and unrounded; the rounded form only decides acceptance.
    return value;
}

} // namespace

ChannelDescriptor decodeDescriptor(const CellData& cell) {
    return {cell[0], cell[1], cell[2], cell[3]};
}

ChannelRange decodeRange(const CellData& cell) {
    return {decodeOffset16(cell[0], cell[1]), decodeOffset16(cell[2], cell[3])};
}

int decodeReference(const CellData& cell) {
    return decodeOffset16(cell[0], cell[1]);
}

int decodeSignalField(const CellData& cell) {
    return decodeOffset24(cell[0], cell[1], cell[2]);
}

AveragingSetting decodeAveraging(const CellData& cell) {
    return {cell[0], cell[1]};
}

int decodeSlotZeroSignal(const AnswerBytes& answer, int slot) {
    const int d = dataStart(slot);
    return decodeOffset24(at(answer, d), at(answer, d + 1), at(answer, d + 2));
}

LiveSignal decodeLiveSignal(const AnswerBytes& answer, int slot) {
    const int d = dataStart(slot);
    return {decodeOffset24(at(answer, d), at(answer, d + 1), at(answer, d + 2)),
            decodeOffset16(at(answer, d + 3), at(answer, d + 4))};
}

LiveResult decodeLiveResult(const AnswerBytes& answer, int slot) {
    const int d = dataStart(slot);
    LiveResult result;
    const std::uint8_t low = at(answer, d), high = at(answer, d + 1);
    // Zero in both bytes means no value, so a result of -32768 cannot be told from a missing one.
    // Bytes 16 and 128 give 16 + 32768 - 32768 = 16.
    if (low != 0 || high != 0)
        result.value = decodeOffset16(low, high);
    result.auxiliary = at(answer, d + 2) + 256 * at(answer, d + 3);
    // These bytes overlap the auxiliary value: both readings are filled in, and the caller picks
    // the one that suits the channel type.
    const std::uint8_t n0 = at(answer, d + 2), n1 = at(answer, d + 3), n2 = at(answer, d + 4);
    if (n0 != 0 || n1 != 0 || n2 != 0)
        result.normalised = decodeOffset24(n0, n1, n2);
    return result;
}

QString resultText(const LiveResult& result, int decimalCode, const QString& separator) {
    if (!result.value)
        return QStringLiteral("---");
    return modMain::FormatByDecimalPoint(*result.value, decimalCode, separator);
}

QString formatSignal(int microvolts) {
    // Widened before taking the magnitude, because the lowest int has no positive counterpart in
    // int.
    const QString digits = QString::number(std::abs(static_cast<long long>(microvolts)));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A blank goes in wherever a multiple of three digits remains: for 1234567 that is before
        // index 1 and index 4, giving "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += digits.at(i);
    }
    return microvolts < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString formatGroupedTenths(int tenths, const QString& separator) {
    return formatGrouped(tenths, 1, separator);
}

QString formatGrouped(int value, int decimals, const QString& separator) {
    if (decimals <= 0)
        return formatSignal(value);
    long long unit = 1;
    for (int d = 0; d < decimals; ++d)
        unit *= 10;
    const long long magnitude = std::abs(static_cast<long long>(value));
    // The sign is added last because a zero whole part would lose it: -5 with two decimals splits
    // into 0 and 5, padded to "05", and becomes "-0.05".
    const QString text = formatSignal(static_cast<int>(magnitude / unit)) +
                         (separator.isEmpty() ? QLocale::system().decimalPoint() : separator) +
                         QStringLiteral("%1").arg(magnitude % unit, decimals, 10, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + text : text;
}

std::optional<double> onePointCalibrationValue(double reference, int decimalCode) {
    return scaledCalibrationValue(reference, modMain::GetDecimalDivisor(decimalCode));
}

std::optional<double> scaledCalibrationValue(double reference, double factor) {
    return checkedOffset16Value(reference * factor);
}

std::optional<double> twoPointCalibrationValue(double reference) {
    // The factor of 10 limits the reference: 3276.8 becomes 32768, which is 65536 with the offset,
    // so the result is nullopt.
    return checkedOffset16Value(10.0 * reference);
}

} // namespace channelblock
