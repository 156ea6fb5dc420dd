/*
 * Holds the one shared link state and the address arithmetic over its module table.
 * ComputeDeviceAddress must run after a change of slot or RS485 address, since the lookups read
 * the stored DeviceAddress.
 */
#include "link/LinkState.h"

LinkState& linkState() {
    static LinkState state;
    return state;
}

void resetLinkState() {
    linkState() = LinkState{};
}

namespace modMain {

bool AnalyserSilent() {
    const LinkState& s = linkState();
    return s.NoAnswer && !s.CommandRefused;
}

std::uint8_t ComputeDeviceAddress() {
    LinkState& s = linkState();
    if (!s.Rs485Mode)
        s.Rs485Address = 0;
    // Slot 2 at RS485 address 3 gives 50, which the lookups split again into device 3, position 2.
    s.DeviceAddress = static_cast<std::uint8_t>((s.Slot + 16 * s.Rs485Address) & 0xFF);
    return s.DeviceAddress;
}

std::uint8_t ModuleTypeInCurrentDevice(int position) {
    const LinkState& s = linkState();
    const auto& device = s.ModuleTable[(s.DeviceAddress / 16) & 15];
    return position >= 0 && position < int(device.size()) ? device[position][0] : 255;
}

std::uint8_t ModuleTypeAtDeviceAddress() {
    return ModuleTypeInCurrentDevice(linkState().DeviceAddress % 16);
}

void MoveDeviceEntries(std::uint8_t from, std::uint8_t to) {
    LinkState& s = linkState();
    from &= 15;
    to &= 15;
    // Without this return the loop would copy the device onto itself and then wipe it.
    if (from == to)
        return;
    for (int p = 0; p < 5; ++p) {
        s.ModuleTable[to][p] = s.ModuleTable[from][p];
        s.ModuleVersion[to][p] = s.ModuleVersion[from][p];
        s.ModuleVersionText[to][p] = s.ModuleVersionText[from][p];
        s.ModuleTable[from][p].fill(255);
        s.ModuleVersion[from][p].fill(255);
        s.ModuleVersionText[from][p].clear();
    }
}

} // namespace modMain
