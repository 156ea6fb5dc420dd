/*
 * Checks the edited settings and sends them to the analyser, with some also going to the settings
 * file. WriteMainSettings refuses first when offline, after an incomplete read or on a value out
 * of limits, and only then writes in a fixed order through MainSettingsWriter, which takes copy 1
 * of each value. An unanswered guarded write ends the save through stopped(); an unguarded one is
 * only collected for the outcome. The link state's NoAnswer flag tells after each write which case
 * holds.
 */
#include "blocks/BlockRanges.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/SettingsFile.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "settings/FuelNameText.h"
#include "settings/MainSettingsDevice.h"
#include "settings/MainSettingsIni.h"

namespace modSettings {

namespace {

using Result = SaveOutcome::Result;

// Builds the bytes from the table and sends them as a whole cell, one byte or two bytes. The
// narrower forms are for cells where the other bytes must stay as they are in the analyser. The
// bool results mean "carry on", not "answered".
class MainSettingsWriter {
public:
    explicit MainSettingsWriter(MainSettingsValues& values) : v_(values), unit_(values.unit) {}

    // Whole-cell write of every setting the cell holds; bytes no setting holds are written 0.
    bool cell(int cell) {
        Cell bytes{0, 0, 0, 0};
        bool guarded = false;
        std::vector<SettingElement> written;
        for (const SettingRow& row : SettingRows()) {
            if (row.cell < 0 || !Applies(row.write, unit_))
                continue;
            for (int e = 0; e < row.writtenCount; ++e) {
                const Place place = PlaceOf(row, e, unit_);
                if (place.cell != cell)
                    continue;
                // One guarded setting makes the whole cell guarded.
                guarded = guarded || row.guardedWrite;
                written.push_back({row.id, e});
                if (row.encoding == Encoding::Text20)
                    putFuelNameChunk(e, bytes);
                else
                    EncodeElement(row, v_.value(row.id, 1, e), bytes, place);
            }
        }
        // The write goes out even if no row matched, as four zeros, so callers test the write
        // condition where a cell may have no written setting.
        modRozkazy::WriteCell(cell, bytes[0], bytes[1], bytes[2], bytes[3]);
        return answered(cell, guarded, written);
    }

    // One byte of a setting: the byte holding element `element` (a whole bit field byte).
    bool byteOf(Setting setting, int element = 0) {
        const SettingRow& row = RowOf(setting);
        const Place place = PlaceOf(row, element, unit_);
        // The whole row is encoded, not just one element, so a bit field byte carries all its
        // flags: for AuxGasFlags, element 8 selects byte 1 with flags 8..15.
        const Cell bytes = fieldBytes(row, place.cell);
        modRozkazy::WriteCellByte(place.cell, std::uint8_t(place.byte), bytes[place.byte]);
        return answered(place.cell, row.guardedWrite, elementsIn(row, place, 1));
    }

    // Two bytes of a setting from the byte of element `element` on.
    bool wordOf(Setting setting, int element = 0) {
        const SettingRow& row = RowOf(setting);
        const Place place = PlaceOf(row, element, unit_);
        const Cell bytes = fieldBytes(row, place.cell);
        // The field must start at byte 2 or lower, since the next byte is sent with it.
        // AuxParamFlags sends bytes 1 and 2; its flags 14 and 15 are not written elements and go
        // out as 0.
        modRozkazy::WriteCellWord(place.cell, std::uint8_t(place.byte), bytes[place.byte],
                                  bytes[place.byte + 1]);
        return answered(place.cell, row.guardedWrite, elementsIn(row, place, 2));
    }

    // The gas route goes out as the CPU's configuration byte; the save carries on without it.
    void configBits() {
        // The call passes no values: WriteMainSettings puts the flags into the device status just
        // before it.
        if (modMain::WriteConfigBits())
            return;
        for (int e = 0; e < RowOf(Setting::GasRouteFlags).writtenCount; ++e)
            unanswered_.push_back({Setting::GasRouteFlags, e});
    }

