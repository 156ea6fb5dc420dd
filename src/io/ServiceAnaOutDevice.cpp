/*
 * Reads and writes the calibration points, ranges, sources and output mode of the analogue
 * outputs, choosing between the stand-alone module and the CPU by the link state. Reading goes on
 * past unanswered cells and records the gap in complete, while writing stops at the first one. In
 * AoModuleMode both end after the module's points; with DkmTunnel alone they carry on with the CPU
 * cells. Success of a direct write is judged from the shared NoAnswer flag, so it has to be
 * checked before the next command goes out.
 */
#include "io/ServiceAnaOutDevice.h"

#include "core/ModuleKinds.h"
#include "io/AoModuleCommands.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace aoservice {

namespace {

int word(std::uint8_t low, std::uint8_t high) {
    return low + 256 * high;
}

bool answered() {
    return !linkState().NoAnswer;
}

bool writeWord(int cell, std::uint8_t index, std::uint16_t value) {
    modRozkazy::WriteCellWord(cell, index, std::uint8_t(value & 0xFF), std::uint8_t(value >> 8));
    return answered();
}

// Output k's order in the frames: U1..U4, then I1..I4.
constexpr std::array<int, aout::OutputCount> frameOrder{0, 2, 4, 6, 1, 3, 5, 7};

} // namespace

bool ModuleIsTarget() {
    const LinkState& s = linkState();
    return s.AoModuleMode || s.DkmTunnel;
}

ServiceReading ReadServiceSettings(std::uint8_t moduleType) {
    ServiceReading r;
    if (ModuleIsTarget()) {
        const aomodule::ModulePoints points = aomodule::ReadModuleCalibration();
        r.CalLow = points.low;
        r.CalHigh = points.high;
        for (const auto& p : points.low)
            r.complete = r.complete && p.has_value();
        // The CPU fields keep their defaults here: sources 255, no layout and no x values.
        // complete then speaks for the module's points alone.
        if (linkState().AoModuleMode)
            return r;
    } else {
        for (int k : frameOrder) {
            const auto c = modulecells::read(aout::CalibrationCell(k));
            // A failed read leaves this output's points empty and clears complete for good, but
            // the remaining outputs are still read.
            r.complete = r.complete && c;
            if (c) {
                r.CalLow[std::size_t(k)] = std::uint16_t(word((*c)[0], (*c)[1]));
                r.CalHigh[std::size_t(k)] = std::uint16_t(word((*c)[2], (*c)[3]));
            }
        }
    }
    if (const auto c = modulecells::read(aout::ConfigCell))
        r.HardwareVariant = (*c)[1];
    else
        r.complete = false;
    for (int k : frameOrder) {
        const auto c = modulecells::read(aout::XRangeCell(k));
        r.complete = r.complete && c;
        if (c) {
            r.XMin[std::size_t(k)] = aout::ValueOfStoredWord((*c)[0], (*c)[1]);
            r.XMax[std::size_t(k)] = aout::ValueOfStoredWord((*c)[2], (*c)[3]);
        }
    }
    for (int cell : {96, 97, 98, 99}) {
        const auto c = modulecells::read(cell);
        r.complete = r.complete && c;
        for (int j = 0; j < 4; ++j) {
            // Even cells hold outputs 0..3 and odd cells 4..7: byte 2 of cell 97 is output 4 * 1 +
            // 2 = 6.
            const std::size_t k = std::size_t(4 * (cell % 2) + j);
            // 255 stands in for a range code as well as a source when the cell went unanswered;
            // complete is false in that case.
            const std::uint8_t value = c ? (*c)[std::size_t(j)] : 255;
            (cell < 98 ? r.Source : r.RangeCode)[k] = value;
        }
    }
    // Other module types are not asked for this cell, so their OutputMode stays 0 and complete is
    // unaffected.
    if (modulekind::isSingleSensorCpu(moduleType)) {
        const auto c = modulecells::read(aout::OutputModeCell);
        r.complete = r.complete && c;
        r.OutputMode = c ? (*c)[0] : 0;
    }
    return r;
}

