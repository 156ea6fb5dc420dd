#pragma once

#include "SimModule.h"
#include "SimNtcChannels.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

namespace sim {

// Firmware of the module: older (2.7) keeps its zero gas in result units, newer (20.1) in ppm.
enum class IrFirmware { Older, Newer };
// The two-channel slot module (type 19, range step, divider and rounders in cells 14..16), or
// the mini analyser's stand-alone sensor (type 27, the main unit, with them in cells 66..68).
enum class IrModuleKind { Slot, StandAlone };

// The two-channel IR slot module (type 19, CO2) with its cell map: settings, X20, both point
// sets and both characteristics, filled with the example calibration (0 .. 10000 ppm in steps
// of 40 ppm); the factory characteristic bows away from the active one between its ends. Its
// live Ch1 follows the test gas along the example curve, Ch2 stays at the reference, channel 9
// is the temperature; the concentration comes from its own active characteristic, less the
// zeroing (command 5; command 20 removes it), times the span (command 6 with a concentration in
// result units, Offset16, makes the present reading that concentration). Assumed: command 6
// answers with its echo, and a span is kept until the next command 6.
class SimIrModule {
public:
    // Makes `module` this IR module; the returned handle sets the gas and the faults and stays
    // valid as long as the module keeps its behaviour.
    // A stand-alone sensor takes its type (25..30) from `standAloneType` and the rest of its map
    // from SimStandAloneIr.h.
    static std::shared_ptr<SimIrModule> install(SimModule& module, IrFirmware firmware = IrFirmware::Older,
                                                IrModuleKind kind = IrModuleKind::Slot,
                                                std::uint8_t standAloneType = 27);

    // The gas at the sensor, ppm.
    double testGasPpm = 0;

    // Faults on request.
    bool refuseWrites = false; // whole-cell writes answered with 162 in byte 3, nothing stored
    // Reads (command 17) of cells firstCell..lastCell answer with data byte 0 changed: the next
    // `count` reads, -1 every one.
    struct OtherReadBack {
        int count = 0;
        std::uint16_t firstCell = 512;
        std::uint16_t lastCell = 1023;
    } otherReadBack;
    // Channel 0's live signal answered with its three value bytes 0: no value.
    bool ch1NoValue = false;
    double zeroOffsetPpm = 0;
    double spanFactor = 1;
    // The cell of the range step: 14 in a slot, 66 on the stand-alone sensor.
    std::uint16_t stepCell = 14;
    IrModuleKind kind = IrModuleKind::Slot;
    // Stand-alone sensors: detector health (status page 1 byte 4; 0 best .. 10 worst, 11, 255).
    std::uint8_t health = 2;

    // Its temperature channels (SimNtcChannels.h).
    std::shared_ptr<SimNtcChannels> ntc;

    // Live values as the module would send them now.
    std::int32_t ch1(const SimModule& module) const;
    std::int32_t normalised(const SimModule& module) const;
    double concentrationPpm(const SimModule& module) const;

    static constexpr std::int32_t ReferenceCh2 = 127155;
    static constexpr std::int32_t TemperatureSignal = 512000;
    static constexpr std::int32_t TemperatureHundredths = 2350;

    // X20 as the module keeps it (cell 61 bytes 0..2 in a slot, cell 65 bytes 1..3 stand-alone).
    std::int32_t x20(const SimModule& module) const;

private:
    double uncalibratedPpm(const SimModule& module) const;
    void calibrateSpan(const SimModule& module, std::int32_t resultUnits);
    std::optional<QByteArray> answer(SimModule& module, bool mainUnit, const QByteArray& frame);
};

} // namespace sim
