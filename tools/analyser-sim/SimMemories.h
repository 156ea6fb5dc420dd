#pragma once

#include "SimModule.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

namespace sim {

// Faults of single cells of a module's settings memory (memory type 0), for the cell commands
// 16 (byte), 17 (read), 18 (word) and 19 (whole cell):
// - a cell in silentCells answers none of them;
// - a cell in readOnly keeps its value: a slot module answers [code, cell lo, cell hi, 162, 0...],
//   a main unit echoes the frame as if it had taken the write.
// nullopt for frames these faults leave alone.
std::optional<QByteArray> answerCellFault(SimModule& module, bool mainUnit, const QByteArray& frame);

// A byte of a certificate stream: stream byte s of base cell B lies in cell B + s / 4, byte s % 4.
void setStreamByte(SimModule& module, int baseCell, int s, std::uint8_t value);

// An electrochemical module (type 33): serial number in cell 3, six gas channels (blocks at
// 256 + 16 ch, types 9, 10, 11, 12, 13, 14), the rest of its 1024 cells erased (255).
void loadErasedElchModule(SimModule& module, std::uint32_t serial = 22000456);
// A multi-sensor module (type 112): serial number in cell 3, channels 5 O2, 6 Tox1 (CO),
// 7 Tox2 (NO), the rest of its 1024 cells erased (255).
void loadErasedMultiSensorModule(SimModule& module, std::uint32_t serial = 23000789);

// Certificate cells 769..811 of a main unit: the main unit's O2, Tox1 and Tox2 sensors (stream
// at 769), the multi-sensor module's (stream at 775, its O2 type in the byte it shares with the
// third byte of Tox2's serial) and the IR sensor of slot 1 (802); slots 2 and 3 hold none (255).
void loadCertificateCells(SimModule& mainUnit);

} // namespace sim
