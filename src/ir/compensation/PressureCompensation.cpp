/*
 * Converts pressure-compensation settings between typed text, signed 16-bit values and four-byte
 * module cells, and exchanges those cells with the module. Typed tables can be sorted, then become
 * a list of cell writes that is sent in order; tables read back hold an empty optional for each
 * unanswered cell. The conversions in namespace ir keep no state. The functions in
 * pressurecompensation depend on the shared link state, where a raw command leaves its answer.
 */
#include "ir/compensation/PressureCompensation.h"

#include "core/NumberText.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"

#include <cmath>
#include <limits>
#include <utility>

namespace ir {

namespace {

// ReadTable and WriteCells repeat these cell numbers as literals, so a change of layout must be
// made there too.
constexpr int FirstGasCell = 160;
constexpr int FirstPressureCell = 165;
constexpr int FirstReadingCell = 170;
constexpr std::uint8_t InUse = 0;
constexpr std::uint8_t NotInUse = 255;
constexpr std::int32_t CellOffset = 32768;

// Rounds to the nearest whole number, in the default rounding mode halves to even (2.5 gives 2),
// and accepts -32768..32767. The finiteness check comes before the cast because converting an
// infinity or NaN to an integer is undefined.
std::optional<std::int32_t> fitted(double scaled) {
    const double rounded = std::nearbyint(scaled);
    if (!std::isfinite(rounded) || rounded < -CellOffset || rounded > CellOffset - 1)
        return std::nullopt;
    return std::int32_t(rounded);
}

// Low byte first, after adding the offset: 10132 becomes 42900, stored as 148, 167. The value must
// already have passed fitted, since higher bits are simply cut off.
channelblock::CellData wordCell(std::int32_t value, std::uint8_t flag) {
    const auto v = std::uint32_t(value + CellOffset);
    return {std::uint8_t(v), std::uint8_t(v >> 8), 0, flag};
}

// A gas or pressure box: blank gives the no-number bytes, a number its cell, anything else nothing.
std::optional<channelblock::CellData>
flaggedCell(const QString& text, bool inUse,
            const std::function<std::optional<std::int32_t>(double)>& toCell) {
    const std::uint8_t flag = inUse ? InUse : NotInUse;
    // A blank box keeps its flag. Its bytes 255, 255 are also those of 32767, the top of the
    // range, so the two cannot be told apart in the cell.
    if (text.trimmed().isEmpty())
        return channelblock::CellData{255, 255, 0, flag};
    const auto typed = modMain::NumberBoxValue(text);
    const auto value = typed ? toCell(*typed) : std::nullopt;
    if (!value)
        return std::nullopt;
    return wordCell(*value, flag);
}

double sortKey(const QString& text) {
    // Infinity puts blank or unreadable boxes last. Two of them compare as equal, so neither is
    // moved ahead of the other.
    return modMain::NumberBoxValue(text).value_or(std::numeric_limits<double>::infinity());
}

// Selection sort of one side of the table by the numbers in `texts`: the smallest remaining (the
// first of equal ones) is swapped into each position with its flag and the readings at
// reading(position, k), k = 0..4.
void sortSide(std::array<QString, CompensationPoints>& texts, std::array<bool, CompensationPoints>& flags,
              std::array<QString, CompensationReadings>& readings, int (*reading)(int, int),
              const std::function<void()>& step) {
    for (int at = 0; at < CompensationPoints; ++at) {
        int smallest = at;
        for (int k = at + 1; k < CompensationPoints; ++k)
            if (sortKey(texts[std::size_t(k)]) < sortKey(texts[std::size_t(smallest)]))
                smallest = k;
        if (smallest != at) {
            std::swap(texts[std::size_t(at)], texts[std::size_t(smallest)]);
            std::swap(flags[std::size_t(at)], flags[std::size_t(smallest)]);
            // The readings must move with their heading. Swapping pressures 0 and 2 exchanges
            // readings 0..4 with 10..14; swapping gases 0 and 2 exchanges 0, 5, 10, 15, 20 with 2,
            // 7, 12, 17, 22.
            for (int k = 0; k < CompensationPoints; ++k)
                std::swap(readings[std::size_t(reading(at, k))], readings[std::size_t(reading(smallest, k))]);
        }
        if (step)
            step();
    }
}

} // namespace

// Code 2 gives two decimals, 255 gives tens with no decimals, and 7 or -1 falls back to no
// decimals.
CompensationScale::CompensationScale(int decimalsCode)
    : decimals_(decimalsCode >= 0 && decimalsCode <= 4 ? decimalsCode : 0), tens_(decimalsCode == 255) {}

// With two decimals 1234 shows as 12.34, in tens as 12340. The product is widened to 64 bits so it
// cannot overflow.
QString CompensationScale::text(std::int32_t cellValue) const {
    return tens_ ? QString::number(std::int64_t(cellValue) * 10)
                 : format(cellValue / std::pow(10.0, decimals_));
}

// The number is already in shown units, so tens are not applied again here.
QString CompensationScale::format(double typed) const {
    return QString::number(typed, 'f', decimals_);
}

// The inverse of text, with the loss that rounding brings: in tens, a typed 12345 becomes 1234 and
// shows again as 12340.
std::optional<std::int32_t> CompensationScale::cellValue(double typed) const {
    return fitted(tens_ ? typed / 10 : typed * std::pow(10.0, decimals_));
}

QString PressureText(std::int32_t tenths) {
    return QString::number(tenths / 10.0, 'f', 1);
}

// 1013.25 hPa scales to 10132.5, which rounds to the even 10132 and shows as 1013.2.
std::optional<std::int32_t> PressureTenths(double hpa) {
    return fitted(hpa * 10);
}

// Entries that are not in use count as well: a single unanswered cell makes the table incomplete.
bool CompensationTable::complete() const {
    for (const auto& e : gases)
        if (!e.value)
            return false;
    for (const auto& e : pressures)
        if (!e.value)
            return false;
    for (const auto& r : readings)
        if (!r)
            return false;
    return true;
}

std::vector<int> FallingReadings(const CompensationTable& table) {
    std::vector<int> falling;
    for (int p = 1; p < CompensationPoints; ++p) {
        // Only direct neighbours are compared. With pressure 1 out of use, rows 0 and 2 are not
        // checked against each other.
        if (!table.pressures[std::size_t(p - 1)].inUse || !table.pressures[std::size_t(p)].inUse)
            continue;
        for (int g = 0; g < CompensationPoints; ++g) {
            const auto& before = table.readings[std::size_t(5 * (p - 1) + g)];
            const auto& at = table.readings[std::size_t(5 * p + g)];
            // Equal readings do not count as falling. For p = 2 and g = 3, reading 13 is compared
            // with reading 8.
            if (table.gases[std::size_t(g)].inUse && before && at && *before > *at)
                falling.push_back(5 * p + g);
        }
    }
    return falling;
}

void SortCompensationTable(TypedCompensationTable& t, const std::function<void()>& step) {
    // Pressures are the rows of the readings and gases the columns, so the two index functions
    // differ only in which argument is multiplied by 5. The lambdas must stay free of captures to
    // convert to the plain function pointer sortSide takes.
    sortSide(
        t.pressures, t.pressureInUse, t.readings, [](int p, int g) { return 5 * p + g; }, step);
    sortSide(
        t.gases, t.gasInUse, t.readings, [](int g, int p) { return 5 * p + g; }, step);
}

std::optional<std::vector<CellWrite>> CompensationCells(const TypedCompensationTable& t,
                                                        const CompensationScale& scale) {
    const auto concentration = [&scale](double typed) { return scale.cellValue(typed); };
    std::vector<CellWrite> cells;
    for (int i = 0; i < CompensationPoints; ++i) {
        const auto gas = flaggedCell(t.gases[std::size_t(i)], t.gasInUse[std::size_t(i)], concentration);
        const auto pressure =
            flaggedCell(t.pressures[std::size_t(i)], t.pressureInUse[std::size_t(i)], PressureTenths);
        // One bad box discards the whole list, so the caller never gets a partial table to send.
        if (!gas || !pressure)
            return std::nullopt;
        cells.push_back({FirstGasCell + i, *gas});
        cells.push_back({FirstPressureCell + i, *pressure});
        for (int j = 0; j < CompensationPoints; ++j) {
            const auto typed = modMain::NumberBoxValue(t.readings[std::size_t(5 * i + j)]);
            const auto value = typed ? scale.cellValue(*typed) : std::nullopt;
            // Unlike a gas or pressure, a reading may not be blank.
            if (!value)
                return std::nullopt;
            cells.push_back({FirstReadingCell + 5 * i + j, wordCell(*value, 0)});
        }
    }
    return cells;
}

CompensationMode ModeOfOption(int option) {
    // Expects 0..3: even options are computed by the board, odd ones by the sensor, and 2 and 3
    // are multipoint. Option 2 gives 85 and 90.
    return {option % 2 == 0 ? ComputedByBoard : ComputedBySensor, option < 2 ? OnePointCode : MultipointCode};
}

int OptionOfMode(std::optional<std::uint8_t> computedBy, bool onePoint) {
    if (computedBy == ComputedByBoard)
        return onePoint ? 0 : 2;
    if (computedBy == ComputedBySensor)
        return onePoint ? 1 : 3;
    // An unanswered mode byte also ends here, whatever onePoint says.
    return 1;
}

} // namespace ir

