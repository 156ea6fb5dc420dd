#include "link/LinkState.h"

LinkState& linkState() {
    static LinkState state;
    return state;
}

void resetLinkState() {
    linkState() = LinkState{};
}

namespace modMain {

std::uint8_t ComputeDeviceAddress() {
    LinkState& s = linkState();
    if (!s.Rs485Mode)
        s.Rs485Address = 0;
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

} // namespace modMain
