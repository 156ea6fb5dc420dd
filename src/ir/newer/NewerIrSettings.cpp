/*
 * Reads the newer IR module's settings cell by cell into a fresh NewerIrSettings, then replaces
 * the shared instance and hands the answered values on to the state the older engine works from. A
 * lost answer leaves its field empty and turns the result False, but the remaining cells are still
 * read. ReadRegulation is the short form: it refreshes amplitudes and potentiometers directly in
 * the shared instance and leaves the other fields alone.
 */
#include "ir/newer/NewerIrSettings.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/AppState.h"
#include "core/ModuleKinds.h"
#include "ir/engine/IrModuleSettings.h"
#include "ir/engine/IrState.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"

namespace ir {

NewerIrSettings& newerIrSettings() {
    static NewerIrSettings settings;
    return settings;
}

// Assigns over the one object, so references already taken from newerIrSettings() stay valid and
// see the emptied fields. The IR state filled by keep is not touched.
void resetNewerIrSettings() {
    newerIrSettings() = NewerIrSettings{};
}

QString ReferencePressureText(const NewerIrSettings& settings) {
    // The lock is tested first, so it hides the pressure whether or not one was read. Otherwise
    // 10133 is shown as "1013.3".
    if (settings.pressureLock())
        return QStringLiteral("Lock");
    if (!settings.referencePressure)
        return QStringLiteral("---");
    return QString::number(*settings.referencePressure / 10.0, 'f', 1);
}

} // namespace ir