ServiceSaveResult WriteServiceSettings(const ServiceValues& v) {
    if (ModuleIsTarget()) {
        // A failure leaves before the apply command, so a partly written set of points is not
        // applied.
        if (!aomodule::WriteModuleCalibration(v.CalLow, v.CalHigh))
            return ServiceSaveResult::ModuleWriteStopped;
        aomodule::ApplyModuleSettings();
        if (linkState().AoModuleMode)
            return ServiceSaveResult::Saved;
    } else {
        // Low point at byte 0, high point at byte 2 of the same cell. The short circuit skips the
        // high point when the low one went unanswered.
        for (int k : frameOrder)
            if (!writeWord(aout::CalibrationCell(k), 0, v.CalLow[std::size_t(k)]) ||
                !writeWord(aout::CalibrationCell(k), 2, v.CalHigh[std::size_t(k)]))
                return ServiceSaveResult::CpuWriteUnanswered;
    }
    modRozkazy::WriteCellByte(aout::ConfigCell, 1, v.HardwareVariant);
    if (!answered())
        return ServiceSaveResult::CpuWriteUnanswered;
    for (int k : frameOrder)
        if (!writeWord(aout::XRangeCell(k), 0, v.XMinWord[std::size_t(k)]) ||
            !writeWord(aout::XRangeCell(k), 2, v.XMaxWord[std::size_t(k)]))
            return ServiceSaveResult::CpuWriteUnanswered;
    // Sources, then range codes: (U1, I1), (U2, I2) into cell 96 or 98, (U3, I3), (U4, I4) into 97 or 99.
    for (const auto* bytes : {&v.Source, &v.RangeCode})
        for (int pair = 0; pair < 4; ++pair) {
            // The array's address tells sources from range codes. Pair 3 of the sources goes to
            // cell 96 + 1 = 97 at byte 2, and carries elements 6 and 7.
            const int cell = (bytes == &v.Source ? 96 : 98) + pair / 2;
            modRozkazy::WriteCellWord(cell, std::uint8_t(2 * (pair % 2)), (*bytes)[std::size_t(2 * pair)],
                                      (*bytes)[std::size_t(2 * pair + 1)]);
            if (!answered())
                return ServiceSaveResult::CpuWriteUnanswered;
        }
    // Sent only once every CPU write before it was answered, and its own answer decides the result
    // too.
    modRozkazy::SendControlCode(0);
    return answered() ? ServiceSaveResult::Saved : ServiceSaveResult::CpuWriteUnanswered;
}

OutputModeWrite WriteOutputMode(std::uint8_t mode) {
    bool acknowledged = true;
    // The condition ends the loop at the first unanswered byte, and the store below is then
    // skipped by the short circuit.
    for (std::uint8_t b = 0; b < 4 && acknowledged; ++b)
        acknowledged = modulecells::writeByte(aout::OutputModeCell, b, mode);
    acknowledged = acknowledged && modulecells::store();
    // Bytes taken before the CPU fell silent stay in it: what it holds is read whatever happened.
    const std::optional<modulecells::CellData> held = modulecells::read(aout::OutputModeCell);
    OutputModeWrite result;
    result.held = modulecells::byteOf(held, 0);
    // All four bytes must match, so a cell holding the mode in byte 0 alone is not counted as
    // written. An unanswered read compares as unequal.
    result.written = acknowledged && held == modulecells::CellData{mode, mode, mode, mode};
    return result;
}

void ReleaseLockCells() {
    // All four bytes of each lock cell are cleared, and no store command follows.
    for (int cell : aout::LockCells)
        modRozkazy::WriteCell(cell, 0, 0, 0, 0);
}

int LockTimeFromText(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // "10.0" passes as 10, while "2.5", "0", "256" and an empty text all fall back to 10. The
    // range check also makes the cast below exact.
    if (!ok || !std::isfinite(value) || value != std::floor(value) || value < 1 || value > 255)
        return 10;
    return int(value);
}

int LockValueMaximum(bool digits, int k, bool firstRangeOption) {
    // Tested first because the limit in digits is the same for voltage and current outputs; k and
    // the range option matter only after this.
    if (digits)
        return 4095;
    if (!aout::IsVoltage(k))
        return 20000;
    // The range option matters for voltage outputs alone; current outputs have already returned
    // 20000.
    return firstRangeOption ? 5000 : 10000;
}

} // namespace aoservice
