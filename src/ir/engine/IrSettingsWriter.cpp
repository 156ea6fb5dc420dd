/*
 * Writes one setting to the module and mirrors what the module then reports in the shared state.
 * WriteIrSetting looks up the cell, sends the value, optionally stores it, reads the cell back and
 * passes the result to keep. IrSettingValue reads the same fields that keep fills, so the two
 * switches must agree on where each setting lives.
 */
#include "ir/engine/IrSettingsWriter.h"

#include "core/ModuleKinds.h"
#include "ir/engine/IrState.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"

namespace ir {

namespace {

// Covers only the settings held as 32-bit integers. GasType, Unit and Decimals are bytes and give
// nullptr, so callers must handle those three before dereferencing the result.
std::int32_t* globalOf(IrSetting setting) {
    IrState& s = irState();
    switch (setting) {
    case IrSetting::Divider:
        return &s.IrDivider;
    case IrSetting::Rounder:
        return &s.IrRounder;
    case IrSetting::Rounder1:
        return &s.IrRounder1;
    case IrSetting::DeltaPpm:
        return &s.IrDeltaPpm;
    case IrSetting::ZeroShift:
        return &s.IrZeroShift;
    case IrSetting::ZeroGas:
        return &s.IrZeroGas;
    default:
        return nullptr;
    }
}

void keep(IrSetting setting, std::int32_t value) {
    switch (setting) {
    case IrSetting::GasType:
        deviceStatus().IrGasType = std::uint8_t(value);
        return;
    case IrSetting::Unit:
        irState().IrUnit = std::uint8_t(value);
        return;
    case IrSetting::Decimals:
        irState().IrDecimals = std::uint8_t(value);
        return;
    default:
        *globalOf(setting) = value;
    }
}

bool writeAnswered() {
    return !linkState().NoAnswer;
}

// Words travel low byte first: 1000 is sent as 232 and 3, and read back as 232 + 256 * 3.
std::optional<std::int32_t> writeAndReadBack(const SettingCell& at, std::int32_t value) {
    if (at.word)
        modRozkazy::WriteCellWord(at.cell, at.byteIndex, std::uint8_t(value), std::uint8_t(value >> 8));
    else
        modRozkazy::WriteCellByte(at.cell, at.byteIndex, std::uint8_t(value));
    // An unanswered write ends here, before the store command is sent. Nothing is returned if the
    // store or the read fails either, although the module may already hold the new value.
    if (!writeAnswered() || (at.stored && !modulecells::store()))
        return std::nullopt;
    const auto cell = modulecells::read(at.cell);
    if (!cell)
        return std::nullopt;
    const auto byte = [&](int k) { return std::int32_t((*cell)[std::size_t(at.byteIndex + k)]); };
    return at.word ? byte(0) + 256 * byte(1) : byte(0);
}

} // namespace

// Rounder and Rounder1 share one cell, at bytes 0 and 2: cell 68 for a stand-alone sensor, cell 16
// for a slot module.
SettingCell CellOf(IrSetting setting, std::uint8_t moduleType) {
    const int rangeCells = modulekind::isStandAloneIr(moduleType) ? 66 : 14;
    switch (setting) {
    case IrSetting::GasType:
        return {256, 0, false, true};
    case IrSetting::Unit:
        return {256, 2, false, true};
    case IrSetting::Decimals:
        return {256, 3, false, true};
    case IrSetting::DeltaPpm:
        return {rangeCells, 0, true, true};
    case IrSetting::Divider:
        return {rangeCells + 1, 0, true, true};
    case IrSetting::Rounder:
        return {rangeCells + 2, 0, true, true};
    case IrSetting::Rounder1:
        return {rangeCells + 2, 2, true, true};
    case IrSetting::ZeroShift:
        return {60, 0, true, false};
    case IrSetting::ZeroGas:
        break;
    }
    return {264, 0, true, false};
}

std::optional<std::int32_t> WriteIrSetting(IrSetting setting, std::int32_t value) {
    const SettingCell at = CellOf(setting, linkState().ModuleType);
    // Checked before Busy is set, because the byte casts further down would silently cut a larger
    // value: 256 would go out as 0.
    if (value < 0 || value > (at.word ? 65535 : 255))
        return std::nullopt;
    SetBusyWithMenus(true);
    const auto readBack = writeAndReadBack(at, value);
    // The state takes the value read back, not the one asked for, and does so while Busy is still
    // set. Busy is released whether or not the module answered.
    if (readBack)
        keep(setting, *readBack);
    SetBusyWithMenus(false);
    return readBack;
}

std::int32_t IrSettingValue(IrSetting setting) {
    switch (setting) {
    case IrSetting::GasType:
        return deviceStatus().IrGasType;
    case IrSetting::Unit:
        return irState().IrUnit;
    case IrSetting::Decimals:
        return irState().IrDecimals;
    default:
        return *globalOf(setting);
    }
}

} // namespace ir
