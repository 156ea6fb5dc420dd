/*
 * Simulates the slot module by filling its cells once in install and then answering frames from
 * them and from the test gas set on the object. The example curve feeds the point rows, both
 * characteristic tables and the live signal, so they agree as long as the range step in cell 14 is
 * kept. A frame passes the temperature channels first, then answer(); nullopt from there leaves it
 * to the common answers, which also do the storing of writes. The fault counters and switches are
 * read at each frame, so they can be changed between frames.
 */
#include "SimNewerIrModule.h"

#include "SimDriftTable.h"
#include "SimPressureCompensation.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Must differ from ReferenceCh2, because the normalised signal divides by their difference
// (2210000 here).
constexpr double NewerIrK = 3910000;

// An Offset16 value in bytes 0-1, bytes 2-3 zero.
Cell offset16WordCell(int value) {
    // The reference pressure 10132 becomes 42900, stored as bytes 148 and 167.
    const auto v = std::uint32_t(value + 32768);
    return {std::uint8_t(v), std::uint8_t(v >> 8), 0, 0};
}

} // namespace

// Signals at 0, 10, ... 100 % of the range. newerIrExampleAt relies on the eleven points for its
// ten equal segments.
const std::array<std::int32_t, 11> SimNewerIrModule::ExampleCh1{
    1669675, 1923157, 2067096, 2180683, 2276416, 2359725, 2433620, 2500000, 2560164, 2615053, 2665375};

namespace {

// The example curve at a fraction of the range (0 .. 1), extended beyond its ends.
double newerIrExampleAt(double fraction) {
    // Linear between two neighbouring points: fraction 0.5 gives x = 5 and exactly the sixth
    // point, 2359725. The clamp keeps the index within the table, so a fraction above 1 continues
    // the slope of the last segment and one below 0 that of the first.
    const double x = fraction * 10;
    const int segment = std::clamp(int(std::floor(x)), 0, 9);
    const auto& ch1 = SimNewerIrModule::ExampleCh1;
    return ch1[std::size_t(segment)] +
           (ch1[std::size_t(segment + 1)] - ch1[std::size_t(segment)]) * (x - segment);
}

} // namespace

