#include "SimOutputs.h"

#include <chrono>
#include <memory>

namespace sim {

namespace {

constexpr int TestCell = 15;
constexpr std::uint8_t StatusBits[3] = {0x02, 0x04, 0x01}; // relay #1, relay #2, PV3
constexpr auto TestLength = std::chrono::seconds(8);

// Outputs under test: when the test ends and the status bit they had before.
struct OutputTests {
    std::chrono::steady_clock::time_point ends[3]{};
    bool running[3]{};
    bool bitBefore[3]{};

    void expire(SimModule& m) {
        const auto now = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i)
            if (running[i] && now >= ends[i]) {
                running[i] = false;
                setBit(m, i, bitBefore[i]);
            }
    }
    static void setBit(SimModule& m, int i, bool set) {
        m.status[2] = std::uint8_t(set ? m.status[2] | StatusBits[i] : m.status[2] & ~StatusBits[i]);
    }
    void start(SimModule& m, int i, bool on) {
        if (!running[i])
            bitBefore[i] = m.status[2] & StatusBits[i];
        running[i] = true;
        ends[i] = std::chrono::steady_clock::now() + TestLength;
        setBit(m, i, !on);
    }
};

// Every output: calibrated from DAC 400 to 2000, moving over x 0 .. 1000 of its source.
void loadOutputRanges(SimModule& m) {
    for (int k = 0; k < 8; ++k) {
        m.setCell(std::uint16_t(80 + 2 * k), {0x90, 0x01, 0xD0, 0x07}); // DAC 400 .. 2000
        m.setCell(std::uint16_t(81 + 2 * k), {0x00, 0x80, 0xE8, 0x83}); // x 0 .. 1000
    }
}

} // namespace

void installOutputs(SimModule& mainUnit) {
    auto tests = std::make_shared<OutputTests>();
    auto next = mainUnit.ownCommands;
    mainUnit.ownCommands = [tests, next](SimModule& m, bool mainUnitFrame,
                                         const QByteArray& frame) -> std::optional<QByteArray> {
        tests->expire(m);
        const std::uint8_t command = frameByte(frame, 0);
        const int cell = frameByte(frame, 2) | (frameByte(frame, 3) << 8);
        if (mainUnitFrame && command == 10) {
            m.setCell(frameByte(frame, 2), {frameByte(frame, 3), frameByte(frame, 4), frameByte(frame, 5), 0},
                      LockMemoryType);
            return frame;
        }
        if (mainUnitFrame && command == 16 && cell == TestCell && frameByte(frame, 4) < 3) {
            const std::uint8_t value = frameByte(frame, 5);
            if (value & 8)
                tests->start(m, frameByte(frame, 4), value & 128);
        }
        return next ? next(m, mainUnitFrame, frame) : std::nullopt;
    };
}

void loadDemoOutputCells(SimModule& m) {
    m.setCell(6, {100, 0, 200, 0}); // relay #1 off at 10.0 %, on at 20.0 %
    m.setCell(7, {0, 0, 0, 0});     // follows U1
    m.setCell(8, {250, 0, 244, 1}); // relay #2 off at 25.0 %, on at 50.0 %
    m.setCell(9, {1, 0, 0, 0});     // follows I1
    m.setCell(10, {0, 0, 0, 0});
    m.setCell(11, {8, 0, 0, 0}); // PV3 follows IN1
    m.setCell(4, {1, 0, 30, 0}); // hold the last value 30 s during ventilation
    m.setCell(79, {0, 0, 0, 0});
    loadOutputRanges(m);
    m.setCell(96, {0, 1, 255, 255});
    m.setCell(97, {255, 255, 255, 255});
    m.setCell(98, {0, 1, 0, 0});
    m.setCell(99, {0, 0, 0, 0});
    m.setCell(100, {0, 0, 0, 0});
    m.setCell(101, {0, 0, 0, 0});
    installOutputs(m);
}

void loadStandAloneOutputCells(SimModule& sensor) {
    loadOutputRanges(sensor);
    sensor.setCell(96, {1, 1, 1, 255}); // U1, I1 (type 27) and U2 (types 28, 29) follow CO2
    sensor.setCell(97, {255, 255, 255, 255});
    sensor.setCell(98, {0, 0, 0, 0});
    sensor.setCell(99, {0, 0, 0, 0});
}

} // namespace sim
