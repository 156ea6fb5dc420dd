#pragma once

#include "SimModule.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

namespace sim {

// Firmware of the module: older (2.7) keeps its zero gas in result units, newer (20.1) in ppm.
enum class IrFirmware { Older, Newer };

// The two-channel IR slot module (type 19, CO2) with its cell map: settings, X20, both point
// sets and both characteristics, filled with the example calibration (0 .. 10000 ppm in steps
// of 40 ppm). Its live Ch1 follows the test gas along the example curve, Ch2 stays at the
// reference, channel 9 is the temperature; the concentration comes from its own active
// characteristic, less the zeroing (command 5; command 20 removes it).
class SimIrModule {
public:
    // Makes `module` this IR module; the returned handle sets the gas and the faults and stays
    // valid as long as the module keeps its behaviour.
    static std::shared_ptr<SimIrModule> install(SimModule& module, IrFirmware firmware = IrFirmware::Older);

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
    double zeroOffsetPpm = 0;

    // Live values as the module would send them now.
    std::int32_t ch1(const SimModule& module) const;
    std::int32_t normalised(const SimModule& module) const;
    double concentrationPpm(const SimModule& module) const;

    static constexpr std::int32_t ReferenceCh2 = 127155;
    static constexpr std::int32_t TemperatureSignal = 512000;
    static constexpr std::int32_t TemperatureHundredths = 2350;

private:
    std::optional<QByteArray> answer(SimModule& module, bool mainUnit, const QByteArray& frame);
};

} // namespace sim