namespace pressurecompensation {

namespace {

// Tells about the latest command only, so it must be asked before another one is sent.
bool answered() {
    return !linkState().NoAnswer;
}

std::optional<std::int32_t> valueOf(const std::optional<CellData>& cell) {
    return cell ? std::optional(channelblock::decodeOffset16((*cell)[0], (*cell)[1])) : std::nullopt;
}

ir::CompensationEntry entryOf(const std::optional<CellData>& cell) {
    // An unread cell counts as not in use, and so does a flag byte other than 0.
    return {valueOf(cell), cell && (*cell)[3] == 0};
}

} // namespace

std::optional<CellData> ReadModeCell() {
    return modulecells::read(62);
}

// An unanswered cell does not stop the reading; it leaves its value empty, which complete() then
// reports. A full pass calls step 25 times.
ir::CompensationTable ReadTable(const std::function<void()>& step) {
    ir::CompensationTable table;
    for (int p = 0; p < ir::CompensationPoints; ++p) {
        table.gases[std::size_t(p)] = entryOf(modulecells::read(160 + p));
        table.pressures[std::size_t(p)] = entryOf(modulecells::read(165 + p));
        for (int g = 0; g < ir::CompensationPoints; ++g) {
            table.readings[std::size_t(5 * p + g)] = valueOf(modulecells::read(170 + 5 * p + g));
            if (step)
                step();
        }
    }
    return table;
}

bool WriteMode(const ir::CompensationMode& mode) {
    // The chain stops at the first failure, so the store is sent only after both bytes were taken.
    return modulecells::writeByte(62, 2, mode.computedBy) && modulecells::writeByte(62, 3, mode.kind) &&
           modulecells::store();
}

bool WriteReferencePressure(std::int32_t tenths) {
    // tenths must lie in -32768..32767, as PressureTenths delivers it; anything else would wrap in
    // the 16-bit cast.
    return modulecells::writeWord(62, 0, std::uint16_t(tenths + 32768));
}

// A result below cells.size() means the save stopped early; the cells before that point have
// already been written and are not restored.
int WriteCells(const std::vector<ir::CellWrite>& cells, const std::function<void()>& step) {
    int written = 0;
    for (const ir::CellWrite& c : cells) {
        // The module echoes the bytes it took; any other echo ends the save.
        if (!modulecells::writeCell(c.cell, c.data))
            return written;
        ++written;
        if (step && c.cell >= 170)
            step();
    }
    return written;
}

std::optional<std::int32_t> ReadCurrentPressure() {
    // The answer arrives in the shared link state, so no other command may come between this
    // request and the decoding below.
    modRozkazy::ReadCell(24, 2);
    if (!answered())
        return std::nullopt;
    const LinkState& s = linkState();
    return channelblock::decodeOffset16(s.Answer[1], s.Answer[2]);
}

std::optional<std::int32_t> ReadConcentration() {
    modRozkazy::ReadChannelResult(0);
    if (!answered())
        return std::nullopt;
    const LinkState& s = linkState();
    return channelblock::decodeOffset16(s.Answer[1], s.Answer[2]);
}

} // namespace pressurecompensation
