#pragma once

#include "SimModule.h"
#include "SimNtcChannels.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace sim {

// The newer two-channel IR slot module (types 21 and 22, CO2, firmware 3.2): its settings
// (lamp DAC 4, potentiometers 7, amplitudes 8 and 9, range step 14, divider 15, rounders 16,
// corrections 17..19, zero shift 60, lamp 61, reference pressure 62, zero gas 264, calibration
// gas 268 byte 1), the user points 20..30, 40..50, 80..90 and the factory points 100..150 filled
// with the example data (0 .. 10000 ppm in steps of 40 ppm), the factory (512..767) and active
// (768..1023) characteristics along the example curve, the current atmospheric pressure (memory
// type 2, cell 24) with the pressure compensation beside it (SimPressureCompensation.h) and the thermostat
// pages 0, 6, 10, 29, 35 (memory type 3, six data bytes). Live: channel 0 Ch1 follows the test gas, channel 1
// the reference, 2 and 3 the NTCs with their temperatures, 4 and 5 the lamp's sine signals (channel 5 low).
// Zeroing (5) and its removal (20) are echoed.
class SimNewerIrModule {
public:
    static std::shared_ptr<SimNewerIrModule> install(SimModule& module, std::uint8_t type = 21);

    double testGasPpm = 0;

    // Faults on request: the next n whole-cell writes (-1 every one) store nothing and echo
    // data byte 0 changed; writes answered with 162 in byte 3.
    int corruptEchoes = 0;
    // Whole-cell writes stored and echoed right before the corrupt echoes begin.
    int goodEchoesFirst = 0;
    bool refuseWrites = false;
    // Channel 0's live signal answered with its three value bytes 0: no value.
    bool ch1NoValue = false;
    int wholeCellWrites = 0; // every command 19 heard

    // Its temperature channels (SimNtcChannels.h).
    std::shared_ptr<SimNtcChannels> ntc;

    std::int32_t ch1(const SimModule& module) const;

    static constexpr std::int32_t ReferenceCh2 = 1700000;
    static constexpr std::int32_t PressureTenthsHpa = 10013; // the current pressure, 1001.3 hPa
    static const std::array<std::int32_t, 11> ExampleCh1;

private:
    std::optional<QByteArray> answer(SimModule& module, const QByteArray& frame);
    QByteArray thermostatPage(std::uint16_t page) const;
};

} // namespace sim
