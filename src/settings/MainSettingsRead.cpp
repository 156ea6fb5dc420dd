/*
 * Fills MainSettingsValues from the analyser, cell by cell, and from the settings file.
 * ReadMainSettings fixes the order; for each cell the Reader asks the link, picks the answer out
 * of the shared link state and lets the table decide which settings take which bytes. Copy 0 is
 * the value as read and copy 1 the one a save will send. ReadComplete ends up false when a setting
 * that can be written was not read, and WriteMainSettings then refuses to save.
 */
#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "link/Commands.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "settings/FuelNameText.h"
#include "settings/MainSettingsDevice.h"
#include "settings/MainSettingsIni.h"

namespace modSettings {

namespace {

// The rows of the table that have elements in `cell` on this device.
template <typename Visit> void forEachElementIn(int cell, const MainUnit& unit, Visit visit) {
    for (const SettingRow& row : SettingRows()) {
        if (row.cell < 0)
            continue;
        // This goes over count, not writtenCount, so elements that are read but never written are
        // visited too.
        for (int e = 0; e < row.count; ++e) {
            const Place place = PlaceOf(row, e, unit);
            if (place.cell == cell)
                visit(row, e, place);
        }
    }
}

// Holds references into the values it fills, so these must outlive it; unit_ follows values.unit.
class Reader {
public:
    explicit Reader(MainSettingsValues& values) : v_(values), unit_(values.unit) {}

    // Reads a cell and takes the settings it holds. False when it went unanswered and a
    // setting in it is read guarded: the read stops, and the cell's settings keep their values.
    bool read(int cell) {
        modRozkazy::ReadCell(cell);
        const LinkState& s = linkState();
        // The link state counts the bytes of a cell from 1, the table from 0.
        const Cell bytes{s.CellBytes[1], s.CellBytes[2], s.CellBytes[3], s.CellBytes[4]};
        const bool answered = !s.NoAnswer;
        bool guarded = false;
        // This pass only looks for guarded rows, so that a stop happens before any setting of the
        // cell has changed.
        forEachElementIn(cell, unit_, [&](const SettingRow& row, int, const Place&) {
            if (Applies(row.read, unit_))
                guarded = guarded || row.guardedRead;
        });
        if (!answered && guarded) {
            v_.ReadComplete = false;
            return false;
        }
        if (answered)
            v_.CellsAsRead[cell] = bytes;
        forEachElementIn(cell, unit_, [&](const SettingRow& row, int e, const Place& place) {
            if (!Applies(row.read, unit_))
                return;
            // A cell with only read-only settings, such as 71 with the pressure limit, does not
            // block a later save when it goes unanswered.
            if (!answered && Applies(row.write, unit_))
                v_.ReadComplete = false;
            take(row, e, bytes, place);
        });
        return true;
    }

    // Looks at the last cell read, so it must be called before the next read.
    std::uint8_t lastByte(int index) const { return linkState().CellBytes[index + 1]; }

    void readGasRoute() {
        modMain::ReadConfigBits();
        // NoAnswer belongs to the latest exchange and is taken over before anything else is sent.
        v_.GasRouteRead = !linkState().NoAnswer;
        if (!v_.GasRouteRead)
            v_.ReadComplete = false;
        const auto& bits = deviceStatus().ConfigBits;
        for (int e = 0; e < RowOf(Setting::GasRouteFlags).count; ++e)
            setRead(RowOf(Setting::GasRouteFlags), e, bits[std::size_t(e)]);
    }

    void readResultKeys() {
        for (Setting s : {Setting::ResultHead, Setting::ResultSize, Setting::ResultSizeMB})
            v_.pair(s).setBoth(ReadIniNumber(RowOf(s)));
    }

private:
    void setRead(const SettingRow& row, int element, qint64 value) {
        SettingPair<qint64>& p = v_.pair(row.id, element);
        // Rows marked copy 0 only leave copy 1 as it was, so a reread does not replace the value
        // waiting to be saved.
        p[0] = value;
        if (!row.copy0Only)
            p[1] = value;
    }

