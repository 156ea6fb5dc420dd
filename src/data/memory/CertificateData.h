#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What the certificate window knows of the analyser's sensors: module kinds, the sensor-type
// table, the certificate streams in the main unit's memory and the small conversions of the
// certificate and its backup block.
namespace certificate {

// CertificateKind of a module, from its module-type code.
enum Kind : int { MainUnit = 0, MultiSensor = 1, IrModule = 2, Electrochemical = 3, OtherKind = 4 };
int GetCertificateKind(std::uint8_t typeCode);
// The first slot position 0..3 whose module (by types) has that kind; with slot not 255 only that
// slot qualifies; 255 when none.
int FindSlotOfKindIn(const std::array<std::uint8_t, 4>& types, int kind, int slot = 255);
// The same over the module table of the current device.
int FindSlotOfKind(int kind, int slot = 255);
// The RS485 device in RS485 mode, else device 0.
std::uint8_t CurrentDevice();
std::array<std::uint8_t, 4> SlotTypes();

// None values of the three fields of a sensor entry.
constexpr std::uint8_t NoSensorType = 255;
constexpr std::uint32_t NoDate = 65535;
constexpr std::uint32_t NoSerial = 4294967295u;
// The largest serial a user may type.
constexpr std::uint32_t MaxTypedSerial = 2147483647u;

// The day the program takes for today; tests replace it.
std::function<QDate()>& certificateClock();
// Days from 1 January 1900 (day 0) to today; 0 when that is 65536 or more.
int TodayDayNumber();
// 1 January 1900 + n days as "yyyy-MM-dd".
QString FormatDayNumber(int n);
// value rounded to a whole number (halves to even) and stored back; then byte n of it as a 32-bit
// number, n = 1 the least significant .. 4; 255 for any other n or a value outside 0..4294967295.
std::uint8_t GetValueByte(double& value, int n);

// (Unit and 31) x 8 + (Decimals and 7) of an active block; 255 for a block that is not active,
// and for a number that is no block (a channel type above 63).
std::uint8_t PackUnitDecimals(int block);
// RangeMax / Divider of an active block, limited to 0..65025; 0 for a block that is not active;
// nullopt for a divider of 0 (a division by zero).
std::optional<double> GetBlockRange(int block);
constexpr double MaxBlockRange = 65025;

// One entry of the sensor-type table.
struct SensorTypeEntry {
    int code = 255;
    QString name;
    bool active = false;
    int warranty = 2;
    QString description;
};
constexpr int SensorTypeCount = 33;
const std::array<SensorTypeEntry, SensorTypeCount>& SensorTypes();
// The entries up to the first empty name.
std::vector<SensorTypeEntry> OfferedSensorTypes();
// The text of lblSensorInfo: heading, rule and one line an offered entry, lines ended by CR LF.
QString SensorInfoText();

// One sensor entry of a certificate stream: the stream byte of its type, of its date (two bytes)
// and of its serial (four bytes), with the channel number and name the window shows.
struct EntryLayout {
    int base = 0;
    int typeAt = 0;
    int dateAt = 0;
    int serialAt = 0;
    int channel = 0;
    const char* name = "";
};
// Byte s of a stream based at cell B: cell B + s / 4, byte index s % 4.
struct BytePosition {
    int cell = 0;
    int index = 0;
    bool operator==(const BytePosition&) const = default;
};
BytePosition PositionOf(int base, int s);
// The seven positions an entry writes, in the order type, date low, date high, serial 1..4.
std::array<BytePosition, 7> WritePositions(const EntryLayout& entry);

constexpr int StreamCells = 11;
constexpr int MainUnitStream = 769;
constexpr int MultiSensorStream = 775;
// The IR module of slot n (1..3).
int IrStream(int slot);
// The entries of a module of that kind in that slot, in row order; none for other kinds.
std::vector<EntryLayout> EntriesOf(int kind, int slot);

// One sensor row of the window.
struct SensorRecord {
    int Kind = 255; // 255: no sensor in this row
    int Channel = 255;
    QString ChannelName;
    int SensorType = 255;
    std::uint32_t InstallDate = 0;
    std::uint32_t Serial = 0;
};
// The row of an entry, from the eleven cells of its stream (44 bytes).
SensorRecord RecordOf(const EntryLayout& entry, int kind,
                      const std::array<std::uint8_t, 4 * StreamCells>& stream);

// A serial box: 0..2147483647, or "---" for none (4294967295); nullopt for any other text.
std::optional<std::uint32_t> SerialFromText(const QString& text);

} // namespace certificate