    // The cell of the guarded write that went unanswered, -1 as long as there was none.
    int failedCell() const { return failedCell_; }
    const std::vector<SettingElement>& unanswered() const { return unanswered_; }

private:
    // The written elements of a row that sit in `cell`, in their places; other bytes 0.
    Cell fieldBytes(const SettingRow& row, int cell) const {
        Cell bytes{0, 0, 0, 0};
        for (int e = 0; e < row.writtenCount; ++e) {
            const Place place = PlaceOf(row, e, unit_);
            if (place.cell == cell)
                EncodeElement(row, v_.value(row.id, 1, e), bytes, place);
        }
        return bytes;
    }

    void putFuelNameChunk(int chunk, Cell& bytes) const {
        const QByteArray text = ToWindows1250(FuelNameField(v_.FuelName[1]));
        // Needs a converted name of at least 20 bytes, because chunk 4 reads bytes 16..19.
        for (int k = 0; k < 4; ++k)
            bytes[k] = std::uint8_t(text.at(4 * chunk + k));
    }

    // The written elements of a row in `byteCount` bytes from `from`.
    std::vector<SettingElement> elementsIn(const SettingRow& row, const Place& from, int byteCount) const {
        std::vector<SettingElement> elements;
        for (int e = 0; e < row.writtenCount; ++e) {
            const Place place = PlaceOf(row, e, unit_);
            // With one byte from byte 1 of AuxGasFlags this gives elements 8..15, so one
            // unanswered byte marks all eight flags.
            if (place.cell == from.cell && place.byte >= from.byte && place.byte < from.byte + byteCount)
                elements.push_back({row.id, e});
        }
        return elements;
    }

    // An unanswered write the save does not guard is noted and the save carries on.
    bool answered(int cell, bool guarded, const std::vector<SettingElement>& written) {
        // NoAnswer describes the latest exchange, so this must directly follow the write it
        // judges.
        if (!linkState().NoAnswer)
            return true;
        if (!guarded) {
            unanswered_.insert(unanswered_.end(), written.begin(), written.end());
            return true;
        }
        failedCell_ = cell;
        return false;
    }

