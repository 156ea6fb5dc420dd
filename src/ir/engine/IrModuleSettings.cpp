/*
 * Reads the settings of an IR module cell by cell, puts them into the shared state and formats
 * some of them for display. CzytajNastawyIR collects the answers as optionals, KeepIrSettings then
 * writes them to the IR, device and module states, and the status bar is redrawn after that. The
 * collected record is also returned, because it still tells an unanswered cell from a default,
 * which the IR state does not.
 */
#include "ir/engine/IrModuleSettings.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/Encodings.h"
#include "ir/engine/IrLiveReading.h"
#include "ir/engine/IrState.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"

namespace ir {

namespace {

using channelblock::CellData;

// The low byte comes first and the word is unsigned: bytes 10 and 1 give 10 + 256 * 1 = 266. The
// byte after `first` must also lie within the cell.
std::int32_t word(const CellData& cell, int first) {
    return cell[std::size_t(first)] + 256 * cell[std::size_t(first + 1)];
}

} // namespace

void KeepIrSettings(const IrModuleSettings& read) {
    IrState& s = irState();
    // A fresh IrState supplies the defaults, so an unanswered setting does not keep the value of a
    // module read earlier.
    const IrState defaults;
    s.IrCalibrationDate = read.calibrationDate.value_or(QDate());
    s.IrDeltaPpm = read.deltaPpm.value_or(defaults.IrDeltaPpm);
    const IrModuleSettings::Descriptor descriptor = read.descriptor.value_or(IrModuleSettings::Descriptor{});
    deviceStatus().IrGasType = descriptor.gas;
    s.IrUnit = descriptor.unit;
    s.IrDecimals = descriptor.decimals;
    s.IrZeroShift = read.zeroShift.value_or(defaults.IrZeroShift);
    s.IrZeroGas = read.zeroGas.value_or(defaults.IrZeroGas);
    s.IrDivider = read.divider.value_or(defaults.IrDivider);
    s.IrRounder = read.rounder.value_or(defaults.IrRounder);
    s.IrRounder1 = read.rounder1.value_or(defaults.IrRounder1);
    s.IrCo2Correction = read.co2Correction.value_or(defaults.IrCo2Correction);
    s.IrCh4Correction = read.ch4Correction.value_or(defaults.IrCh4Correction);
    s.IrO2Correction = read.o2Correction.value_or(defaults.IrO2Correction);
    s.IrX20 = read.x20.value_or(defaults.IrX20);
    ModuleState& m = moduleState();
    for (std::size_t ch = 0; ch < read.averagingTimes.size(); ++ch)
        m.AvrTimes[ch] = read.averagingTimes[ch];
}

std::optional<std::int32_t> readWord(int cell, int first) {
    const auto data = modulecells::read(cell);
    return data ? std::optional(word(*data, first)) : std::nullopt;
}

IrModuleSettings CzytajNastawyIR() {
    IrModuleSettings read;
    // The word counts days from 30 December 1899, so 2 stands for 1 January 1900.
    if (const auto day = readWord(1))
        read.calibrationDate = QDate(1899, 12, 30).addDays(*day);
    read.deltaPpm = readWord(14);
    if (const auto cell = modulecells::read(256))
        read.descriptor = IrModuleSettings::Descriptor{(*cell)[0], (*cell)[2], (*cell)[3]};
    read.zeroShift = readWord(60);
    read.zeroGas = readWord(264);
    read.divider = readWord(15);
    // An empty optional does not equal 0, so an unanswered divider stays empty here and only an
    // answered 0 becomes 1.
    if (read.divider == 0)
        read.divider = 1;
    // Both rounders share one cell, in bytes 0..1 and 2..3, so they are either both read or both
    // empty.
    if (const auto cell = modulecells::read(16)) {
        read.rounder = word(*cell, 0);
        read.rounder1 = word(*cell, 2);
    }
    read.co2Correction = readWord(17);
    read.ch4Correction = readWord(18);
    read.o2Correction = readWord(19);
    if (const auto cell = modulecells::read(61))
        read.x20 = channelblock::decodeOffset24((*cell)[0], (*cell)[1], (*cell)[2]);
    for (std::size_t ch = 0; ch < read.averagingTimes.size(); ++ch)
        if (const auto cell = modulecells::read(channelblock::cellOf(int(ch), channelblock::Averaging)))
            read.averagingTimes[ch] = (*cell)[0];
    KeepIrSettings(read);
    RedrawStatusBar();
    return read;
}

QString UnitText(std::optional<std::uint8_t> unit) {
    if (!unit)
        return QStringLiteral("---");
    return *unit == 0 ? QStringLiteral("ppm") : *unit == 1 ? QStringLiteral("%") : QStringLiteral("???");
}

QString ZeroShiftPpmText(std::optional<std::int32_t> zeroShift, std::optional<std::int32_t> deltaPpm) {
    if (!zeroShift || !deltaPpm || *zeroShift + *deltaPpm == 0)
        return QStringLiteral("---");
    // A shift of 30 and a step of 20 give 30 * 20 / 50 = 12 ppm, passed on below as 120 tenths.
    // The product is formed in double because two large words would overflow 32 bits.
    const double ppm = double(*zeroShift) * *deltaPpm / (*zeroShift + *deltaPpm);
    return u'(' + modMain::FormatByDecimalPoint(ppm * 10, 1) + QStringLiteral("ppm)");
}

QString ZeroGasText(std::int32_t zeroGas, const IrModuleSettings::Descriptor& descriptor,
                    bool olderFirmware) {
    // This test comes before the unit, so older firmware gets a number even when the unit code is
    // unknown.
    if (olderFirmware)
        return ConcentrationText(zeroGas, descriptor.decimals);
    if (descriptor.unit == 0)
        return QString::number(zeroGas);
    // The value is in ppm, so four decimals give %: 400 is shown as 0.0400.
    if (descriptor.unit == 1)
        return ConcentrationText(zeroGas, 4); // / 10000
    return QStringLiteral("---");
}

bool HasOlderFirmware(std::uint8_t device, std::uint8_t slot) {
    // The device is cut to its low four bits (18 becomes 2) and a slot above 4 uses entry 4, which
    // bounds both indexes into the version table.
    const auto& version = linkState().ModuleVersion[device & 15][std::min<std::size_t>(slot, 4)];
    return version[0] < 20 || version[1] == 0;
}

} // namespace ir
