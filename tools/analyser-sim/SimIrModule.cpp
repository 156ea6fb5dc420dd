/*
 * Turns a SimModule into an infrared CO2 module by filling its cells and taking over its
 * ownCommands. Nothing live is stored: each request derives Ch1 from the test gas, normalises it
 * with X20, looks it up in the active characteristic and applies zero and span. Step, X20 and
 * characteristic are read from the cells each time, so a write to them shows in the next reading.
 * The gas, the faults, the zero and the span live in the SimIrModule handle, shared by the test
 * and the command handler.
 */
#include "SimIrModule.h"

#include "SimDriftTable.h"
#include "SimStandAloneIr.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sim {

namespace {

constexpr double IrK = 1607000;
// Signals at tenths of the range; the first equals ReferenceCh2, so without gas both channels
// agree.
constexpr std::array<double, 11> exampleCh1{127155, 339567, 452641, 538192, 607551, 665643,
                                            715199, 757940, 795044, 827364, 855543};

// The example curve at a fraction of the range (0 .. 1), extended beyond its ends.
double irExampleAt(double fraction) {
    const double x = fraction * 10;
    // Clamping keeps both indices valid and lets the end segments run on: fraction 1.02 gives x =
    // 10.2, segment 9 and 827364 + 1.2 x 28179, about 861179.
    const int segment = std::clamp(int(std::floor(x)), 0, 9);
    return exampleCh1[segment] + (exampleCh1[segment + 1] - exampleCh1[segment]) * (x - segment);
}

// A slot module's answer to a whole-cell write it does not take: 162 in byte 3.
QByteArray refusal(const QByteArray& frame) {
    QByteArray out(8, '\0');
    out[0] = char(19);
    out[1] = char(frameByte(frame, 2));
    out[2] = char(frameByte(frame, 3));
    out[3] = char(162);
    return out;
}

std::int32_t wordOf(const SimModule& module, std::uint16_t cell) {
    const Cell c = module.cell(cell);
    return c[0] + 256 * c[1];
}

// The factory characteristic bows 3000 uV above the active one halfway, meeting it at both ends.
double factoryBow(double fraction) {
    // The clamp keeps the bow at practically zero for the entries beyond the end of the range.
    return 3000 * std::sin(3.14159265358979 * std::clamp(fraction, 0.0, 1.0));
}

// Result units per ppm, by the descriptor's unit and decimal code.
double resultUnitsPerPpm(const Cell& descriptor) {
    // With unit code 1 and two decimals, 10000 ppm becomes 1 x 100 = 100 result units. Decimal
    // code 255 divides by ten, and other codes leave the scale alone.
    double scale = descriptor[2] == 1 ? 1.0 / 10000 : 1.0;
    const int decimals = descriptor[3];
    if (decimals >= 1 && decimals <= 4)
        scale *= std::pow(10.0, decimals);
    else if (decimals == 255)
        scale /= 10;
    return scale;
}

} // namespace

