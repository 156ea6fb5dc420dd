/*
 * Sends the calibration points, date, reference pressure and characteristic curves to the module,
 * and reads the factory points and the curves back. Points and curves are taken from the shared IR
 * state, and a whole set is range-checked before its first frame. Concentrations and curve entries
 * pass through VerifiedWriter, which compares the echo, while the other cells count as written
 * once answered. A sequence stops at its first failed write, and the cells written before that
 * keep their new content.
 */
#include "ir/newer/NewerIrWrites.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/AppState.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/engine/CalibrationRecord.h"
#include "ir/engine/IrDevice.h"
#include "ir/engine/IrFileNames.h"
#include "ir/engine/IrState.h"
#include "ir/newer/NewerIrSettings.h"
#include "ir/newer/NewerIrVariant.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"

namespace modCalibrationIR {

namespace {

// Kept in byte 3 of a point's concentration cell, beside the three value bytes.
constexpr std::uint8_t PointActive = 0;
constexpr std::uint8_t PointInactive = 255;

// Judges the latest exchange only, so it has to be asked before another command is sent.
bool answered() {
    return !linkState().NoAnswer;
}

bool isOffset24(std::int32_t value) {
    return value >= ir::Offset24Min && value <= ir::Offset24Max;
}

// The value must have passed isOffset24, as bits above the third byte are dropped. With the base
// of 8388608 that writeCurve takes off again, 1000 becomes 8389608, bytes 232, 3 and 128.
CellData offset24Cell(std::int32_t value, std::uint8_t byte3 = 0) {
    const auto v = std::uint32_t(value - ir::Offset24Min);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), byte3};
}

// Unverified: answered is enough.
bool writeCell(int cell, const CellData& data) {
    modRozkazy::WriteCell(cell, data[0], data[1], data[2], data[3]);
    return answered();
}

bool writePoints(bool factory) {
    IrState& s = irState();
    // A pass of its own, so that a bad value in row 11 is found before row 1 is overwritten.
    for (int i = 1; i <= ir::CalRows; ++i)
        for (const int column : {ir::PointConcentration, ir::PointCh1, ir::PointCh2})
            if (!isOffset24(s.IrCalPoints[i][column]))
                return false;
    // Row i of a set sits at its first cell + i - 1.
    const ir::IrVariant cells = ir::newerTwoChannelIrVariant();
    const int concentrationCell = factory ? cells.factoryConcentrationCell : cells.userConcentrationCell;
    const int ch1Cell = factory ? cells.factoryCh1Cell : cells.userCh1Cell;
    const int ch2Cell = factory ? cells.factoryCh2Cell : cells.userCh2Cell;
    // One writer serves all rows, so its failure count adds up over the 11 concentrations instead
    // of starting again at each.
    VerifiedWriter writer;
    for (int i = 1; i <= ir::CalRows; ++i) {
        const std::uint8_t flag = s.IrCalPointActive[i][ir::PointTicked] ? PointActive : PointInactive;
        // The conditions run left to right and stop at the first failure, so Ch1 is sent only
        // after the concentration was taken, and Ch2 only after Ch1 was answered.
        if (writer.write(concentrationCell + i - 1, offset24Cell(s.IrCalPoints[i][ir::PointConcentration],
                                                                 flag)) != VerifiedWriter::Result::Taken ||
            !writeCell(ch1Cell + i - 1, offset24Cell(s.IrCalPoints[i][ir::PointCh1])) ||
            !writeCell(ch2Cell + i - 1, offset24Cell(s.IrCalPoints[i][ir::PointCh2])))
            return false;
        // Copied row by row once its three cells went through; after a later failure the finished
        // rows already show their new factory values.
        if (factory) {
            s.IrCalPoints[i][ir::FactoryConcentration] = s.IrCalPoints[i][ir::PointConcentration];
            s.IrCalPoints[i][ir::FactoryCh1] = s.IrCalPoints[i][ir::PointCh1];
        }
    }
    return true;
}

bool writeCurve(int firstCell, int column, const char* name, ir::CalibrationRecord* record) {
    IrState& s = irState();
    // All entries are checked first, so a value that does not fit cannot leave a mixture of old
    // and new curve in the module.
    for (const auto& entry : s.IrCharacteristic)
        if (!isOffset24(entry[ir::EntryCalculated]))
            return false;
    VerifiedWriter writer;
    for (int k = 0; k < ir::CharacteristicEntries; ++k) {
        ShowInStatusPanel(QStringLiteral("RizuZA calibration, %1 curve. Saving point #%2 of 256")
                              .arg(QString::fromLatin1(name))
                              .arg(k));
        const CellData data = offset24Cell(s.IrCharacteristic[k][ir::EntryCalculated]);
        // Taken means that the four echoed bytes equal data, which is why the column below can be
        // computed from data.
        if (writer.write(firstCell + k, data) != VerifiedWriter::Result::Taken)
            return false;
        // The echo, bytes 3..6 little-endian, as the module holds the entry.
        s.IrCharacteristic[k][column] = std::int32_t(std::int64_t(data[0]) + 256 * data[1] + 65536 * data[2] +
                                                     16777216LL * data[3] - 8388608);
        if (record)
            record->addEntry(s.IrCharacteristic[k][ir::EntryConcentration],
                             s.IrCharacteristic[k][ir::EntryCalculated]);
    }
    return true;
}

} // namespace

