#pragma once

#include <QString>

#include <cstdint>

// Finding out what is connected: one analyser or an RS485 bus of them, their baud rates,
// slot modules, firmware, the VOC sensor, the display/recorder module and, when no analyser
// answers, a stand-alone analogue-output module. The result is linkState().ModuleTable.
namespace modMain {

// Restarts the transmission: configures and opens the port, detects (unless SkipDetection),
// probes for the analogue-output module when no analyser answered, and refreshes the
// windows through detectionHooks(). A nested call returns at once.
void NawiazKontakt();
// Fills the module table from an empty one.
void WykryjOrvixy();
// Slots 1..3 and the VOC sensor of one analyser; one second's pause after each answered slot.
void DetectSlotModules(std::uint8_t device);
// The identity answer of a main unit, in Answer, as version parts and text of (device, 0).
void StoreCpuVersion(std::uint8_t device);
// The version text a main unit's identity bytes give (type, bytes 2, 3, 4 of the answer).
QString CpuVersionText(std::uint8_t type, std::uint8_t byte2, std::uint8_t byte3, std::uint8_t byte4);
// Warns when the device's main unit asks for a newer version of this program.
void CheckProgramVersion(std::uint8_t device);
// Sets DkmDisplay and DkmTunnel.
void DetectDkmModule();
// Position 4 of the device (255: the device of DeviceAddress): the VOC sensor or empty.
void DetectVocSensor(std::uint8_t device);
// 1, with AoModuleMode set, when the stand-alone analogue-output module answers; else 0.
int ProbeAoModule();

} // namespace modMain