namespace modCalibrationIR {

namespace {

using channelblock::CellData;
using ir::NewerIrSettings;

// Low byte first: bytes 44 and 1 give 44 + 256 * 1 = 300. The caller must keep first + 1 inside
// the cell.
std::int32_t word(const CellData& cell, int first) {
    return cell[std::size_t(first)] + 256 * cell[std::size_t(first + 1)];
}

std::int32_t offset24(const CellData& cell) {
    return channelblock::decodeOffset24(cell[0], cell[1], cell[2]);
}

// What was answered into the state the older engine shares; the rest keeps what it held.
void keep(const NewerIrSettings& read) {
    IrState& s = irState();
    if (read.calibrationDate)
        s.IrCalibrationDate = *read.calibrationDate;
    // An empty value leaves the target alone, so a lost answer does not erase what the older
    // engine already held.
    const auto set = [](auto& target, const auto& value) {
        if (value)
            target = *value;
    };
    set(s.IrDeltaPpm, read.deltaPpm);
    set(deviceStatus().IrGasType, read.gas);
    // The unit is the exception: unread, it becomes 255 instead of keeping its former value.
    s.IrUnit = read.unit.value_or(255);
    set(s.IrDecimals, read.decimals);
    set(s.IrZeroShift, read.zeroShift);
    set(s.IrZeroGas, read.zeroGas);
    set(s.IrDivider, read.divider);
    set(s.IrRounder, read.rounder);
    set(s.IrRounder1, read.rounder1);
    set(s.IrCo2Correction, read.co2Correction);
    set(s.IrCh4Correction, read.ch4Correction);
    set(s.IrO2Correction, read.o2Correction);
    set(s.IrX20, read.x20);
}

// Both potentiometers come from one cell, so they are known or unknown together.
void readPotentiometers(NewerIrSettings& read, const std::optional<CellData>& pots) {
    read.potBase = pots ? std::optional((*pots)[0]) : std::nullopt;
    read.potAux = pots ? std::optional((*pots)[1]) : std::nullopt;
}

std::optional<std::int32_t> offset24Of(const std::optional<CellData>& data) {
    return data ? std::optional(offset24(*data)) : std::nullopt;
}

} // namespace

bool ReadRegulation() {
    NewerIrSettings& read = ir::newerIrSettings();
    read.amplitudeBase = offset24Of(modulecells::read(8));
    read.amplitudeAux = offset24Of(modulecells::read(9));
    readPotentiometers(read, modulecells::read(7));
    // Only the amplitudes decide the result; an unanswered cell 7 empties both potentiometer
    // fields and can still give True.
    return read.amplitudeBase && read.amplitudeAux;
}

bool CzytajNastawyIR() {
    ShowInStatusPanel(modMain::DictText(QStringLiteral("frmSIRA_011")));
    // Collected apart from the shared instance, so that no field of an earlier pass can survive as
    // if it had just been read.
    NewerIrSettings read;
    bool all = true;
    const auto cellOf = [&all](int cell) {
        // The read comes before the update of all, so an earlier failure never suppresses a later
        // read.
        const auto data = modulecells::read(cell);
        all = all && data.has_value();
        return data;
    };
    const auto wordOf = [&cellOf](int cell) {
        const auto data = cellOf(cell);
        return data ? std::optional(word(*data, 0)) : std::nullopt;
    };
    // The cell counts days from 30 December 1899: 2 is 1 January 1900.
    if (const auto day = wordOf(1))
        read.calibrationDate = QDate(1899, 12, 30).addDays(*day);
    read.deltaPpm = wordOf(14);
    if (const auto identity = modulecells::identify()) {
        const std::uint8_t type = modMain::ModuleTypeAtDeviceAddress();
        // Firmware major 1 on type 21 gives level 2, which is enough for NewerZeroGasRulesOf to
        // choose ppm.
        read.protocolLevel = (*identity)[2] + (modulekind::isIrTwoChannelNewer(type) ? 1 : 0);
        read.firmwareMinor = (*identity)[3];
    } else {
        all = false;
    }
    if (const auto descriptor = cellOf(256)) {
        read.gas = (*descriptor)[0];
        read.unit = (*descriptor)[2];
        read.decimals = (*descriptor)[3];
    }
    read.zeroShift = wordOf(60);
    read.zeroGas = wordOf(264);
    read.divider = wordOf(15);
    if (const auto rounders = cellOf(16)) {
        read.rounder = word(*rounders, 0);
        read.rounder1 = word(*rounders, 2);
    }
    read.co2Correction = wordOf(17);
    read.ch4Correction = wordOf(18);
    read.o2Correction = wordOf(19);
    if (const auto x20 = cellOf(80))
        read.x20 = offset24(*x20);
    if (const auto pressure = cellOf(62)) {
        // The word carries an offset of 32768, so that 42901 means 10133, that is 1013.3 hPa.
        read.referencePressure = word(*pressure, 0) - 32768;
        read.pressureModeByte = (*pressure)[2];
        read.pressureCompensationLock = (*pressure)[2] == 85;
    }
    ModuleState& m = moduleState();
    for (int ch = 0; ch <= 9; ++ch) {
        // Channel 0 is cell 268 and channel 9 is cell 412. Unlike the values passed through keep,
        // an unanswered time clears the earlier one.
        const auto cell = cellOf(256 + 16 * ch + 12);
        m.AvrTimes[std::size_t(ch)] = cell ? std::optional((*cell)[0]) : std::nullopt;
    }
    readPotentiometers(read, cellOf(7));
    read.amplitudeBase = offset24Of(cellOf(8));
    read.amplitudeAux = offset24Of(cellOf(9));
    read.lampDac = wordOf(4);
    if (const auto lamp = cellOf(61)) {
        read.lampFrequency = (*lamp)[0];
        read.lampDuty = (*lamp)[1];
    }
    // This is channel 0's averaging cell again: byte 0 holds the time, byte 1 the gas.
    if (const auto gas = cellOf(268))
        read.calibrationGas = (*gas)[1];
    // Replaced even after a partly failed pass; the empty fields then tell which values are
    // unknown.
    ir::newerIrSettings() = read;
    keep(read);
    RedrawStatusBar();
    return all;
}

} // namespace modCalibrationIR
