/*
 * Connects the catalogue to the shared link state, through which slot selection, commands and cell
 * reads pass their address and results.
 */
#include "blocks/BlockLink.h"

#include "core/CodeTables.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/LinkState.h"

namespace blocklink {

bool vocSensorFitted() {
    return modMain::ModuleTypeInCurrentDevice(4) == modulekind::VocSensor;
}

int blockOfName(const QString& name) {
    return modBlock::GetBlockNumber(name, linkState().ModuleType, vocSensorFitted());
}

// Recomputes the address at once, so that DeviceAddress never lags behind the slot chosen here.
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
    // CellBytes is read from index 1. The copy happens even without an answer, so callers must
    // check answered first.
    for (int k = 0; k < 4; ++k)
        read.data[k] = s.CellBytes[k + 1];
    return read;
}

} // namespace blocklink
