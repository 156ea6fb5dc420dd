/*
 * Compares the values a save sent with a fresh read of the analyser and lists the settings that
 * did not stay. The sent side is copy 1 of each value; the reread side is decoded again from the
 * raw cell bytes in CellsAsRead, so a cell that gave no answer counts as nothing read instead of
 * an old value. The gas route has no cell and comes from the reread copy 0.
 */
#include "core/SaveCheck.h"
#include "settings/FuelNameText.h"
#include "settings/MainSettingsDevice.h"

#include <algorithm>
#include <optional>

namespace modSettings {

namespace {

// Cells 129..144 of a mini analyser are also its smart-zeroing buffer, which it fills by itself.
bool changedByTheUnit(const MainUnit& unit, int cell) {
    return unit.isMiniAnalyser() && cell >= 129 && cell <= 144;
}

// The reader stores only answered cells in the map, so a missing key means no answer.
std::optional<Cell> cellAsRead(const MainSettingsValues& v, int cell) {
    const auto it = v.CellsAsRead.find(cell);
    return it == v.CellsAsRead.end() ? std::nullopt : std::optional(it->second);
}

// The fuel name's bytes as read; nothing when one of its cells went unanswered.
std::optional<QByteArray> fuelNameAsRead(const MainSettingsValues& v, const MainUnit& unit) {
    const SettingRow& row = RowOf(Setting::FuelName);
    QByteArray bytes;
    // Five chunks of four bytes, from five cells in a row, give the 20 bytes of the name in order.
    for (int k = 0; k < row.writtenCount; ++k) {
        const std::optional<Cell> cell = cellAsRead(v, PlaceOf(row, k, unit).cell);
        if (!cell)
            return std::nullopt;
        bytes.append(reinterpret_cast<const char*>(cell->data()), qsizetype(cell->size()));
    }
    return bytes;
}

std::optional<qint64> elementAsRead(const SettingRow& row, int element, const MainSettingsValues& v,
                                    const MainUnit& unit) {
    // This has to come before PlaceOf and DecodeElement: the row has no cell, and DecodeElement
    // throws for its encoding.
    if (row.encoding == Encoding::ConfigBit)
        return v.GasRouteRead ? std::optional(v.value(row.id, 0, element)) : std::nullopt;
    const Place place = PlaceOf(row, element, unit);
    const std::optional<Cell> cell = cellAsRead(v, place.cell);
    return cell ? std::optional(DecodeElement(row, *cell, place)) : std::nullopt;
}

} // namespace

std::vector<SettingElement> SettingsNotKept(const MainSettingsValues& sent, const SaveOutcome& outcome,
                                            const MainSettingsValues& reread) {
    const MainUnit& unit = sent.unit;
    const auto unanswered = [&outcome](const SettingElement& e) {
        return std::find(outcome.unanswered.begin(), outcome.unanswered.end(), e) != outcome.unanswered.end();
    };
    std::vector<SettingElement> notKept;
    for (const SettingRow& row : SettingRows()) {
        if (row.encoding == Encoding::Text20) {
            // The name is compared as Windows-1250 bytes, the form in which it was written, and is
            // reported as a single element 0. SavedBy is false for text, so the write condition is
            // tested directly here.
            const QByteArray asSent = ToWindows1250(FuelNameField(sent.FuelName[1]));
            if (Applies(row.write, unit) && !savecheck::Kept(asSent, fuelNameAsRead(reread, unit)))
                notKept.push_back({row.id, 0});
            continue;
        }
        // The result keys go to the settings file, not to the analyser.
        if (!SavedBy(row, sent) || row.encoding == Encoding::IniNumber)
            continue;
        // Only written elements are compared: for AuxParamFlags these are 0..13 of 16.
        for (int e = 0; e < row.writtenCount; ++e) {
            if (row.cell >= 0 && changedByTheUnit(unit, PlaceOf(row, e, unit).cell))
                continue;
            const SettingElement element{row.id, e};
            // An element whose write went unanswered is listed even if the reread value matches.
            if (unanswered(element) ||
                !savecheck::Kept(sent.value(row.id, 1, e), elementAsRead(row, e, reread, unit)))
                notKept.push_back(element);
        }
    }
    return notKept;
}

} // namespace modSettings
