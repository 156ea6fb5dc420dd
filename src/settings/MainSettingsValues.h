#pragma once

#include "settings/MainSettingsTable.h"
#include "settings/MainUnit.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace modSettings {

// A setting as read (copy 0) and as edited (copy 1); changed when they differ.
template <typename T> struct SettingPair {
    std::array<T, 2> copy{};
    T& operator[](int i) { return copy.at(std::size_t(i)); }
    const T& operator[](int i) const { return copy.at(std::size_t(i)); }
    bool changed() const { return copy[0] != copy[1]; }
    void setBoth(const T& value) { copy = {value, value}; }
};

// Every main setting as a pair, one pair per element of an array setting, and what the read
// learnt besides.
class MainSettingsValues {
public:
    MainSettingsValues();

    SettingPair<qint64>& pair(Setting setting, int element = 0);
    const SettingPair<qint64>& pair(Setting setting, int element = 0) const;
    qint64 value(Setting setting, int copy, int element = 0) const { return pair(setting, element)[copy]; }
    void set(Setting setting, int copy, qint64 value, int element = 0) {
        pair(setting, element)[copy] = value;
    }
    // Copy 1 := copy 0 for every element of the setting.
    void takeOver(Setting setting);

    // The 20-character field, padded with spaces.
    SettingPair<QString> FuelName;

    // The device the values were read from.
    MainUnit unit;
    // Bit 7 of cell 0 byte 3: type 152 offers the target-temperature page.
    bool SeTargetPageFlag = false;
    // Types of channels 0 and 6 (first data bytes of cells 256 and 352).
    std::uint8_t ChannelType0 = 255;
    std::uint8_t ChannelType6 = 255;
    // Every value the save writes back was answered. A save after an incomplete read would
    // send 255s or values of an earlier read, so it writes nothing.
    bool ReadComplete = false;
    // The settings cells the last read got answered, as they came, and whether it got the gas
    // route: what the save's read-back is compared with.
    std::map<int, Cell> CellsAsRead;
    bool GasRouteRead = false;

private:
    std::array<std::vector<SettingPair<qint64>>, SettingCount> pairs_;
};

} // namespace modSettings
