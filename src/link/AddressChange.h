#pragma once

#include <QStringList>

// Moving the connected analyser to a free RS485 address: the analyser keeps its address
// x 16 in byte 3 of its main unit's cell 5.
namespace modMain {

// Fifteen items, for devices 1..15: "d. " and the main unit's name with version, or "d. ---"
// for a free address.
QStringList ChangeAddressItems();

enum class AddressChangeResult {
    Occupied,   // the chosen address holds a device; nothing was sent
    Changed,    // written, read back, stored; the program follows the new address
    NotWritten, // the read-back differed; nothing was stored
};

// Moves the current target to the address of item `chosenIndex` (0 = address 1) of
// `items`. Reconnects first (without detection) when the analyser did not answer.
AddressChangeResult ChangeRs485Address(const QStringList& items, int chosenIndex);

} // namespace modMain
