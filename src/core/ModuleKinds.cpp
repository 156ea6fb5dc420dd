/*
 * Sorts module type codes into kinds by fixed ranges, without any state. The ranges overlap on
 * purpose of the tests, not as exclusive classes: code 28 is in the IR family, a sensor module, a
 * stand-alone IR sensor and a main unit at once. Code that branches on several of these tests
 * therefore depends on their order.
 */
#include "core/ModuleKinds.h"

namespace modulekind {

namespace {

// Both ends belong to the range.
bool between(std::uint8_t type, int low, int high) {
    return type >= low && type <= high;
}

} // namespace

bool isIrTwoChannel(std::uint8_t type) {
    return between(type, 16, 20);
}

bool isIrTwoChannelNewer(std::uint8_t type) {
    return between(type, 21, 22);
}

// Narrower than isIrFamily: 23 is in the family but is no IR module.
bool isIrModule(std::uint8_t type) {
    return isIrTwoChannel(type) || isIrTwoChannelNewer(type);
}

bool isIrFamily(std::uint8_t type) {
    return between(type, 16, 31);
}

bool isElectrochemical(std::uint8_t type) {
    return between(type, 32, 47);
}

// The two ranges meet at 31 and 32, so 16..47 has no gap. It also takes in the stand-alone sensors
// 25..30.
bool isSensorModule(std::uint8_t type) {
    return isIrFamily(type) || isElectrochemical(type);
}

bool isTemperature(std::uint8_t type) {
    return between(type, 48, 63);
}

bool isPressure(std::uint8_t type) {
    return between(type, 64, 79);
}

bool isFlow(std::uint8_t type) {
    return between(type, 80, 95);
}

bool isAnalogueInput(std::uint8_t type) {
    return between(type, 104, 111);
}

bool isMultiSensor(std::uint8_t type) {
    return between(type, 112, 127);
}

bool isStandAloneIr(std::uint8_t type) {
    return between(type, 25, 30);
}

bool isMiniAnalyserSensor(std::uint8_t type) {
    return between(type, 27, 30);
}

bool isVelirE(std::uint8_t type) {
    return between(type, 28, 29);
}

bool isVelirHostrand(std::uint8_t type) {
    return type == 30;
}

bool isVelirEOrHostrand(std::uint8_t type) {
    return isVelirE(type) || isVelirHostrand(type);
}

// Shares 27 with isMiniAnalyserSensor, so the two tests do not exclude each other.
bool isStandAloneIrThreeChannel(std::uint8_t type) {
    return between(type, 25, 27);
}

bool keepsIrDataInFuelCells(std::uint8_t type) {
    return between(type, 25, 26);
}

bool hasOnlyU1AndI1Outputs(std::uint8_t type) {
    return type == 27 || isVelirHostrand(type);
}

bool hasNoPumpCapacity(std::uint8_t type) {
    return type == 27 || isVelirHostrand(type);
}

// 29 is left out although isVelirE accepts it, so isVelirEOrHostrand cannot replace this test.
bool hasSensorConditionInZeroing(std::uint8_t type) {
    return type == 28 || isVelirHostrand(type);
}

bool hidesMillivoltUnit(std::uint8_t type) {
    return type == 28 || isVelirHostrand(type);
}

bool isCpuFluvan(std::uint8_t type) {
    return between(type, 144, 151);
}

bool isCpuSingleElch(std::uint8_t type) {
    return between(type, 152, 159);
}

bool isCpuWithoutSlots(std::uint8_t type) {
    return isCpuFluvan(type) || isCpuSingleElch(type);
}

bool isSingleSensorCpu(std::uint8_t type) {
    return type == 144 || type == 152;
}

bool isCpuIIIWithSlots(std::uint8_t type) {
    return between(type, 224, 239);
}

// Two separate blocks: 160..223 between them is no CPU.
bool isCpuGenerationIII(std::uint8_t type) {
    return isCpuWithoutSlots(type) || isCpuIIIWithSlots(type);
}

// Stops at 254; the highest byte value, 255, is no CPU.
bool isCpuGenerationII(std::uint8_t type) {
    return between(type, 240, 254);
}

bool isCpuWithSlots(std::uint8_t type) {
    return isCpuIIIWithSlots(type) || isCpuGenerationII(type);
}

bool isCpu(std::uint8_t type) {
    return isCpuGenerationIII(type) || isCpuGenerationII(type);
}

bool isMainUnit(std::uint8_t type) {
    return isStandAloneIr(type) || isCpu(type);
}

// Wider than isCpu: 200 passes here but is no CPU.
bool hasTargetTemperature(std::uint8_t type) {
    return between(type, 144, 254);
}

} // namespace modulekind
