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

} // namespace modMain
