/*
 * Lists the addresses and moves the analyser to a free one. The new address is written and read
 * back before the link state follows it.
 */
#include "link/AddressChange.h"

#include "link/Commands.h"
#include "link/Detection.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"

namespace modMain {

namespace {
constexpr int AddressCell = 5;
constexpr std::uint8_t AddressByte = 3;
} // namespace

QStringList ChangeAddressItems() {
    QStringList items;
    for (std::uint8_t d = 1; d <= 15; ++d)
        items.append(DeviceListText(d));
    return items;
}

AddressChangeResult ChangeRs485Address(const QStringList& items, int chosenIndex) {
    LinkState& s = linkState();
    s.SkipDetection = true;
    if (s.NoAnswer)
        NawiazKontakt();
    s.SkipDetection = false;

    if (chosenIndex < 0 || chosenIndex >= items.size() || chosenIndex > 14 ||
        !items.at(chosenIndex).endsWith(QStringLiteral("---")))
        return AddressChangeResult::Occupied;

    // Index 2 means address 3, stored as 48; address 15 gives 240, which still fits a byte.
    const std::uint8_t address = std::uint8_t(chosenIndex + 1);
    const std::uint8_t stored = std::uint8_t(address * 16);
    modRozkazy::WriteCellByte(AddressCell, AddressByte, stored);
    modRozkazy::ReadCell(AddressCell);
    // CellBytes is filled from index 1, hence the + 1.
    if (s.NoAnswer || s.CellBytes[AddressByte + 1] != stored)
        return AddressChangeResult::NotWritten;
    // Sent before ComputeDeviceAddress, so it still goes to the old DeviceAddress.
    modRozkazy::SendControlCode(0);
    s.Rs485Address = address;
    ComputeDeviceAddress();
    return AddressChangeResult::Changed;
}

} // namespace modMain
