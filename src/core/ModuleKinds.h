#pragma once

#include <cstdint>

// What kind of module a module type code (ModuleTypeCode) stands for. Every range of codes
// the program tests is named here once; the module table, the windows, the menus and the
// block catalogue ask these.
namespace modulekind {

// Read through the main unit at slot position 4; never addressed itself.
constexpr std::uint8_t VocSensor = 43;

// Slot modules.
bool isIrTwoChannel(std::uint8_t type);      // 16..20
bool isIrTwoChannelNewer(std::uint8_t type); // 21..22
bool isIrModule(std::uint8_t type);          // 16..22: either IR module; its sub-type is a gas
bool isIrFamily(std::uint8_t type);          // 16..31: what the calibration menu takes for IR
bool isElectrochemical(std::uint8_t type);   // 32..47
bool isSensorModule(std::uint8_t type);      // 16..47: IR or electrochemical, calibrated in a window
bool isTemperature(std::uint8_t type);       // 48..63
bool isPressure(std::uint8_t type);          // 64..79
bool isFlow(std::uint8_t type);              // 80..95
bool isAnalogueInput(std::uint8_t type);     // 104..111
bool isMultiSensor(std::uint8_t type);       // 112..127

// Main units: stand-alone IR sensors and the mini analyser.
bool isStandAloneIr(std::uint8_t type);              // 25..30
bool isMiniAnalyserSensor(std::uint8_t type);        // 27..30: the mini analyser and the sensors built on it
bool isVelirE(std::uint8_t type);                    // 28..29
bool isVelirHostrand(std::uint8_t type);             // 30
bool isVelirEOrHostrand(std::uint8_t type);          // 28..30: the nine-channel sensors
bool isStandAloneIrThreeChannel(std::uint8_t type);  // 25..27: IR, reference and temperature channels only
bool keepsIrDataInFuelCells(std::uint8_t type);      // 25..26: IR calibration data where others keep fuel
bool hasOnlyU1AndI1Outputs(std::uint8_t type);       // 27, 30: analogue outputs 0 and 1, nothing above
bool hasNoPumpCapacity(std::uint8_t type);           // 27, 30: no pump-capacity setting
bool hasSensorConditionInZeroing(std::uint8_t type); // 28, 30: the flag in cell 13 (not 29)
bool hidesMillivoltUnit(std::uint8_t type);          // 28, 30: unit code 11 is named "---", not mV

// Main units: the CPUs.
bool isCpuFluvan(std::uint8_t type);          // 144..151
bool isCpuSingleElch(std::uint8_t type);      // 152..159
bool isCpuWithoutSlots(std::uint8_t type);    // 144..159: either of the two above
bool isSingleSensorCpu(std::uint8_t type);    // 144 and 152 exactly: the variants with their own layout
bool isCpuIIIWithSlots(std::uint8_t type);    // 224..239
bool isCpuGenerationIII(std::uint8_t type);   // 144..159 and 224..239
bool isCpuGenerationII(std::uint8_t type);    // 240..254
bool isCpuWithSlots(std::uint8_t type);       // 224..254
bool isCpu(std::uint8_t type);                // generation II or III
bool isMainUnit(std::uint8_t type);           // a CPU or a stand-alone IR main unit
bool hasTargetTemperature(std::uint8_t type); // 144..254, the unused codes between the CPUs too

} // namespace modulekind