// Only a differing echo is retried; a missing answer ends the call at once. The count is never
// reset, so it covers all writes made through the same object.
VerifiedWriter::Result VerifiedWriter::write(int cell, const CellData& data) {
    for (;;) {
        modRozkazy::WriteCell(cell, data[0], data[1], data[2], data[3]);
        const LinkState& s = linkState();
        if (s.NoAnswer)
            return Result::NoAnswer;
        bool echoed = true;
        for (std::size_t k = 0; k < 4; ++k)
            echoed = echoed && s.Answer[3 + k] == data[k];
        if (echoed)
            return Result::Taken;
        // Tested before counting: the 255th mismatch is still counted and the cell sent again, the
        // 256th ends the operation.
        if (failures_ == MaxFailures)
            return Result::TooManyFailures;
        ++failures_;
        // The first 20 mismatches are re-sent without a message.
        if (failures_ >= FirstShownFailure)
            prompter().message(Prompter::Icon::None, modMain::DefaultTitle(),
                               modMain::DictText(QStringLiteral("TxtMsg_p_072")) + u' ' +
                                   QString::number(failures_),
                               Prompter::Buttons::Ok);
    }
}

bool OdeslijPunktyKalibracyjne() {
    return writePoints(false);
}

bool OdeslijPunktyKalibracyjneFactory() {
    return writePoints(true);
}

bool OdeslijDateKalibracji(const QDate& day) {
    const qint64 d = QDate(1899, 12, 30).daysTo(day);
    // The day number must fit the two bytes written below. Day 45000 is sent as 200 and 175, since
    // 175 * 256 + 200 = 45000.
    if (d < 0 || d > 65535)
        return false;
    if (!writeCell(1, {std::uint8_t(d % 256), std::uint8_t(d / 256), 0, 0}))
        return false;
    // Reached only when the date was answered, so a False from here on leaves the new date in cell
    // 1.
    modRozkazy::WriteCellByte(5, 0, 170);
    return answered();
}

bool StoreReferencePressure() {
    modRozkazy::ReadCell(24, 2);
    if (!answered())
        return false;
    const LinkState& s = linkState();
    // Copied before the write below, whose own answer arrives in the same link state.
    const std::uint8_t low = s.Answer[1], high = s.Answer[2];
    ir::NewerIrSettings& settings = ir::newerIrSettings();
    // Bytes 149 and 167 make 42901, less 32768 is 10133, or 1013.3 hPa. The setting changes before
    // the write and keeps the new value even if that goes unanswered; the module gets the raw
    // bytes, offset included.
    settings.referencePressure = low + 256 * high - 32768;
    modRozkazy::WriteCellWord(62, 0, low, high);
    return answered();
}

bool UsuwajZerowanie(std::uint8_t channel) {
    modRozkazy::RemoveChannelZeroing(channel);
    // Without an answer to the removal nothing is stored.
    if (!answered())
        return false;
    modRozkazy::SendControlCode(0);
    return answered();
}

bool OdeslijTabeleKalibracyjna(const IrCalPointRecords& records) {
    const QString where = QStringLiteral("OdeslijTabeleKalibracyjna");
    ir::CalibrationRecord record;
    if (!record.create(ir::WorkingFolder(), records, irState(), false)) {
        modMain::ReportError(where, record.error());
        return false;
    }
    const bool written = writeCurve(768, ir::EntryActive, "ACTIVE", &record);
    record.close();
    RedrawStatusBar();
    // Asked after close, so an error from any stage of the record can be reported. It does not
    // change the result, which speaks for the curve in the module alone.
    modMain::ReportError(where, record.error());
    return written;
}

bool OdeslijTabeleKalibracyjnaFactory() {
    const bool written = writeCurve(512, ir::EntryFactory, "FACTORY", nullptr);
    RedrawStatusBar();
    return written;
}

bool ReadFactoryPoints() {
    IrState& s = irState();
    bool all = true;
    const auto read = [&all](int cell) {
        const auto data = modulecells::read(cell);
        // Keeps reading after a lost answer; one miss is enough to make the final result False.
        all = all && data.has_value();
        return data;
    };
    const auto valueOf = [](const std::optional<CellData>& c) {
        return c ? channelblock::decodeOffset24((*c)[0], (*c)[1], (*c)[2]) : ir::NoValue;
    };
    const ir::IrVariant cells = ir::newerTwoChannelIrVariant();
    for (int i = 1; i <= ir::CalRows; ++i) {
        ShowInStatusPanel(QStringLiteral("Reading factory calibration gases #%1").arg(i));
        const auto concentration = read(cells.factoryConcentrationCell + i - 1);
        const auto ch1 = read(cells.factoryCh1Cell + i - 1);
        const auto ch2 = read(cells.factoryCh2Cell + i - 1);
        s.IrCalPoints[i][ir::FactoryConcentration] = valueOf(concentration);
        s.IrCalPoints[i][ir::FactoryCh1] = valueOf(ch1);
        s.IrCalPoints[i][ir::FactoryCh2] = valueOf(ch2);
        // Active needs both an answer and a byte 3 of exactly 0; any other byte counts as
        // inactive, not just 255.
        s.IrCalPointActive[i][ir::FactoryPointActive] = concentration && (*concentration)[3] == PointActive;
    }
    RedrawStatusBar();
    return all;
}

int CzytajCharakterystykeIR() {
    // The device object lives for this call only; the variant tells it which cells belong to this
    // module.
    ir::IrDevice device(ir::newerTwoChannelIrVariant());
    return device.CzytajCharakterystykeIR();
}

} // namespace modCalibrationIR
