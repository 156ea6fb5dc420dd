#pragma once

#include <QString>

#include <array>
#include <cstdint>

// What the program talks to: module names, device counts, and the small readers of the
// main unit's configuration, serial number and status that every window needs.

// What those readers last found. One instance; tests reset it with resetDeviceStatus().
struct DeviceStatusState {
    // The main unit's cell 0: work-mode byte (255 offline) and pin layout (255 unread).
    std::uint8_t CpuWorkMode = 255;
    std::uint8_t HardwareVariant = 255;
    // Bits of the main unit's configuration byte, bit 0 first, each 0 or 1.
    std::array<std::uint8_t, 8> ConfigBits{};
    // Status page 1 of a stand-alone IR sensor.
    std::uint8_t StatusPotBase = 255;
    std::uint8_t StatusPotAux = 255;
    std::uint8_t StatusHeater = 255;
    std::uint8_t StatusHealth = 255;
    // Gas code of the target's cell 256 (IR modules).
    std::uint8_t IrGasType = 255;
    // The last module named was an analogue-input module.
    bool RoroRuSeen = false;
    // Byte 0 of cells 70..79 of the target, read when the analogue-output window opens.
    std::array<std::uint8_t, 10> Cells70To79{255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
};

DeviceStatusState& deviceStatus();
void resetDeviceStatus();

namespace modMain {

// The name of a module type, with the gas of an IR sub-type and, when withVersion is set
// and the type is not 255, ", " and the version text of (device, slot). Sets RoroRuSeen
// for analogue-input modules and clears it otherwise.
QString GetModuleName(std::uint8_t typeCode, std::uint8_t subType, std::uint8_t device, std::uint8_t slot,
                      bool withVersion);
// An item of the RS485 device lists: "n. " and the name of device n's main unit with its
// version, or "n. ---" when no main unit was detected there.
QString DeviceListText(std::uint8_t device);
// The product name of the main unit by edition.
QString GetProductName(bool generationII);
// IR or electrochemical module at (device, slot): the modules with a calibration window.
bool IsSensorModule(std::uint8_t device, std::uint8_t slot);
// A main unit was detected at the device: its type is neither 0 nor 255.
bool IsDevicePresent(std::uint8_t device);
// Devices with a main unit: 1..15 in RS485 mode, else device 0 (0 or 1).
std::uint8_t CountDevices();
// Rs485Address when that device is present, else the lowest present device, else 0.
std::uint8_t PickRs485Address();
// Rs485Address := PickRs485Address(), DeviceAddress recomputed and the port configured for
// that device's baud rate: the part of refilling the RS485 device list that is no window's.
void SelectRs485Device();

// Cell 0 of the target: work-mode byte and pin layout (CpuWorkMode 255 while offline).
void ReadCpuConfig();
// Cell 3 of the target as eight digits; "---" while offline.
QString ReadSerialNumber();
// Status page 1 of the target into StatusPotBase, StatusPotAux, StatusHeater, StatusHealth.
void ReadDeviceStatus(bool suppressWarning);
// The main unit's configuration byte, in the layout its firmware uses. The writer sends no
// store command and tells whether every write it sent was answered.
void ReadConfigBits();
bool WriteConfigBits();
// Byte 0 of cells 70..79 of the target, unless the analogue-output module is served directly.
void ReadCells70To79();
// Confirms with the identify command that the module at Slot is of the expected type.
bool CheckModuleType(std::uint8_t expectedType);
// Confirms that a main unit answers at Slot 0 of the current device.
bool CheckCpuModule();

} // namespace modMain

namespace modFactory {

// Copies the gas code of cell 256 into byte 0 of cell 79, keeping bytes 1..3 as read.
// Nothing is written unless both cells were read.
void CopyChannelGasType();

} // namespace modFactory
