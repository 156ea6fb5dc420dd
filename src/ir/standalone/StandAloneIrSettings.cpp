/*
 * Reads a stand-alone sensor's settings cell by cell into a result whose fields stay empty where a
 * cell gave no answer, then publishes that result to the shared IR state and the shared hardware
 * state. Both are filled after the last cell has been tried, so what the caller gets and what the
 * states hold come from the same pass. The status bar is redrawn once they are up to date.
 */
#include "ir/standalone/StandAloneIrSettings.h"

#include "ir/standalone/StandAloneIrCells.h"
#include "ir/standalone/StandAloneIrHardware.h"
#include "link/DetectionHooks.h"
#include "modules/base/ModuleCells.h"

namespace ir {

namespace {

namespace cells = standalone;

// Low byte first: bytes 52 and 18 give 52 + 256 * 18 = 4660. `first + 1` must still lie inside the
// cell.
std::int32_t cellWord(const channelblock::CellData& cell, int first) {
    return cell[std::size_t(first)] + 256 * cell[std::size_t(first + 1)];
}

// An unanswered cell sets its field back to the struct's default, so no value of an earlier read
// survives. IrAmplitudeWait is left alone: a wait under way keeps its count.
void keepHardware(const StandAloneIrSettings& read) {
    IrHardwareState& h = irHardware();
    const IrHardwareState defaults;
    h.IrPotBase = read.potBase.value_or(defaults.IrPotBase);
    h.IrPotAux = read.potAux.value_or(defaults.IrPotAux);
    h.IrAmplitudeBase = read.amplitudeBase.value_or(defaults.IrAmplitudeBase);
    h.IrAmplitudeAux = read.amplitudeAux.value_or(defaults.IrAmplitudeAux);
    h.IrHeaterMode = read.heaterMode.value_or(defaults.IrHeaterMode);
    h.IrHeaterPower = read.heaterPower.value_or(defaults.IrHeaterPower);
    h.IrHeaterTemperature = read.heaterTemperature.value_or(defaults.IrHeaterTemperature);
}

} // namespace

StandAloneIrSettings ReadStandAloneSettings() {
    StandAloneIrSettings read;
    IrModuleSettings& ir = read.ir;
    // The day number counts from 30 December 1899: 1 is 31 December 1899, 45000 is 15 March 2023.
    if (const auto day = readWord(cells::DateCell))
        ir.calibrationDate = QDate(1899, 12, 30).addDays(*day);
    ir.deltaPpm = readWord(cells::StepCell);
    if (const auto cell = modulecells::read(cells::DescriptorCell))
        ir.descriptor = IrModuleSettings::Descriptor{(*cell)[0], (*cell)[2], (*cell)[3]};
    ir.zeroShift = readWord(cells::ZeroShiftCell);
    ir.zeroGas = readWord(cells::ZeroGasCell);
    if (const auto cell = modulecells::read(cells::DividerCell))
        ir.divider = cells::dividerOf(*cell);
    // One cell carries two words, in bytes 0-1 and 2-3.
    if (const auto cell = modulecells::read(cells::RounderCell)) {
        ir.rounder = cellWord(*cell, 0);
        ir.rounder1 = cellWord(*cell, 2);
    }
    if (const auto cell = modulecells::read(cells::X20Cell))
        ir.x20 = cells::decodeX20(*cell);
    for (std::size_t ch = 0; ch < ir.averagingTimes.size(); ++ch)
        if (const auto cell = modulecells::read(cells::averagingCell(int(ch))))
            ir.averagingTimes[ch] = (*cell)[0];
    if (const auto cell = modulecells::read(cells::PotCell)) {
        read.potBase = (*cell)[0];
        read.potAux = (*cell)[1];
    }
    if (const auto cell = modulecells::read(cells::AmplitudeBaseCell))
        read.amplitudeBase = cells::decodeAmplitude(*cell);
    if (const auto cell = modulecells::read(cells::AmplitudeAuxCell))
        read.amplitudeAux = cells::decodeAmplitude(*cell);
    if (const auto cell = modulecells::read(cells::HeaterCell)) {
        read.heaterMode = cells::heaterModeOf((*cell)[0]);
        read.heaterPower = (*cell)[1];
        read.heaterTemperature = cells::decodeHeaterTarget(*cell);
    }
    KeepIrSettings(ir);
    keepHardware(read);
    RedrawStatusBar();
    return read;
}

} // namespace ir
