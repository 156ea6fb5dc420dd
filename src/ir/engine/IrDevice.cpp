/*
 * Writes and reads the calibration cells of a module one command at a time, and judges each by the
 * link state it leaves behind. That state describes the last command only, so an answer has to be
 * checked or copied before the next one is sent. The working points and the calculated curve come
 * from the shared IR state, and curves read back go into separate columns of it. Operations that
 * fail part way leave the cells already written as they are. Progress goes to the status panel,
 * and the window follows the busy state through the hooks.
 */
#include "ir/engine/IrDevice.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/engine/CalibrationRecord.h"
#include "ir/engine/IrFileNames.h"
#include "ir/engine/IrGrid.h"
#include "ir/engine/IrState.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"

#include <cmath>

namespace ir {

namespace {

using modMain::DictText;
using CellData = std::array<std::uint8_t, 4>;

// Counted over a whole characteristic, not for each entry.
constexpr int MaxFailedAttempts = 21;
// Byte 3 of a point's concentration cell. On reading, any value other than 0 counts as inactive.
constexpr std::uint8_t PointActive = 0;
constexpr std::uint8_t PointInactive = 255;

// Busy for the length of an operation, with the window's enabling and the menus following it.
class BusyScope {
public:
    explicit BusyScope(const IrWindowHooks& hooks) : hooks_(hooks) { set(true); }
    // Clears Busy on every way out of an operation, early returns included.
    ~BusyScope() { set(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    void set(bool on) {
        SetBusyWithMenus(on);
        callHook(hooks_.activityChanged);
    }
    // Held by reference, so the hooks must outlive the scope; the operations pass the device's own
    // member.
    const IrWindowHooks& hooks_;
};

// Speaks of the latest command only, so it has to be asked before another one is sent.
bool answered() {
    return !linkState().NoAnswer;
}

std::optional<CellData> readCell(int cell) {
    modRozkazy::ReadCell(cell);
    const LinkState& s = linkState();
    if (s.NoAnswer)
        return std::nullopt;
    // The cell's bytes start at index 1 of the link buffer. They are copied out here, so the
    // result stays valid when later commands refill it.
    return CellData{s.CellBytes[1], s.CellBytes[2], s.CellBytes[3], s.CellBytes[4]};
}

// A whole-cell write the module took: answered and, from a slot, with the data written in
// answer bytes 3..6 (a refusal puts 162 in byte 3).
bool writeTaken(int cell, const CellData& data) {
    modRozkazy::WriteCell(cell, data[0], data[1], data[2], data[3]);
    const LinkState& s = linkState();
    if (s.NoAnswer)
        return false;
    // Without a slot, an answer alone counts as success and the data is not compared.
    if (s.Slot == 0)
        return true;
    for (int k = 0; k < 4; ++k)
        if (s.Answer[std::size_t(3 + k)] != data[std::size_t(k)])
            return false;
    return true;
}

bool isOffset24(std::int32_t value) {
    return value >= Offset24Min && value <= Offset24Max;
}

// Stores the distance from Offset24Min in three bytes, low byte first: 70000 above the minimum
// gives 112, 17 and 1, as 112 + 17 * 256 + 65536 = 70000. The value must already have passed
// isOffset24, because higher bits would be cut off silently.
CellData offset24Cell(std::int32_t value, std::uint8_t byte3) {
    const auto v = std::uint32_t(value - Offset24Min);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), byte3};
}

// `first` is the index of the low byte; it is 1 for the X20 layout that leaves byte 0 alone.
std::int32_t offset24Of(const CellData& cell, int first = 0) {
    return channelblock::decodeOffset24(cell[std::size_t(first)], cell[std::size_t(first + 1)],
                                        cell[std::size_t(first + 2)]);
}

QString progress(const char* key, int index, const QString& tail) {
    return DictText(QString::fromLatin1(key)) + QStringLiteral(" #") + QString::number(index) + tail;
}

} // namespace

IrDevice::IrDevice(IrVariant variant) : variant_(variant) {}

bool IrDevice::ZapiszX20(double ch2) {
    // Rounded and range-checked while still a double, because converting an out-of-range or
    // non-finite value to an integer is undefined.
    const double v = std::nearbyint(ch2 - Offset24Min);
    if (!std::isfinite(v) || v < 0 || v > Offset24Max - Offset24Min)
        return false;
    const auto value = std::uint32_t(v);
    const std::uint8_t b0 = value % 256, b1 = (value / 256) % 256, b2 = (value / 65536) % 256;
    const int cell = variant_.x20Cell;
    // One layout fills the cell as b0, b1, b2, 0. The other puts b0, b1, b2 into bytes 1 to 3 and
    // does not touch byte 0. Either takes two commands, so a failure between them can leave the
    // cell half new.
    const bool wordsFromByte0 = variant_.x20Layout == X20Layout::WordsFromByte0;
    if (wordsFromByte0)
        modRozkazy::WriteCellWord(cell, 0, b0, b1);
    else
        modRozkazy::WriteCellByte(cell, 1, b0);
    if (!answered())
        return false;
    if (wordsFromByte0)
        modRozkazy::WriteCellWord(cell, 2, b2, 0);
    else
        modRozkazy::WriteCellWord(cell, 2, b1, b2);
    if (!answered())
        return false;
    // Sent only after both parts were answered, so a half-written value is not stored from here.
    modRozkazy::SendControlCode(0);
    if (!answered())
        return false;
    const auto back = readCell(cell);
    if (!back)
        return false;
    IrState& s = irState();
    // Set before the comparison, so after a mismatch the state still shows what the module holds.
    s.IrX20 = offset24Of(*back, wordsFromByte0 ? 0 : 1);
    // Compared as distances from Offset24Min, in 64 bits so that the subtraction cannot overflow.
    return std::int64_t(s.IrX20) - Offset24Min == std::int64_t(value);
}

bool IrDevice::UsuwajZerowanie(std::uint8_t channel) {
    BusyScope busy(hooks);
    modRozkazy::RemoveChannelZeroing(channel);
    if (!answered())
        return false;
    modRozkazy::SendControlCode(0);
    return answered();
}

bool IrDevice::ZeroChannel(std::uint8_t channel) {
    BusyScope busy(hooks);
    modRozkazy::ZeroChannel(channel, 32768);
    if (!answered())
        return false;
    modRozkazy::SendControlCode(0);
    return answered();
}

int IrDevice::firstPointCell(PointSet set) const {
    return set == PointSet::User ? variant_.userConcentrationCell : variant_.factoryConcentrationCell;
}

// Both sets are written from the same working columns; the set only chooses the target cells. The
// factory copy is therefore a second write of the current points, not a copy of the user cells.
bool IrDevice::writePoints(PointSet set) {
    BusyScope busy(hooks);
    const IrState& s = irState();
    // All values are checked before the first write, so one that does not fit leaves the module's
    // points as they were. Unticked rows are checked too, as they are also sent.
    for (int i = 1; i <= CalRows; ++i)
        for (const int column : {PointConcentration, PointCh1, PointCh2})
            if (!isOffset24(s.IrCalPoints[i][column]))
                return false;
    const bool user = set == PointSet::User;
    const int ch1Cell = user ? variant_.userCh1Cell : variant_.factoryCh1Cell;
    const int ch2Cell = user ? variant_.userCh2Cell : variant_.factoryCh2Cell;
    for (int i = 1; i <= CalRows; ++i) {
        const std::uint8_t flag = s.IrCalPointActive[i][PointTicked] ? PointActive : PointInactive;
        // Rows count from 1 and cells from the set's first cell, so row 1 lands on that cell
        // itself. The flag travels with the concentration only.
        if (!writeTaken(firstPointCell(set) + i - 1,
                        offset24Cell(s.IrCalPoints[i][PointConcentration], flag)) ||
            !writeTaken(ch1Cell + i - 1, offset24Cell(s.IrCalPoints[i][PointCh1], 0)) ||
            !writeTaken(ch2Cell + i - 1, offset24Cell(s.IrCalPoints[i][PointCh2], 0)))
            return false;
    }
    return true;
}

bool IrDevice::OdeslijPunktyKalibracyjne() {
    return writePoints(PointSet::User);
}

bool IrDevice::OdeslijPunktyKalibracyjneFactory() {
    return writePoints(PointSet::Factory);
}

bool IrDevice::OdeslijDateKalibracji(const QDate& day) {
    // Counts days from a fixed base day and must fit a word, sent low byte first: day 45000 goes
    // out as 200 and 175.
    const qint64 d = QDate(1899, 12, 30).daysTo(day);
    if (d < 0 || d > 65535)
        return false;
    return writeTaken(variant_.dateCell, {std::uint8_t(d % 256), std::uint8_t(d / 256), 0, 0});
}

// Writes the calculated curve and trusts only what it reads back. The target column is filled
// entry by entry with the values returned, so after a failure it mixes new entries with whatever
// stood there before.
bool IrDevice::writeCharacteristic(int firstCell, int column, CalibrationRecord* record) {
    IrState& s = irState();
    for (const auto& entry : s.IrCharacteristic)
        if (!isOffset24(entry[EntryCalculated]))
            return false;
    int failures = 0;
    // The index moves at the end of the body, because a failed entry sends it back to 0.
    for (int i = 0; i < CharacteristicEntries;) {
        ShowInStatusPanel(progress("TxtSIR_029", i, QStringLiteral(" (#256)")));
        const CellData data = offset24Cell(s.IrCharacteristic[i][EntryCalculated], 0);
        modRozkazy::WriteCell(firstCell + i, data[0], data[1], data[2], data[3]);
        const auto back = readCell(firstCell + i);
        if (!back || *back != data) {
            // Every failed attempt is in the record, the last one too.
            if (record)
                record->addRepetition();
            // The count is not reset by a good entry or by a restart, which is what ends the loop
            // on an unstable link.
            if (++failures >= MaxFailedAttempts) {
                prompter().message(Prompter::Icon::Error, modMain::DefaultTitle(),
                                   QString::number(failures) + u' ' + DictText(QStringLiteral("TxtSIR_030")),
                                   Prompter::Buttons::Ok);
                return false;
            }
            // Starts the whole curve over, so entries already confirmed are written, checked and
            // recorded again.
            i = 0;
            continue;
        }
        s.IrCharacteristic[i][column] = offset24Of(*back);
        if (record)
            record->addEntry(s.IrCharacteristic[i][EntryConcentration],
                             s.IrCharacteristic[i][EntryCalculated]);
        ++i;
    }
    return true;
}

bool IrDevice::OdeslijTabeleKalibracyjna(const IrGrid& grid) {
    BusyScope busy(hooks);
    const QString where = QStringLiteral("OdeslijTabeleKalibracyjna");
    CalibrationRecord record;
    // Created before anything is sent: without a record the characteristic in the module stays
    // untouched.
    if (!record.create(WorkingFolder(), grid, irState())) {
        RedrawStatusBar();
        modMain::ReportError(where, record.error());
        return false;
    }
    const bool written = writeCharacteristic(variant_.activeCharacteristicCell, EntryActive, &record);
    record.close();
    // Replaces the progress text that the writing left in the status panel.
    RedrawStatusBar();
    // A record that broke off is reported; the characteristic in the module stands as written.
    modMain::ReportError(where, record.error());
    return written;
}

bool IrDevice::OdeslijTabeleKalibracyjnaFactory() {
    BusyScope busy(hooks);
    const bool written = writeCharacteristic(variant_.factoryCharacteristicCell, EntryFactory, nullptr);
    RedrawStatusBar();
    return written;
}

int IrDevice::CzytajCharakterystykeIR() {
    BusyScope busy(hooks);
    callHook(hooks.stopButtonEnabled, false);
    IrState& s = irState();
    int unanswered = 0;
    // Reads one cell, shows the progress and counts a missing answer without stopping, so one lost
    // cell does not cost the rest.
    const auto read = [&](int cell, int phase, int index) {
        ShowInStatusPanel(progress("TxtSIR_020", index, QStringLiteral(" (%1/4)").arg(phase)));
        const auto cellData = readCell(cell);
        if (!cellData)
            ++unanswered;
        return cellData;
    };
    const auto valueOf = [](const std::optional<CellData>& cell) {
        return cell ? offset24Of(*cell) : NoValue;
    };

    // Each line pairs a first cell with the state column its values go to; phases 1 and 2 pick
    // them by phase - 1.
    const int curves[2][2] = {{variant_.activeCharacteristicCell, EntryActive},
                              {variant_.factoryCharacteristicCell, EntryFactory}};
    for (int phase = 1; phase <= 2; ++phase)
        for (int i = 0; i < CharacteristicEntries; ++i)
            s.IrCharacteristic[i][curves[phase - 1][1]] = valueOf(read(curves[phase - 1][0] + i, phase, i));

    // Ch2 is not read for the user set, unlike the factory set below.
    for (int i = 1; i <= CalRows; ++i) {
        const auto concentration = read(variant_.userConcentrationCell + i - 1, 3, i);
        const auto ch1 = read(variant_.userCh1Cell + i - 1, 3, i);
        s.IrCalPoints[i][UserConcentration] = valueOf(concentration);
        s.IrCalPoints[i][UserCh1] = valueOf(ch1);
        // Both reads are tested first, since the flag byte may only be taken from a cell that was
        // answered.
        s.IrCalPointActive[i][UserPointActive] = concentration && ch1 && (*concentration)[3] == PointActive;
    }
    for (int i = 1; i <= CalRows; ++i) {
        const auto concentration = read(variant_.factoryConcentrationCell + i - 1, 4, i);
        const auto ch1 = read(variant_.factoryCh1Cell + i - 1, 4, i);
        const auto ch2 = read(variant_.factoryCh2Cell + i - 1, 4, i);
        s.IrCalPoints[i][FactoryConcentration] = valueOf(concentration);
        s.IrCalPoints[i][FactoryCh1] = valueOf(ch1);
        s.IrCalPoints[i][FactoryCh2] = valueOf(ch2);
        // A missing Ch2 leaves its own value empty but does not make the point inactive.
        s.IrCalPointActive[i][FactoryPointActive] =
            concentration && ch1 && (*concentration)[3] == PointActive;
    }
    RedrawStatusBar();
    // A single unanswered read is enough to leave this false, though the values that did arrive
    // stay in the state.
    s.IrCharacteristicRead = unanswered == 0;
    if (unanswered > 0)
        prompter().warning(modMain::DefaultTitle(),
                           QString::number(unanswered) + u' ' + DictText(QStringLiteral("TxtIrCal_004")));
    callHook(hooks.stopButtonEnabled, true);
    return unanswered;
}

IrDevice::FactoryRestore IrDevice::RestoreFactoryCharacteristic() {
    FactoryRestore restore;
    {
        BusyScope busy(hooks);
        for (int i = 0; i < CharacteristicEntries; ++i) {
            ShowInStatusPanel(QStringLiteral("Restoring Factory Calibration, point #") +
                              QString::number(i + 1) + QStringLiteral("/256)"));
            const auto factory = readCell(variant_.factoryCharacteristicCell + i);
            // The raw bytes are passed on without decoding, so byte 3 is kept as well.
            if (!factory || !writeTaken(variant_.activeCharacteristicCell + i, *factory))
                return restore;
            // Raised only after the write was taken, so after an early end it is also the index of
            // the first entry not copied.
            ++restore.entriesCopied;
        }
    }
    // Outside the block above, so that scope has cleared Busy before this call sets it again for
    // itself.
    restore.zeroingRemoved = UsuwajZerowanie(variant_.zeroingChannel);
    return restore;
}

// Puts the values into the grid as text; of the IR state only the active flags change, and
// IrCalPoints is left alone. Stopping early leaves the rows before it new and those after it old,
// and the current row may be partly filled.
bool IrDevice::ReadCalPoints(PointSet set, IrGrid& grid) {
    BusyScope busy(hooks);
    IrState& s = irState();
    const bool user = set == PointSet::User;
    const int flagColumn = user ? UserPointActive : FactoryPointActive;
    const int ch1Cell = user ? variant_.userCh1Cell : variant_.factoryCh1Cell;
    const int ch2Cell = user ? variant_.userCh2Cell : variant_.factoryCh2Cell;
    for (int i = 1; i <= CalRows; ++i) {
        IrGridRow& row = grid.row(i);
        const auto concentration = readCell(firstPointCell(set) + i - 1);
        if (!concentration)
            return false;
        row.ticked = (*concentration)[3] == PointActive;
        s.IrCalPointActive[i][flagColumn] = row.ticked;
        const auto ch1 = readCell(ch1Cell + i - 1);
        if (!ch1)
            return false;
        row.concentration = gridConcentrationText(offset24Of(*concentration), s.IrUnit);
        row.ch1 = gridSignalText(offset24Of(*ch1));
        const auto ch2 = readCell(ch2Cell + i - 1);
        if (!ch2)
            return false;
        row.ch2 = gridSignalText(offset24Of(*ch2));
    }
    // Row 1 overrides whatever the module returned for its flag and concentration, in the grid and
    // in the state. An early return skips this.
    grid.row(1).ticked = true;
    grid.row(1).concentration = QStringLiteral("0");
    s.IrCalPointActive[1][flagColumn] = true;
    return true;
}

} // namespace ir
