/*
 * Keeps both copies of every setting by setting number and element; the table's row counts size
 * the storage once, and an index outside it throws from at().
 */
#include "settings/MainSettingsValues.h"

namespace modSettings {

MainSettingsValues::MainSettingsValues() {
    for (const SettingRow& row : SettingRows())
        pairs_[std::size_t(row.id)].resize(std::size_t(row.count));
    FuelName.setBoth(QString(20, u' '));
}

SettingPair<qint64>& MainSettingsValues::pair(Setting setting, int element) {
    return pairs_.at(std::size_t(setting)).at(std::size_t(element));
}

const SettingPair<qint64>& MainSettingsValues::pair(Setting setting, int element) const {
    return pairs_.at(std::size_t(setting)).at(std::size_t(element));
}

// Reaches the numeric pairs only; the FuelName text is a separate member.
void MainSettingsValues::takeOver(Setting setting) {
    for (SettingPair<qint64>& p : pairs_.at(std::size_t(setting)))
        p[1] = p[0];
}

} // namespace modSettings