    MainSettingsValues& v_;
    const MainUnit& unit_;
    int failedCell_ = -1;
    std::vector<SettingElement> unanswered_;
};

// The outcome also carries the unguarded writes that went unanswered before the stop.
SaveOutcome stopped(const MainSettingsWriter& w) {
    SaveOutcome outcome;
    outcome.result = Result::WriteUnanswered;
    outcome.cell = w.failedCell();
    outcome.unanswered = w.unanswered();
    return outcome;
}

// The same charsets as in readsIniFuelName, so that the name is written to the file exactly where
// the read takes it from there.
bool savesIniFuelName() {
    const qint16 charset = appState().Lang.intCharset;
    return charset == 136 || charset == 204;
}

// The address change: in RS485 mode the analyser takes its new address with a store sent at
// once to the old one, and the module table follows it there.
void followNewAddress(std::uint8_t address) {
    LinkState& s = linkState();
    const bool moved = s.Rs485Mode;
    if (moved) {
        modRozkazy::SendControlCode(0);
        // Needs the old address as well as the new one, so it runs before the link state is
        // changed below.
        modMain::MoveDeviceEntries(s.Rs485Address, address);
    }
    s.Rs485Address = address;
    // Runs after the new address has been stored in the link state.
    modMain::ComputeDeviceAddress();
    RedrawStatusBar();
    // The main window's device list names the analyser at its new address.
    if (moved)
        callHook(detectionHooks().rebuildRs485DeviceList);
}

// The three keys are handed over in one call, with copy 1 of each value as a decimal number.
bool saveResultKeys(const MainSettingsValues& v) {
    QList<IniKeyValue> keys;
    for (Setting s : {Setting::ResultHead, Setting::ResultSize, Setting::ResultSizeMB})
        keys.append({QString::fromLatin1(RowOf(s).iniKey), QString::number(v.value(s, 1))});
    return modMain::SaveIniValues(MainSettingsSection, keys);
}

} // namespace

// Tells whether a setting's numbers take part in the save. CheckValuesFit and SettingsNotKept both
// ask here, so the same rows are checked before and after. Text is left out because it has no
// number; its callers deal with the name on their own.
bool SavedBy(const SettingRow& row, const MainSettingsValues& v) {
    if (!Applies(row.write, v.unit) || row.encoding == Encoding::Text20)
        return false;
    // The address goes to the analyser only when the user chose another.
    if (row.id == Setting::Rs485AddressSetting)
        return v.pair(row.id).changed();
    return true;
}

// Reports the first value out of limits in table order, with its element. Without this check
// encoding would cut the number: 300 in a one-byte setting would go out as 44. The default outcome
// stands for "all fit".
SaveOutcome CheckValuesFit(const MainSettingsValues& values) {
    for (const SettingRow& row : SettingRows()) {
        if (!SavedBy(row, values))
            continue;
        for (int e = 0; e < row.writtenCount; ++e)
            if (!Fits(row, values.value(row.id, 1, e))) {
                SaveOutcome outcome;
                outcome.result = Result::ValueDoesNotFit;
                outcome.setting = row.id;
                outcome.element = e;
                return outcome;
            }
    }
    return {};
}

void CopyAuxFlagsToDisplays(MainSettingsValues& values) {
    if (!values.unit.auxFirmware())
        return;
    const int gasRows = RowOf(Setting::AuxGasFlags).count;
    for (int n = 0; n < RowOf(Setting::DisplayBlocks).count; ++n) {
        // Finds the gas row of the block shown on display n. A display whose block has no such row
        // keeps its own flag.
        const auto row = modBlock::DisplayedBaseBlock(int(values.value(Setting::DisplayBlocks, 1, n)));
        if (row && *row < gasRows)
            values.set(Setting::DisplayAuxFlags, 1, values.value(Setting::AuxGasFlags, 1, *row), n);
    }
}

SaveOutcome WriteMainSettings(MainSettingsValues& v) {
    if (linkState().NoAnswer)
        return {Result::Offline};
    // A whole-cell write sends every setting of the cell, so one that was never read would
    // overwrite the analyser's value with whatever the values hold.
    if (!v.ReadComplete)
        return {Result::ReadIncomplete};
    if (const SaveOutcome fit = CheckValuesFit(v); !fit.saved())
        return fit;

    const MainUnit& unit = v.unit;
    MainSettingsWriter w(v);
    SetBusyWithMenus(true);

    if (unit.miniWorkModeWritten()) {
        // Single bytes, because cell 0 also holds the display flags and cell 70 has bytes that
        // belong to no setting. None of the three is guarded, so the results are not needed.
        w.byteOf(Setting::MiniWorkMode);
        w.byteOf(Setting::StartUpDelay);
        w.byteOf(Setting::StorageDays);
    }
    if (unit.hasFuelPages()) {
        const int fuelBase = PlaceOf(RowOf(Setting::FuelName), 0, unit).cell;
        // The name takes the first five cells and the fuel's numbers the other five; the first one
        // unanswered ends the save.
        for (int k = 0; k < 10; ++k)
            if (!w.cell(fuelBase + k))
                return stopped(w);
        const SettingRow& factors = RowOf(Setting::PpmToMgFactors);
        for (int i = 0; i < factors.writtenCount; ++i)
            if (!w.cell(PlaceOf(factors, i, unit).cell))
                return stopped(w);
    }
    if (savesIniFuelName())
        modMain::SaveIniValue(MainSettingsSection, QString::fromLatin1(RowOf(Setting::FuelName).iniKey),
                              FuelNameField(v.FuelName[1]));
    // No setting in cell 2 is written guarded, so this cannot fail; a missing answer shows up in
    // unanswered().
    w.cell(2);
    if (!w.cell(69))
        return stopped(w);
    // Bytes 1..3 of cell 65 are an IR parameter of the stand-alone sensors: only byte 0 there.
    if (!(unit.isStandAloneIr() ? w.byteOf(Setting::Co2FromO2) : w.cell(65)))
        return stopped(w);
    // All three settings of cell 66 share this write condition. Without the test the cell would be
    // zeroed on other devices.
    if (Applies(RowOf(Setting::TargetTemperature).write, unit) && !w.cell(66))
        return stopped(w);
    for (int cell : {61, 14, 62, 63})
        if (!w.cell(cell))
            return stopped(w);
    if (Applies(RowOf(Setting::PurgingDisplayMode).write, unit)) {
        // Both bytes are sent before either result is looked at, so the second goes out even if
        // the first went unanswered.
        const bool purging = w.byteOf(Setting::PurgingDisplayMode);
        const bool measuring = w.byteOf(Setting::MeasurementDisplayMode);
        if (!purging || !measuring)
            return stopped(w);
    }
    // Must come before the byte of display flags is sent, which then carries the copied flags.
    CopyAuxFlagsToDisplays(v);
    if (Applies(RowOf(Setting::DisplayAuxFlags).write, unit) && !w.byteOf(Setting::DisplayAuxFlags))
        return stopped(w);
    w.byteOf(Setting::BlowBackTime);

    auto& configBits = deviceStatus().ConfigBits;
    // The device status is filled first because configBits sends from there, and configBits[1]
    // also decides about the auxiliary flags below.
    for (int b = 0; b < RowOf(Setting::GasRouteFlags).count; ++b)
        configBits[std::size_t(b)] = std::uint8_t(v.value(Setting::GasRouteFlags, 1, b) ? 1 : 0);
    w.configBits();

    // The flags forced to 1 here are set in the caller's values, so a later comparison with the
    // analyser expects them too.
    if (Applies(RowOf(Setting::AuxGasFlags).write, unit)) {
        // Without the auxiliary route no gas is measured in the auxiliary channel.
        if (configBits[1] == 0)
            for (int row = 0; row < RowOf(Setting::AuxGasFlags).count; ++row)
                v.set(Setting::AuxGasFlags, 1, 1, row);
        // Flags 0..7 and 8..15 go out as two separate bytes; the second is not sent if the first
        // went unanswered.
        if (!w.byteOf(Setting::AuxGasFlags, 0) || !w.byteOf(Setting::AuxGasFlags, 8))
            return stopped(w);
    }
    if (!w.cell(126) || !w.cell(127))
        return stopped(w);
    // Cell 128 is sent in two parts, byte 0 and then bytes 1 and 2, which leaves byte 3 alone.
    w.byteOf(Setting::AuxModeFlags);
    w.wordOf(Setting::AuxParamFlags);
    // Fourteen of the sixteen cut-offs are written, cells 129..142, each as the first two bytes of
    // its cell.
    if (Applies(RowOf(Setting::AuxCutOffs).write, unit))
        for (int i = 0; i < RowOf(Setting::AuxCutOffs).writtenCount; ++i)
            w.wordOf(Setting::AuxCutOffs, i);

    // The last write to a cell, because followNewAddress then changes the address in the link
    // state.
    if (v.pair(Setting::Rs485AddressSetting).changed()) {
        if (!w.byteOf(Setting::Rs485AddressSetting))
            return stopped(w);
        followNewAddress(std::uint8_t(v.value(Setting::Rs485AddressSetting, 1)));
    }
    saveResultKeys(v);
    SetBusyWithMenus(false);
    SaveOutcome done;
    // A save that ran to its end can still list settings whose unguarded writes had no answer.
    done.unanswered = w.unanswered();
    return done;
}

} // namespace modSettings