std::shared_ptr<SimIrModule> SimIrModule::install(SimModule& module, IrFirmware firmware, IrModuleKind kind,
                                                  std::uint8_t standAloneType) {
    auto ir = std::make_shared<SimIrModule>();
    const bool standAlone = kind == IrModuleKind::StandAlone;
    ir->kind = kind;
    module.type = standAlone ? standAloneType : 19;
    module.subType = 5;
    // Set before the cells are filled, since the step, divider and rounders are placed relative to
    // it, and the live values later read the step from it.
    ir->stepCell = standAlone ? 66 : 14;
    // The choice of firmware shows only in the version bytes; the cells below are filled alike for
    // both.
    const bool newer = firmware == IrFirmware::Newer;
    module.version[0] = newer ? 20 : 2;
    module.version[1] = newer ? 1 : 7;
    module.version[2] = 0;
    const std::int32_t delta = 40;
    module.setCellValue(1, 45366);    // calibration date, 15 March 2024
    module.setCellValue(3, 19000123); // serial number
    module.setCell(ir->stepCell, {std::uint8_t(delta), std::uint8_t(delta >> 8), 0, 0});
    module.setCell(ir->stepCell + 1, {1, 0, 0, 0}); // divider
    module.setCell(ir->stepCell + 2, {1, 0, 1, 0}); // rounders
    module.setCell(256, {5, 0, 0, 0});              // CO2, ppm, no decimals
    module.setCell(264, {0, 0, 0, 0}); // zero gas: result units (older) or ppm (newer), 0 either way
    if (standAlone)
        standalone::fillCells(module, ReferenceCh2);
    else
        module.setCell(61, roundedOffset24Cell(ReferenceCh2));
    // The temperature is channel 9 of the slot module, channel 2 of the stand-alone sensor.
    for (const int channel : {0, 1, standAlone ? 2 : 9})
        module.setCell(std::uint16_t(268 + 16 * channel), {10, 0, 0, 0});
    // Point sets: (concentration, Ch1, Ch2) cells of row 1, user and factory; the stand-alone
    // sensor's factory Ch1 points lie on its factory characteristic.
    const std::array<std::array<int, 3>, 2> sets =
        standAlone ? std::array<std::array<int, 3>, 2>{{{20, 40, 160}, {180, 200, 220}}}
                   : std::array<std::array<int, 3>, 2>{{{20, 40, 80}, {100, 120, 140}}};
    for (int row = 1; row <= 11; ++row) {
        // 25 steps of 40 ppm put the rows 1000 ppm apart, from 0 in row 1 to 10000 in row 11. In a
        // slot module the user concentrations thus fill cells 20..30.
        const double ppm = (row - 1) * delta * 25.0;
        for (std::size_t set = 0; set < sets.size(); ++set) {
            // The slot module's factory points equal its user points; only the stand-alone
            // sensor's are bowed.
            const double bow = standAlone && set == 1 ? factoryBow((row - 1) / 10.0) : 0;
            module.setCell(std::uint16_t(sets[set][0] + row - 1), roundedOffset24Cell(ppm));
            module.setCell(std::uint16_t(sets[set][1] + row - 1),
                           roundedOffset24Cell(exampleCh1[row - 1] + bow));
            module.setCell(std::uint16_t(sets[set][2] + row - 1), roundedOffset24Cell(ReferenceCh2));
        }
    }
    // One entry per range step: entry 25 is 1000 ppm with signal 339567, and entry 250 is the end
    // of the range. Entries 251..255 lie on the extended curve, so readings can go a little past
    // the range.
    for (int entry = 0; entry < 256; ++entry) {
        module.setCell(std::uint16_t(768 + entry), roundedOffset24Cell(irExampleAt(entry / 250.0)));
        module.setCell(std::uint16_t(512 + entry),
                       roundedOffset24Cell(irExampleAt(entry / 250.0) + factoryBow(entry / 250.0)));
    }
    loadDriftTable(module);
    // The handler holds a reference to the handle, which therefore lives as long as the handler
    // does. The assignment drops any earlier handler, so one that chains, such as
    // installIoLineTests, must be installed afterwards.
    module.ownCommands = [ir](SimModule& m, bool mainUnit, const QByteArray& frame) {
        return ir->answer(m, mainUnit, frame);
    };
    ir->ntc = SimNtcChannels::install(module);
    return ir;
}

std::int32_t SimIrModule::ch1(const SimModule& module) const {
    // The range is 250 steps, so 5000 ppm at a step of 40 is fraction 0.5 and gives 665643. A step
    // of 0 counts as no gas instead of dividing by zero.
    const double range = 250.0 * wordOf(module, stepCell);
    return std::int32_t(std::llround(irExampleAt(range > 0 ? testGasPpm / range : 0)));
}

std::int32_t SimIrModule::x20(const SimModule& module) const {
    const Cell c = module.cell(kind == IrModuleKind::StandAlone ? 65 : 61);
    // The stand-alone cell's value bytes are moved down to 0..2, the layout offset24 is given for
    // the slot cell.
    return kind == IrModuleKind::StandAlone ? offset24({c[1], c[2], c[3], 0}) : offset24(c);
}

std::int32_t SimIrModule::normalised(const SimModule& module) const {
    const double x20 = this->x20(module);
    // With X20 equal to ReferenceCh2 the quotient is 1 and Ch1 comes out unchanged. A larger X20
    // shrinks the distance to IrK and so raises a Ch1 that lies below IrK. The divisor is a
    // nonzero constant.
    return std::int32_t(std::llround(IrK - (IrK - ch1(module)) * (IrK - x20) / (IrK - ReferenceCh2)));
}

double SimIrModule::concentrationPpm(const SimModule& module) const {
    // The zero is taken off before the span is applied, so a zeroed reading stays 0 whatever the
    // span: (5100 - 100) x 1.1 = 5500.
    return (uncalibratedPpm(module) - zeroOffsetPpm) * spanFactor;
}

void SimIrModule::calibrateSpan(const SimModule& module, std::int32_t resultUnits) {
    // Measured without the present span, so repeated calibrations replace one another instead of
    // multiplying. A reading of 5000 ppm with 5500 ppm sent gives 1.1.
    const double reading = uncalibratedPpm(module) - zeroOffsetPpm;
    // A span asked at no gas cannot be set; the module keeps the one it had.
    if (std::abs(reading) > 1e-9)
        spanFactor = resultUnits / resultUnitsPerPpm(module.cell(256)) / reading;
}

double SimIrModule::uncalibratedPpm(const SimModule& module) const {
    const std::int32_t signal = normalised(module);
    const std::int32_t delta = wordOf(module, stepCell);
    const auto entry = [&module](int k) { return offset24(module.cell(std::uint16_t(768 + k))); };
    // Kept when no interval holds the signal, as at or above the last entry: 10200 ppm at a step
    // of 40.
    double ppm = 255.0 * delta;
    if (signal <= entry(0)) {
        ppm = 0;
    } else {
        for (int k = 0; k < 255; ++k) {
            // The test below is true only if high is above low, so the division cannot be by zero.
            // A signal halfway between entries 25 and 26 gives 25.5 x 40 = 1020 ppm.
            const std::int32_t low = entry(k), high = entry(k + 1);
            if (signal >= low && signal < high) {
                ppm = (k + double(signal - low) / (high - low)) * delta;
                break;
            }
        }
    }
    return ppm;
}