    void take(const SettingRow& row, int element, const Cell& bytes, const Place&) {
        if (row.encoding == Encoding::Text20) {
            const QString chunk = FromWindows1250(QByteArray(reinterpret_cast<const char*>(bytes.data()), 4));
            // Four bytes of Windows-1250 are four characters: chunk 2 replaces characters 8..11 in
            // both copies.
            for (int copy = 0; copy < 2; ++copy)
                v_.FuelName[copy].replace(4 * element, 4, chunk);
            return;
        }
        setRead(row, element, DecodeElement(row, bytes, PlaceOf(row, element, unit_)));
    }

    MainSettingsValues& v_;
    const MainUnit& unit_;
};

// Ten cells in a row: five with the name, then five with the fuel's numbers, 20..29 or 400..409 on
// a mini analyser.
bool readFuel(Reader& r, const MainUnit& unit) {
    const int base = PlaceOf(RowOf(Setting::FuelName), 0, unit).cell;
    for (int k = 0; k < 10; ++k)
        if (!r.read(base + k))
            return false;
    return true;
}

// One factor a cell, so 14 reads from cell 533, or 384 on a mini analyser.
bool readFactors(Reader& r, const MainUnit& unit) {
    const SettingRow& row = RowOf(Setting::PpmToMgFactors);
    for (int i = 0; i < row.count; ++i)
        if (!r.read(PlaceOf(row, i, unit).cell))
            return false;
    return true;
}

std::uint8_t channelType(int cell) {
    modRozkazy::ReadCell(cell);
    return linkState().CellBytes[1];
}

// Must name the same charsets as savesIniFuelName, or a name saved to the file would not be read
// back.
bool readsIniFuelName() {
    const qint16 charset = appState().Lang.intCharset;
    return charset == 136 || charset == 204;
}

} // namespace

// False means that a guarded cell stopped the read. True alone does not mean that everything was
// read: unguarded cells that went unanswered show only in ReadComplete.
bool ReadMainSettings(MainSettingsValues& values) {
    values.unit = MainUnit::current();
    values.ReadComplete = true;
    values.CellsAsRead.clear();
    values.GasRouteRead = false;
    const MainUnit& unit = values.unit;
    Reader r(values);

    // Cell 0 also holds the display aux flags, wherever the CPU keeps them there.
    r.read(0);
    // The flag is the top bit of byte 3 of cell 0, which the link state still holds at this point.
    values.SeTargetPageFlag = (r.lastByte(3) & 0x80) != 0;
    if (unit.isMiniAnalyser())
        r.read(70);
    if (unit.hasFuelPages() && !readFuel(r, unit))
        return false;
    values.ChannelType0 = channelType(256);
    if (!unit.isMiniAnalyser())
        values.ChannelType6 = channelType(352);
    if (unit.hasFuelPages() && !readFactors(r, unit))
        return false;
    // Results of read are ignored where no setting in the cell is read guarded, because it cannot
    // return false there.
    r.read(61);
    r.read(14);
    // Comes after readFuel, which sets both copies from the cells; the name from the file then
    // replaces them.
    if (readsIniFuelName())
        values.FuelName.setBoth(FuelNameField(ReadIniFuelName()));
    if (Applies(RowOf(Setting::SensorConditionInZeroing).read, unit))
        r.read(13);
    for (int cell : {2, 69, 65, 66})
        if (!r.read(cell))
            return false;

    // Displays.
    r.read(62);
    r.read(63);
    r.read(67);

    // Service settings: gas route, pressure limit, auxiliary channel.
    r.readGasRoute();
    r.read(71);
    if (Applies(RowOf(Setting::AuxGasFlags).read, unit))
        r.read(68);
    // NOx is measured where NO is.
    SettingPair<qint64>& nox = values.pair(Setting::AuxGasFlags, 6);
    // Both copies of flag 6 are taken from flag 4, after cell 68 so that the bit read for flag 6
    // is overridden.
    nox = values.pair(Setting::AuxGasFlags, 4);
    // Cells 126 and 127 hold the two times, 128 the flags and 129..144 the sixteen cut-offs.
    for (int cell = 126; cell <= 144; ++cell)
        r.read(cell);

    r.readResultKeys();
    if (!r.read(5))
        return false;
    return r.read(51);
}

} // namespace modSettings
