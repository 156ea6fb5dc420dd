#pragma once

#include "blocks/ChannelBlockCodec.h"

#include <QString>

#include <cstdint>

// What the catalogue's steps share about the device they talk to: module types from the module
// table, name lookups in the context of the connected analyser, and the frames they send.
namespace blocklink {

// Slot position 4 of the current device holds the VOC sensor.
bool vocSensorFitted();

// Block of a short name, as the connected main unit (ModuleType) names blocks.
int blockOfName(const QString& name);

// Sets Slot and recomputes DeviceAddress.
void selectSlot(std::uint8_t slot);

// The identify command, 3 tries, an eight-byte answer, no wrong-answer box.
void sendIdentify();
// ReadCell; the data bytes as read (255 each when unanswered) and whether the read was answered.
struct CellRead {
    channelblock::CellData data{255, 255, 255, 255};
    bool answered = false;
};
CellRead readCell(int cell, std::uint8_t memoryType = 0);

} // namespace blocklink
