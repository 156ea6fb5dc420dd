#include "blocks/BlockLink.h"

#include "core/CodeTables.h"
#include "core/Encodings.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/LinkState.h"

namespace blocklink {

bool isCpuWithSlots(int type) {
    return type >= 224 && type <= 254;
}

bool isCpu(int type) {
    return (type >= 144 && type <= 159) || isCpuWithSlots(type);
}

bool vocSensorFitted() {
    return modMain::ModuleTypeInCurrentDevice(4) == 43;
}

int blockOfName(const QString& name) {
    return modBlock::GetBlockNumber(name, linkState().ModuleType, vocSensorFitted());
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