// The returned object is also held by the module's command handler, so a test changes the answers
// through it, and it lives at least as long as that handler. The type must be set before the
// temperature channels are installed, as they choose their channel numbers by it.
std::shared_ptr<SimNewerIrModule> SimNewerIrModule::install(SimModule& module, std::uint8_t type) {
    auto ir = std::make_shared<SimNewerIrModule>();
    module.type = type;
    module.subType = 5;
    module.version[0] = 3;
    module.version[1] = 2;
    module.version[2] = 0;
    // The range is 250 steps of this size, 10000 ppm. ch1() reads the step back from cell 14, so
    // writing another step there moves the live signal but not the points and tables filled below.
    const std::int32_t delta = 40;
    module.setCellValue(1, 45366);    // calibration date, 15 March 2024
    module.setCellValue(3, 21000321); // serial number
    module.setCell(4, {0, 8, 0, 0});  // lamp DAC 2048
    module.setCell(7, {120, 130, 0, 0});
    module.setCell(8, roundedOffset24Cell(1500000));
    module.setCell(9, roundedOffset24Cell(1400000));
    module.setCell(14, {std::uint8_t(delta), 0, 0, 0});
    module.setCell(15, {1, 0, 0, 0});
    module.setCell(16, {1, 0, 1, 0});
    module.setCell(17, {150, 0, 0, 0}); // CO2 correction 150
    module.setCell(18, {0, 0, 0, 0});
    module.setCell(19, {25, 0, 0, 0}); // O2 correction -25
    module.setCell(60, {0, 0, 0, 0});
    module.setCell(61, {25, 128, 0, 0});                  // 25 Hz, width 128
    Cell pressure = offset16WordCell(10132);              // reference 1013.2 hPa
    module.setCell(62, {pressure[0], pressure[1], 0, 0}); // no pressure lock
    module.setCell(256, {5, 0, 0, 0});                    // CO2, ppm, no decimals
    module.setCell(264, {0, 0, 0, 0});
    for (int channel = 0; channel <= 12; ++channel)
        module.setCell(std::uint16_t(268 + 16 * channel), {10, 0, 0, 0});
    // Has to follow the loop, which writes 0 into byte 1 of this same cell.
    module.setCell(268, {10, 255, 0, 0}); // channel 0: 10 s, calibration gas: the module's own
    for (int row = 1; row <= 11; ++row) {
        // A row is 25 steps wide: row 2 puts 1000 ppm into cells 21 and 101 and its signal 1923157
        // into cells 41 and 121.
        const double ppm = (row - 1) * delta * 25.0;
        for (const int first : {20, 100}) {
            module.setCell(std::uint16_t(first + row - 1), roundedOffset24Cell(ppm));
            module.setCell(std::uint16_t(first + 20 + row - 1),
                           roundedOffset24Cell(ExampleCh1[std::size_t(row - 1)]));
        }
        module.setCell(std::uint16_t(79 + row), roundedOffset24Cell(ReferenceCh2));
        module.setCell(std::uint16_t(139 + row), roundedOffset24Cell(ReferenceCh2));
    }
    // Entry 250 is the end of the range; entries 251 to 255 run on along the last segment. The
    // factory table lies 2000 above the active one, so the two differ at every entry.
    for (int entry = 0; entry < 256; ++entry) {
        module.setCell(std::uint16_t(768 + entry), roundedOffset24Cell(newerIrExampleAt(entry / 250.0)));
        module.setCell(std::uint16_t(512 + entry),
                       roundedOffset24Cell(newerIrExampleAt(entry / 250.0) + 2000));
    }
    module.setCell(24, offset16WordCell(PressureTenthsHpa), 2);
    loadDriftTable(module);
    loadDriftCorrectionSwitch(module);
    SimPressureCompensation::install(module);
    // As a main unit the module gets none of these answers.
    module.ownCommands = [ir](SimModule& m, bool mainUnit, const QByteArray& frame) {
        return mainUnit ? std::nullopt : ir->answer(m, frame);
    };
    // Must come after ownCommands is set: the temperature channels wrap the handler they find, and
    // a later plain assignment would drop them.
    ir->ntc = SimNtcChannels::install(module);
    return ir;
}

// With step 40, a test gas of 5000 ppm is half the range and gives 2359725. A step of 0 counts as
// zero gas instead of dividing by zero.
std::int32_t SimNewerIrModule::ch1(const SimModule& module) const {
    const Cell step = module.cell(14);
    const double range = 250.0 * (step[0] + 256 * step[1]);
    return std::int32_t(std::llround(newerIrExampleAt(range > 0 ? testGasPpm / range : 0)));
}

// Six data bytes of a page: (TargetTintX, SelfHeating, KPA), (KPB, KD), (PowAVRTime,
// TargetTint), (PCorrection, DCorrection, HeaterPWM), (BasePower).
QByteArray SimNewerIrModule::thermostatPage(std::uint16_t page) const {
    QByteArray data;
    switch (page) {
    case 0:
        appendLittleEndian(data, 4000 + 32768, 2); // 40.00 degC
        appendLittleEndian(data, 125, 2);          // 1.25
        appendLittleEndian(data, 300, 2);
        break;
    case 6:
        appendLittleEndian(data, 20, 2);
        appendLittleEndian(data, 5, 2);
        break;
    case 10:
        data.append(char(8));
        appendLittleEndian(data, 4050 + 32768, 2); // 40.50 degC
        break;
    case 29:
        appendLittleEndian(data, -12 + 32768, 2);
        appendLittleEndian(data, 3 + 32768, 2);
        appendLittleEndian(data, 512, 2);
        break;
    case 35:
        appendLittleEndian(data, 200 + 32768, 2);
        break;
    default:
        break;
    }
    // Shorter pages are padded, and a page not listed answers six zero bytes rather than silence.
    data.resize(6, '\0');
    return data;
}

