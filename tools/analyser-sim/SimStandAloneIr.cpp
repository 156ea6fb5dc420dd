/*
 * Supplies what a stand-alone IR sensor has beyond the shared IR module: its hardware cells, its
 * extra input channels and its first status page. The loader clears every module of the analyser,
 * installs the IR module in slot 0 and then adds output cells and status. The input functions
 * answer from constants chosen by type and channel, whereas the status page is built from the
 * module's cells at each call, so later writes to cells 71 and 74 show up in it.
 */
#include "SimStandAloneIr.h"

#include "SimBus.h"
#include "SimIrModule.h"
#include "SimOutputs.h"

#include <QMutexLocker>

#include <array>
#include <cmath>

namespace sim::standalone {

namespace {

// Stores value + 2^23 with the low byte first, so 0 becomes 0, 0, 128 and 1000 becomes 0xE8, 0x03,
// 0x80. Values must lie in -8388608..8388607, since higher bits are dropped.
Cell offset24Cell(std::int64_t value, std::uint8_t byte3 = 0) {
    const auto v = std::uint32_t(value + 8388608);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), byte3};
}

bool nineChannels(std::uint8_t type) {
    return type >= 28 && type <= 30;
}

struct Input {
    std::int32_t signal;
    // Empty for an input that has a signal but no result, as with the two sine inputs.
    std::optional<std::int32_t> result;
};
// Channels 2..8 of types 28..30.
constexpr std::array<Input, 7> inputs{{
    {1234000, 1234},  // U1 (AIN3), mV
    {2500000, 2500},  // U2 (AIN4)
    {1870000, 2500},  // NTC1 (AIN7), hundredths of a degree
    {1810000, 2650},  // NTC2 (AIN8)
    {3400000, 10132}, // pressure (AIN6), tenths of hPa
    {210000, {}},     // Sinus1
    {205000, {}},     // Sinus2
}};

} // namespace

void fillCells(SimModule& module, std::int32_t x20) {
    Cell x20Cell = offset24Cell(0);
    const Cell shifted = offset24Cell(x20);
    // The encoded number moves up one byte to make room for the 7 in byte 0.
    x20Cell = {7, shifted[0], shifted[1], shifted[2]};
    module.setCell(65, x20Cell);
    module.setCell(13, {0, 0, 0, 0});
    module.setCell(71, {120, 130, 0, 0});
    const auto amplitude = [](std::int32_t v) {
        // Gives the same bytes as offset24Cell for 0..8388607: 500000 is 0x07A120 and becomes
        // 0x20, 0xA1, 0x87.
        return Cell{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(128 + (v >> 16)), 0};
    };
    module.setCell(72, amplitude(500000));
    module.setCell(73, amplitude(450000));
    // Hundredths of a degree with an offset of 2^15: 37268 is 0x9194, stored as 0x94, 0x91.
    const int target = 4500 + 32768;
    module.setCell(74, {1, 100, std::uint8_t(target), std::uint8_t(target >> 8)});
    module.setCell(121, {0, 1, 2, 3});
}

std::optional<std::int32_t> inputSignal(std::uint8_t type, int channel) {
    if (!nineChannels(type))
        return channel == 2 ? std::optional(SimIrModule::TemperatureSignal) : std::nullopt;
    // This check keeps the index below within 0..6; channel 2 is entry 0 and channel 8 is entry 6.
    if (channel < 2 || channel > 8)
        return std::nullopt;
    return inputs[std::size_t(channel - 2)].signal;
}

std::optional<std::int32_t> inputResult(std::uint8_t type, int channel) {
    if (!nineChannels(type))
        return channel == 2 ? std::optional(SimIrModule::TemperatureHundredths) : std::nullopt;
    if (channel < 2 || channel > 8)
        return std::nullopt;
    // An empty answer can thus also come from a channel that exists, such as 7 or 8.
    return inputs[std::size_t(channel - 2)].result;
}

QByteArray statusPage1(const SimModule& module, std::uint8_t health) {
    const Cell pots = module.cell(71);
    const Cell heater = module.cell(74);
    QByteArray out(8, '\0');
    // With the cells from fillCells the page reads 9, 120, 130, 100, health, and three zeros left
    // from the initial fill.
    out[0] = char(9);
    out[1] = char(pots[0]);
    out[2] = char(pots[1]);
    out[3] = char(heater[1]);
    out[4] = char(health);
    return out;
}

} // namespace sim::standalone

namespace sim {

void loadStandAloneIrAnalyser(SimBus& bus, std::uint8_t type) {
    QMutexLocker lock(&bus.mutex());
    SimAnalyser& a = bus.analyser(0);
    // Clearing all modules first removes whatever an earlier load left in any slot.
    for (auto& module : a.modules)
        module = SimModule{};
    SimModule& sensor = a.modules[0];
    SimIrModule::install(sensor, IrFirmware::Newer, IrModuleKind::StandAlone, type)->testGasPpm = 1500;
    // The writes from here on follow install, so they win over values it may have put in the same
    // places.
    sensor.setCellValue(0, 165);
    loadStandAloneOutputCells(sensor);
    // Relays on, pump off, valve on.
    sensor.status[2] = 0x80;
}

} // namespace sim
