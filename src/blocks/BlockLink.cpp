#include "blocks/BlockLink.h"

#include "core/CodeTables.h"
#include "core/Encodings.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/LinkState.h"

namespace blocklink {

std::uint8_t typeInCurrentDevice(int position) {
    const LinkState& s = linkState();
    const int device = s.DeviceAddress / 16;
    if (position < 0 || position >= int(s.ModuleTable[device].size()))
        return 255;
    return s.ModuleTable[device][position][0];
}

std::uint8_t typeAtDeviceAddress() {
    return typeInCurrentDevice(linkState().DeviceAddress % 16);
}

bool isCpuWithSlots(int type) {
    return type >= 224 && type <= 254;
}

bool isCpu(int type) {
    return (type >= 144 && type <= 159) || isCpuWithSlots(type);
}

bool vocSensorFitted() {
    return typeInCurrentDevice(4) == 43;
}

int blockOfName(const QString& name) {
    return modBlock::GetBlockNumber(name, linkState().ModuleType, vocSensorFitted());
}

bool versionAtLeast(const QString& version, const QString& minimum) {
    return modMain::IsVersionAtLeast(version, minimum).value_or(false);
}

void selectSlot(std::uint8_t slot) {
    linkState().Slot = slot;
    modMain::ComputeDeviceAddress();
}

void sendIdentify() {
    modRozkazy::SendCommand(linkState().DeviceAddress, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 3, 8);
}

CellRead readCell(int cell, std::uint8_t memoryType) {
    modRozkazy::ReadCell(cell, memoryType);
    const LinkState& s = linkState();
    CellRead read;
    read.answered = !s.NoAnswer;
    for (int k = 0; k < 4; ++k)
        read.data[k] = s.CellBytes[k + 1];
    return read;
}

} // namespace blocklink