std::optional<QByteArray> SimNewerIrModule::answer(SimModule& module, const QByteArray& frame) {
    const std::uint8_t command = frameByte(frame, 0);
    const std::uint8_t channel = frameByte(frame, 2);
    // The same bytes serve two meanings: byte 2 alone is the channel of commands 1 and 2, while
    // bytes 2 and 3 together are the page of command 17.
    const std::uint16_t cellNumber = std::uint16_t(frameByte(frame, 2) | (frameByte(frame, 3) << 8));
    const auto dataAnswer = [&](const QByteArray& data) {
        QByteArray out(1, char(command));
        out += data;
        out.resize(8, '\0');
        return out;
    };
    QByteArray data;
    switch (command) {
    case 1: { // live signals
        static constexpr std::int32_t fixed[] = {0, ReferenceCh2, 512000, 600000, 250000, 150000};
        if (channel > 5)
            return std::nullopt;
        // The first entry of the fixed list is never sent, since channel 0 is computed. Its
        // no-value case uses -8388608 because the offset added below turns exactly that into three
        // zero bytes.
        const std::int32_t signal = channel != 0 ? fixed[channel] : ch1NoValue ? -8388608 : ch1(module);
        appendLittleEndian(data, std::int64_t(signal) + 8388608, 3);
        appendLittleEndian(data, 32768, 2);
        return dataAnswer(data);
    }
    case 2: { // results: the concentration with the normalised signal, the NTC temperatures
        if (channel == 2 || channel == 3) {
            appendLittleEndian(data, (channel == 2 ? 2350 : 2410) + 32768, 2);
            return dataAnswer(data);
        }
        if (channel != 0)
            return std::nullopt;
        const Cell descriptor = module.cell(256);
        // The descriptor in cell 256 is read at each request, so a changed unit or decimals shows
        // at once: 5000 ppm in percent with two decimals is 0.5 x 100 = 50.
        double value = descriptor[2] == 1 ? testGasPpm / 10000 : testGasPpm;
        if (descriptor[3] >= 1 && descriptor[3] <= 4)
            value *= std::pow(10.0, descriptor[3]);
        const double x20 = offset24(module.cell(80));
        // With cell 80 equal to ReferenceCh2 the quotient is 1 and the result is ch1 itself;
        // another value in cell 80 scales the distance from NewerIrK.
        const double normalised =
            NewerIrK - (NewerIrK - ch1(module)) * (NewerIrK - x20) / (NewerIrK - ReferenceCh2);
        // The clamp keeps the stored word within 1 to 65535, so it neither overflows two bytes nor
        // becomes 0.
        appendLittleEndian(data, std::clamp<std::int64_t>(std::llround(value), -32767, 32767) + 32768, 2);
        appendLittleEndian(data, std::llround(normalised) + 8388608, 3);
        return dataAnswer(data);
    }
    case 5:
    case 20:
        return frame;
    case 17:
        // Only memory type 3 is answered here; reads of other types go on to the common answers.
        if (frameByte(frame, 4) != 3)
            return std::nullopt;
        return dataAnswer(thermostatPage(cellNumber));
    case 19: {
        ++wholeCellWrites;
        // The echo moves cell number and data one byte forward, so data byte 0 lands in byte 3,
        // the byte both faults change.
        QByteArray out = frame;
        out[1] = frame.at(2);
        out[2] = frame.at(3);
        out[3] = frame.at(4);
        out[4] = frame.at(5);
        out[5] = frame.at(6);
        out[6] = frame.at(7);
        out[7] = 0;
        // Tested first, so refused writes use up neither of the echo counters.
        if (refuseWrites) {
            out[3] = char(162);
            return out;
        }
        // With goodEchoesFirst 2 and corruptEchoes 1, two writes pass, the third is corrupted and
        // the fourth passes again.
        if (corruptEchoes != 0 && goodEchoesFirst > 0) {
            --goodEchoesFirst;
            return std::nullopt;
        }
        if (corruptEchoes != 0) {
            // A negative count is not decremented and so corrupts without end.
            if (corruptEchoes > 0)
                --corruptEchoes;
            out[3] = char(std::uint8_t(out.at(3)) ^ 1);
            return out;
        }
        return std::nullopt; // stored and echoed by the common answer
    }
    default:
        return std::nullopt;
    }
}

} // namespace sim