std::optional<QByteArray> SimIrModule::answer(SimModule& module, bool mainUnit, const QByteArray& frame) {
    const std::uint8_t command = frameByte(frame, 0);
    const std::uint8_t channel = frameByte(frame, 2);
    // Byte 2 is the channel for live commands and the low byte of the cell number for cell
    // commands.
    const std::uint16_t cellNumber = std::uint16_t(frameByte(frame, 2) | (frameByte(frame, 3) << 8));
    // A main-unit frame has one more leading byte, which the answer repeats before the data; zeros
    // fill it up to eight bytes.
    const auto dataAnswer = [&](const QByteArray& data) {
        QByteArray out(1, char(command));
        if (mainUnit)
            out.append(frame.at(1));
        out += data;
        out.resize(8, '\0');
        return out;
    };
    QByteArray data;
    const bool standAlone = kind == IrModuleKind::StandAlone;
    // Taken before the switch, so there channel 9 is the temperature of the slot module only.
    if (standAlone && channel >= 2 && (command == 1 || command == 2)) {
        const auto value = command == 1 ? standalone::inputSignal(module.type, channel)
                                        : standalone::inputResult(module.type, channel);
        if (!value)
            return std::nullopt;
        appendLittleEndian(data, std::int64_t(*value) + (command == 1 ? 8388608 : 32768),
                           command == 1 ? 3 : 2);
        if (command == 1)
            appendLittleEndian(data, 32768, 2);
        return dataAnswer(data);
    }
    if (standAlone && command == 9 && frameByte(frame, 2) == 1)
        return standalone::statusPage1(module, health);
    switch (command) {
    case 1: { // live signal: Ch1, Ch2, temperature sensor
        // Without a value, -8388608 plus the offset gives the three zero bytes.
        const std::int32_t signal = channel == 0   ? (ch1NoValue ? -8388608 : ch1(module))
                                    : channel == 1 ? ReferenceCh2
                                    : channel == 9 ? TemperatureSignal
                                                   : 0;
        appendLittleEndian(data, std::int64_t(signal) + 8388608, 3);
        appendLittleEndian(data, 32768, 2);
        return dataAnswer(data);
    }
    case 2: { // live result: concentration and normalised signal, or the temperature
        if (channel == 9) {
            appendLittleEndian(data, std::int64_t(TemperatureHundredths) + 32768, 2);
            return dataAnswer(data);
        }
        if (channel != 0)
            return std::nullopt;
        const double value = concentrationPpm(module) * resultUnitsPerPpm(module.cell(256));
        // The limits keep the word sent within 1..65535, so it is never 0. With one decimal, 10000
        // ppm would be 100000 units and is sent as 32767.
        const auto result = std::clamp<std::int64_t>(std::llround(value), -32767, 32767);
        appendLittleEndian(data, result + 32768, 2);
        appendLittleEndian(data, std::int64_t(normalised(module)) + 8388608, 3);
        return dataAnswer(data);
    }
    case 5: // zeroing: the present reading becomes 0
        // Taken from the uncalibrated reading, so a second zeroing replaces the first; the span is
        // kept.
        zeroOffsetPpm = uncalibratedPpm(module);
        return frame;
    case 6: // span: the present reading becomes the concentration sent
        // The concentration comes with 32768 added: 5000 units arrive as 37768. Other channels get
        // the echo without any effect.
        if (channel == 0)
            calibrateSpan(module, std::int32_t(frameByte(frame, 3) | (frameByte(frame, 4) << 8)) - 32768);
        return frame;
    case 20: // zeroing removed
        zeroOffsetPpm = 0;
        return frame;
    case 17: {
        if (otherReadBack.count == 0 || cellNumber < otherReadBack.firstCell ||
            cellNumber > otherReadBack.lastCell)
            return std::nullopt;
        // A negative count is never lowered, so that fault lasts until the test changes it.
        if (otherReadBack.count > 0)
            --otherReadBack.count;
        Cell c = module.cell(cellNumber, frameByte(frame, 4));
        // Only the copy being sent changes; the stored cell stays right.
        c[0] ^= 1;
        return dataAnswer(QByteArray(reinterpret_cast<const char*>(c.data()), 4));
    }
    case 19:
        if (!refuseWrites)
            return std::nullopt;
        // A main-unit frame gets its plain echo even when refused, so only reading the cell back
        // reveals that the write was not taken.
        if (mainUnit)
            return frame;
        return refusal(frame);
    default:
        return std::nullopt;
    }
}

} // namespace sim
