// Which module type codes each kind of module takes.
#include "core/ModuleKinds.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

using Range = std::pair<int, int>;

// One row of the table: a predicate and the type codes it has to accept. Codes outside the ranges
// must be refused.
struct Kind {
    const char* name;
    bool (*test)(std::uint8_t);
    // The list does not own its ranges. They live as long as the row because the row is
    // initialised in place with braces; a list copied out of a function's local one would point at
    // nothing.
    std::initializer_list<Range> ranges;
};

// Both ends belong to a range, so {30, 30} means the single code 30. An empty list matches no
// code.
bool inRanges(int type, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        if (type >= r.first && type <= r.second)
            return true;
    return false;
}

} // namespace

// Compares each predicate with its ranges over the whole byte. For isCpu, with 144 to 159 and 224
// to 254, the codes 159, 224 and 254 must be taken, and 160, 223 and 255 refused.
TEST(ModuleKinds, EachKindTakesExactlyItsCodes) {
    using namespace modulekind;
    // Rows may overlap, since one code can answer to several questions: 28 is in the IR family, a
    // stand-alone IR, a VelIR E and a main unit. A new predicate needs its own row here, because
    // nothing else in this test would notice it.
    const Kind kinds[] = {
        {"IR two-channel", isIrTwoChannel, {{16, 20}}},
        {"IR two-channel newer", isIrTwoChannelNewer, {{21, 22}}},
        {"IR module", isIrModule, {{16, 22}}},
        {"IR family", isIrFamily, {{16, 31}}},
        {"electrochemical", isElectrochemical, {{32, 47}}},
        {"sensor module", isSensorModule, {{16, 47}}},
        {"temperature", isTemperature, {{48, 63}}},
        {"pressure", isPressure, {{64, 79}}},
        {"flow", isFlow, {{80, 95}}},
        {"analogue input", isAnalogueInput, {{104, 111}}},
        {"multi-sensor", isMultiSensor, {{112, 127}}},
        {"stand-alone IR", isStandAloneIr, {{25, 30}}},
        {"mini analyser sensor", isMiniAnalyserSensor, {{27, 30}}},
        {"VelIR E", isVelirE, {{28, 29}}},
        {"VelIR Hostrand", isVelirHostrand, {{30, 30}}},
        {"VelIR E or Hostrand", isVelirEOrHostrand, {{28, 30}}},
        {"stand-alone IR three-channel", isStandAloneIrThreeChannel, {{25, 27}}},
        {"IR data in fuel cells", keepsIrDataInFuelCells, {{25, 26}}},
        {"only U1 and I1 outputs", hasOnlyU1AndI1Outputs, {{27, 27}, {30, 30}}},
        {"no pump capacity", hasNoPumpCapacity, {{27, 27}, {30, 30}}},
        {"sensor condition in zeroing", hasSensorConditionInZeroing, {{28, 28}, {30, 30}}},
        {"millivolt unit hidden", hidesMillivoltUnit, {{28, 28}, {30, 30}}},
        {"CPU Fluvan", isCpuFluvan, {{144, 151}}},
        {"CPU SingleElch", isCpuSingleElch, {{152, 159}}},
        {"CPU without slots", isCpuWithoutSlots, {{144, 159}}},
        {"single-sensor CPU", isSingleSensorCpu, {{144, 144}, {152, 152}}},
        {"CPU III with slots", isCpuIIIWithSlots, {{224, 239}}},
        {"CPU generation III", isCpuGenerationIII, {{144, 159}, {224, 239}}},
        {"CPU generation II", isCpuGenerationII, {{240, 254}}},
        {"CPU with slots", isCpuWithSlots, {{224, 254}}},
        {"CPU", isCpu, {{144, 159}, {224, 254}}},
        {"main unit", isMainUnit, {{25, 30}, {144, 159}, {224, 254}}},
        {"target temperature", hasTargetTemperature, {{144, 254}}},
    };
    // Every code, so that each boundary is checked from both sides; 255 (empty) is no kind.
    for (const Kind& k : kinds)
        for (int type = 0; type <= 255; ++type)
            EXPECT_EQ(k.test(std::uint8_t(type)), inRanges(type, k.ranges)) << k.name << " " << type;
}

// The kinds listed here must not share a code. isIrFamily is left out because its range 16 to 31
// contains both isIrModule and isStandAloneIr.
TEST(ModuleKinds, NoCodeIsTwoKindsOfModule) {
    using namespace modulekind;
    const auto kinds = {isIrModule, isStandAloneIr,  isElectrochemical, isTemperature, isPressure,
                        isFlow,     isAnalogueInput, isMultiSensor,     isCpu};
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int type = 0; type <= 255; ++type) {
        int count = 0;
        for (auto kind : kinds)
            count += kind(std::uint8_t(type)) ? 1 : 0;
        // At most one, not exactly one: codes such as 23, 31 or 100 belong to none of these kinds.
        EXPECT_LE(count, 1) << type;
    }
}
