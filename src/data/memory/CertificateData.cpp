/*
 * Turns certificate data into the bytes a module stores and back. A type code decides the
 * certificate kind, the kind and slot select the sensor entries through EntriesOf, and each
 * entry's offsets serve both directions: WritePositions gives the cells to write, RecordOf decodes
 * a stream read. The helpers around them convert dates, serial numbers, units and ranges, and list
 * the sensor types on offer. Module types and block data come from the shared link and block
 * state, so those must be filled first.
 */
#include "data/memory/CertificateData.h"

#include "blocks/BlockState.h"
#include "core/ModuleKinds.h"
#include "link/LinkState.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace certificate {

// The tests run in order and the first match decides; a code that none of them knows becomes
// OtherKind.
int GetCertificateKind(std::uint8_t typeCode) {
    using namespace modulekind;
    if (isMiniAnalyserSensor(typeCode) || isCpuWithSlots(typeCode))
        return MainUnit;
    if (isMultiSensor(typeCode))
        return MultiSensor;
    if (isIrTwoChannel(typeCode))
        return IrModule;
    if (isElectrochemical(typeCode))
        return Electrochemical;
    return OtherKind;
}

// Slot 255 searches all four slots and returns the lowest match; another number tests just that
// slot. If only slot 2 has the kind, 255 gives 2 and 1 gives 255, which as a result means not
// found.
int FindSlotOfKindIn(const std::array<std::uint8_t, 4>& types, int kind, int slot) {
    for (int s = 0; s < 4; ++s)
        if ((slot == 255 || slot == s) && GetCertificateKind(types[std::size_t(s)]) == kind)
            return s;
    return 255;
}

// Only the low four bits of the address are used, so 18 gives 2 and the result stays within 0 to
// 15. Outside RS485 mode it is device 0.
std::uint8_t CurrentDevice() {
    const LinkState& s = linkState();
    return s.Rs485Mode ? std::uint8_t(s.Rs485Address & 15) : 0;
}

// The type code is the first byte of each slot's entry for the current device.
std::array<std::uint8_t, 4> SlotTypes() {
    const auto& device = linkState().ModuleTable[CurrentDevice()];
    return {device[0][0], device[1][0], device[2][0], device[3][0]};
}

int FindSlotOfKind(int kind, int slot) {
    return FindSlotOfKindIn(SlotTypes(), kind, slot);
}

// Returned by reference, so that the date source can be replaced; one clock is shared by all
// callers.
std::function<QDate()>& certificateClock() {
    static std::function<QDate()> clock = [] { return QDate::currentDate(); };
    return clock;
}

// Day 0 is 1900-01-01, so 1900-01-31 is 30. Dates before that, or too late for the two bytes a
// record has for them, give 0.
int TodayDayNumber() {
    const qint64 days = QDate(1900, 1, 1).daysTo(certificateClock()());
    return days >= 0 && days < 65536 ? int(days) : 0;
}

// The reverse of TodayDayNumber: 31 gives 1900-02-01, and its fallback 0 shows as 1900-01-01.
QString FormatDayNumber(int n) {
    return QDate(1900, 1, 1).addDays(n).toString(QStringLiteral("yyyy-MM-dd"));
}

// Returns byte n of the number, 1 being the lowest: 258 gives 2 for n = 1 and 1 for n = 2. The
// caller's value is rounded in place. Refused input gives 255, and the tests come before the cast
// because casting a non-finite or out-of-range double is undefined.
std::uint8_t GetValueByte(double& value, int n) {
    value = std::nearbyint(value);
    if (!std::isfinite(value) || value < 0 || value > double(NoSerial) || n < 1 || n > 4)
        return 255;
    const auto v = static_cast<std::uint32_t>(value);
    return std::uint8_t(v >> (8 * (n - 1)));
}

// The unit takes the upper five bits and the decimals the lower three: unit 3 with 2 decimals
// gives 3 * 8 + 2 = 26. An unknown or inactive block gives 255.
std::uint8_t PackUnitDecimals(int block) {
    if (!BlockCatalogueTable::isEntry(block))
        return 255;
    const BlockInfo& info = blockState().BlockTable[block];
    if (!info.Active)
        return 255;
    return std::uint8_t((info.Unit & 31) * 8 + (info.Decimals & 7));
}

// An unknown or inactive block has range 0, while an active one with divider 0 has no value, so
// callers can tell them apart. Otherwise 2500 with divider 100 gives 25, limited to MaxBlockRange.
std::optional<double> GetBlockRange(int block) {
    if (!BlockCatalogueTable::isEntry(block))
        return 0.0;
    const BlockInfo& info = blockState().BlockTable[block];
    if (!info.Active)
        return 0.0;
    if (info.Divider == 0)
        return std::nullopt;
    return std::clamp(double(info.RangeMax) / info.Divider, 0.0, MaxBlockRange);
}

// Built once, at first use. The index is not the code: code 0 stands at index 1, after the "---"
// entry with 255.
const std::array<SensorTypeEntry, SensorTypeCount>& SensorTypes() {
    static const std::array<SensorTypeEntry, SensorTypeCount> table = [] {
        std::array<SensorTypeEntry, SensorTypeCount> t{};
        const auto alphasense = [](const char* range) {
            return QStringLiteral("Alphasense, max range: ") + range;
        };
        t[0] = {255, QStringLiteral("---"), true, 0, QStringLiteral("empty")};
        t[1] = {0, QStringLiteral("O2-A2"), true, 2, alphasense("21%")};
        t[2] = {1, QStringLiteral("CO-AF"), true, 2, alphasense("10.000 ppm")};
        t[3] = {2, QStringLiteral("CO-AE"), true, 2, alphasense("10%")};
        t[4] = {3, QStringLiteral("NO-AE"), true, 2, alphasense("10.000 ppm")};
        t[5] = {4, QStringLiteral("NO2-AE"), true, 2, alphasense("1000 ppm")};
        t[6] = {5, QStringLiteral("SO2-AE"), true, 2, alphasense("10.000 ppm")};
        t[7] = {6, QStringLiteral("H2S-AE"), true, 2, alphasense("10.000 ppm")};
        return t;
    }();
    return table;
}

