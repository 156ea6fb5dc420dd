#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Number encodings of the analyser's cells and frames, decimal codes, firmware versions and
// durations. Plain functions without state, apart from the tens-rule hook below.
//
// "Numeric" (ToBcd, ToSeconds) means: a QVariant holding a finite number, or a text that reads
// as a finite number in the system locale or with a decimal point (blanks around it allowed).
// Empty texts, invalid variants and booleans are not numeric.
namespace modMain {

// Cell bytes, byte 0 least significant. Each rounds x half to even, writes the rounded value
// back into x and returns the byte; nullopt when the rounded value lies outside
// 0..2147483647 (or is not a number). Callers offset signed values into that range first.
std::optional<quint8> GetByte0(double& x);
std::optional<quint8> GetByte1(double& x);
std::optional<quint8> GetByte2(double& x);
std::optional<quint8> GetByte3(double& x);

// Bit `bit` of value as 0 or 1; bits outside 0..7 read 0.
int GetBit(quint8 value, int bit);

// (value >> shift) masked to `width` bits; negative values count in two's complement. The
// result is a byte: nullopt when the field's value is above 255 (a wide field may still hold
// a small value).
std::optional<quint8> GetBitField(qint64 value, int shift, int width);

// Whether bit `bit` of the byte at 1-based `position` is set; false outside the text or 0..7.
bool TestCharBit(const QByteArray& text, int position, int bit);

// b0 x 1 + b1 x 2 + ... + b7 x 128; nullopt when that sum is not a byte (a "bit" above 1).
std::optional<quint8> BitsToByte(int b0, int b1, int b2, int b3, int b4, int b5, int b6, int b7);

// Eight "0"/"1" characters, most significant bit first.
QString ByteToBitString(quint8 value);

// Upper-case hexadecimal with at least two digits: 0A, FF, 1FF.
QString ToHex2(quint32 value);

// Packed BCD byte of a numeric value 0..99 (rounded half to even; 45 gives 0x45); nullopt,
// shown as "-" by callers, when the value is not numeric or has no two-digit BCD form.
std::optional<quint8> ToBcd(const QVariant& value);

// The two decimal digits of a packed BCD byte, high nibble x 10 + low nibble, as at least two
// digits. Bytes that are no valid BCD still follow the formula (255 gives "165").
QString FormatBcd(int bcd);

// The decimal digits of 0..99 read as hexadecimal digits: the packed BCD byte (45 gives 0x45);
// nullopt for other numbers.
std::optional<quint8> DigitsToBcd(int number);

// The decimal code 255 means tens while the provider answers true (a CPU with module slots
// whose firmware is below 10.3.4). The provider is asked anew at every call; while the hook is
// empty the code means units. Its owner installs and removes it (HookInstallations).
std::function<bool()>& TensRuleProvider();

// Decimal-code formatting. Values are rounded to the decimals shown, halves away from zero;
// the separator is the system locale's decimal point unless one is given. Values that are not
// finite give "---".
//   FormatByDecimalPoint: 0 v, 1 v/10, 2 v/100, 3 v/1000, 7 v x 10, 255 v x 10 under the tens
//   rule else v, other codes v.
//   FormatByDecimalCode (code first): -1 v x 10, 0 v, 1 v/10, 2 v/100, 3 v/1000, others v;
//   255 is not special here.
QString FormatByDecimalPoint(double value, int decimalCode, const QString& separator = {});
QString FormatByDecimalCode(int code, double value, const QString& separator = {});

// Physical value = raw / divisor: 1 -> 10, 2 -> 100, 3 -> 1000, 7 -> 0.1, 255 -> 0.1 under the
// tens rule else 1, other codes 1.
double GetDecimalDivisor(int decimalCode);
// The physical value of a raw value, as GetDecimalDivisor gives it.
double ScaleByDecimalCode(double value, int decimalCode);
// 10 -> 0.1, 100 -> 0.01, 1000 -> 0.001, 10000 -> 0.0001, anything else 1.
double GetDecimalFactor(int divisor);

// Compares dotted versions by a weighted sum: with n parts, part i weighs 10^(n-1-i), so
// "10.3.4" counts 1034, "10.3" 103 and "10.2.15" 1035. The firmware decisions of the analyser
// rest on exactly this sum. An empty text counts 0. nullopt when a part of either text is not
// a whole number (an empty part included).
std::optional<bool> IsVersionAtLeast(const QString& version, const QString& minimum);
// IsVersionAtLeast for the firmware checks, where a version that cannot be read counts as older.
bool VersionAtLeast(const QString& version, const QString& minimum);

// Total seconds of a duration. Corrections are written back into the arguments: hours become 99
// when not numeric or 100 or more; minutes and seconds 59 when not numeric or 60 or more; days
// 0 when not numeric. Days, hours and minutes count only when positive. The running total is
// rounded half to even after each part. When days are not positive and the total exceeds
// 359999 (99:59:59) the result is 5. nullopt when the total does not fit 32 bits.
std::optional<qint32> ToSeconds(QVariant& hours, QVariant& minutes, QVariant& seconds, QVariant& days);

// "hh:mm:ss", preceded by "d, " when showDays is set and there is at least one whole day. Days,
// hours and minutes are taken out of `seconds`, which ends holding the leftover seconds (days
// are taken out also when not shown). A negative leftover shows as 00.
QString FormatSeconds(qint64& seconds, bool showDays);

} // namespace modMain