std::vector<SensorTypeEntry> OfferedSensorTypes() {
    std::vector<SensorTypeEntry> out;
    for (const SensorTypeEntry& entry : SensorTypes()) {
        // The first empty name ends the list, so entries must be filled without gaps.
        if (entry.name.isEmpty())
            break;
        out.push_back(entry);
    }
    return out;
}

// A table in plain text: every column padded to its widest entry, so that in a fixed-pitch font
// the heading stands over its columns (tabs would not line up with a heading of blanks).
QString SensorInfoText() {
    const std::vector<SensorTypeEntry> offered = OfferedSensorTypes();
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("LP."), QStringLiteral("Kod"), QStringLiteral("Nazwa"),
                    QStringLiteral("Aktywnosc"), QStringLiteral("Gwarancja"), QStringLiteral("Opis")});
    int ordinal = 0;
    for (const SensorTypeEntry& e : offered)
        rows.push_back({QStringLiteral("%1.").arg(++ordinal), QString::number(e.code), e.name,
                        e.active ? QStringLiteral("on") : QStringLiteral("off"), QString::number(e.warranty),
                        e.description});
    // The heading is one of the rows, so it counts towards the widths too.
    std::array<qsizetype, 6> widths{};
    for (const QStringList& row : rows)
        for (std::size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row[qsizetype(c)].size());
    QStringList lines;
    for (const QStringList& row : rows) {
        QString line;
        // The last column is left out of the padding, so lines do not end in blanks.
        for (std::size_t c = 0; c + 1 < widths.size(); ++c)
            line += row[qsizetype(c)].leftJustified(widths[c] + 1);
        lines << line + row.back();
    }
    const qsizetype ruleWidth = std::max<qsizetype>(55, lines.front().size());
    // The heading row is always there, so position 1 is directly below it.
    lines.insert(1, QString(ruleWidth, u'-'));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A cell holds four bytes, so offset 6 lies in the second cell, base + 1, at byte 2.
BytePosition PositionOf(int base, int s) {
    return {base + s / 4, s % 4};
}

// The order is type, two date bytes, four serial bytes, each number from its lowest byte up, as
// RecordOf reads them.
std::array<BytePosition, 7> WritePositions(const EntryLayout& e) {
    return {PositionOf(e.base, e.typeAt),       PositionOf(e.base, e.dateAt),
            PositionOf(e.base, e.dateAt + 1),   PositionOf(e.base, e.serialAt),
            PositionOf(e.base, e.serialAt + 1), PositionOf(e.base, e.serialAt + 2),
            PositionOf(e.base, e.serialAt + 3)};
}

// Slots 1, 2 and 3 give 802, 805 and 808; EntriesOf checks the slot before calling.
int IrStream(int slot) {
    return 802 + 3 * (slot - 1);
}

// The slot matters only for IrModule. Other kinds and IR slots outside 1 to 3 give an empty list,
// so a loop over the result does nothing.
std::vector<EntryLayout> EntriesOf(int kind, int slot) {
    switch (kind) {
    case MainUnit:
        return {{MainUnitStream, 0, 5, 7, 4, "O2"},
                {MainUnitStream, 11, 16, 18, 2, "Tox1"},
                {MainUnitStream, 22, 27, 29, 3, "Tox2"}};
    case MultiSensor:
        return {{MultiSensorStream, 7, 11, 13, 5, "O2"},
                {MultiSensorStream, 17, 22, 24, 6, "Tox1"},
                {MultiSensorStream, 28, 33, 35, 7, "Tox2"}};
    case IrModule:
        if (slot >= 1 && slot <= 3)
            return {{IrStream(slot), 9, 12, 3, 0, "Sens IR"}};
        return {};
    default:
        return {};
    }
}

SensorRecord RecordOf(const EntryLayout& e, int kind,
                      const std::array<std::uint8_t, 4 * StreamCells>& stream) {
    // Widened to unsigned 32 bits before shifting, since a byte shifted by 24 as an int could run
    // into the sign bit.
    const auto at = [&stream](int s) { return std::uint32_t(stream[std::size_t(s)]); };
    SensorRecord r;
    r.Kind = kind;
    r.Channel = e.channel;
    r.ChannelName = QString::fromLatin1(e.name);
    r.SensorType = int(at(e.typeAt));
    // Lowest byte first: the bytes 44 and 1 give 44 + 256 = 300.
    r.InstallDate = at(e.dateAt) | at(e.dateAt + 1) << 8;
    r.Serial = at(e.serialAt) | at(e.serialAt + 1) << 8 | at(e.serialAt + 2) << 16 | at(e.serialAt + 3) << 24;
    return r;
}

// Accepts "---" as NoSerial and otherwise plain digits, so " 0042 " gives 42; signs, letters and
// empty text give no value. Ten digits at most always fit in 64 bits, so the limit can be compared
// before narrowing.
std::optional<std::uint32_t> SerialFromText(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    const QString trimmed = text.trimmed();
    if (trimmed == u"---")
        return NoSerial;
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    const qulonglong value = trimmed.toULongLong();
    if (value > MaxTypedSerial)
        return std::nullopt;
    return std::uint32_t(value);
}

} // namespace certificate
