/*
 * Adds timed output tests to a main unit and fills its display, card and flow alarm state. The
 * tests hang on ownCommands: a handler watches each frame for the writes that start a test, keeps
 * the running state in a shared object it captures, and passes on what it does not answer to the
 * handler that was there before. No timer runs; a lapsed test ends when the next frame arrives.
 */
#include "SimDisplays.h"

#include <memory>

namespace sim {

namespace {

constexpr int LineTestCell = 15;
constexpr int ValveTestCell = 33;
constexpr std::uint8_t ValveTestValue = 136;
constexpr std::uint8_t FlowAlarmBit = 0x40;

struct IoLineTests {
    std::chrono::milliseconds length;
    std::chrono::steady_clock::time_point linesEnd{};
    bool linesRunning = false;
    std::uint8_t linesBefore = 0;
    std::chrono::steady_clock::time_point valveEnd{};
    bool valveRunning = false;

    void expire(SimModule& m) {
        const auto now = std::chrono::steady_clock::now();
        if (linesRunning && now >= linesEnd) {
            linesRunning = false;
            // Only the two line bits go back, so changes made to the other bits during the test
            // survive.
            m.status[3] = std::uint8_t((m.status[3] & ~0x03) | linesBefore);
        }
        if (valveRunning && now >= valveEnd)
            valveRunning = false;
    }
    void startLines(SimModule& m, std::uint8_t value) {
        // A repeated start only extends the test; saving again would take the test's own line
        // state for the original.
        if (!linesRunning)
            linesBefore = m.status[3] & 0x03;
        linesRunning = true;
        linesEnd = std::chrono::steady_clock::now() + length;
        // Bit 6 switches line 1 on, bit 7 line 2; 8 alone switches both off.
        const std::uint8_t on = (value >> 6) & 0x03;
        m.status[3] = std::uint8_t(on ? m.status[3] | on : m.status[3] & ~0x03);
    }
    void startValve() {
        valveRunning = true;
        valveEnd = std::chrono::steady_clock::now() + length;
    }
};

QByteArray identifyWithValve(const SimModule& m) {
    // The valve bit is set in the answer alone; the stored version stays as it was.
    const std::uint8_t b[8] = {9, m.type, m.version[0], m.version[1], std::uint8_t(m.version[2] | 0x02),
                               m.status[1], m.status[2], m.status[3]};
    return QByteArray(reinterpret_cast<const char*>(b), 8);
}

} // namespace

void installIoLineTests(SimModule& mainUnit, std::chrono::milliseconds length) {
    auto tests = std::make_shared<IoLineTests>();
    tests->length = length;
    auto next = mainUnit.ownCommands;
    mainUnit.ownCommands = [tests, next](SimModule& m, bool mainUnitFrame,
                                         const QByteArray& frame) -> std::optional<QByteArray> {
        // Must come first, so that this frame sees the restored lines and a new test saves them.
        tests->expire(m);
        const std::uint8_t command = frameByte(frame, 0);
        const int cell = frameByte(frame, 2) | (frameByte(frame, 3) << 8);
        // The write is only observed here and still goes on to the next handler.
        if (mainUnitFrame && command == 16 && cell == LineTestCell && frameByte(frame, 4) == 3 &&
            (frameByte(frame, 5) & 8))
            tests->startLines(m, frameByte(frame, 5));
        if (mainUnitFrame && command == 16 && cell == ValveTestCell && frameByte(frame, 4) == 0 &&
            frameByte(frame, 5) == ValveTestValue)
            tests->startValve();
        if (mainUnitFrame && command == 9 && frameByte(frame, 2) == 0 && tests->valveRunning)
            return identifyWithValve(m);
        return next ? next(m, mainUnitFrame, frame) : std::nullopt;
    };
}

void loadDemoCard(SimModule& m, bool mini) {
    const std::uint16_t csd = mini ? 368 : 37;
    const std::uint16_t sectors = mini ? 373 : 42;
    // CSD 2.0, C_SIZE 15159: (15159 + 1) x 512 KiB = 7 948 206 080 bytes.
    m.setCell(csd, {0x40, 0x0E, 0x00, 0x32});
    m.setCell(std::uint16_t(csd + 1), {0x5B, 0x59, 0x00, 0x00});
    // The first two bytes are the low part of C_SIZE: 0x3B37 = 15159.
    m.setCell(std::uint16_t(csd + 2), {0x3B, 0x37, 0x7F, 0x80});
    m.setCell(std::uint16_t(csd + 3), {0x0A, 0x40, 0x00, 0x01});
    // 15160 x 1024 sectors of 512 bytes, as large as the whole card.
    m.setCellValue(sectors, 15523840); // 7.4 GiB
}

void loadDemoDisplayCells(SimModule& m, bool mini) {
    m.setCell(62, {0, 1, 3, 14});
    m.setCell(63, {4, 255, 255, 255});
    m.setCell(64, {0x1F, 0x13, 0, 0}); // displays 1..5; slot, card, high capacity
    loadDemoCard(m, mini);
    setFlowAlarm(m, false);
}

void setFlowAlarm(SimModule& m, bool alarm) {
    m.status[2] = std::uint8_t(alarm ? m.status[2] | FlowAlarmBit : m.status[2] & ~FlowAlarmBit);
}

} // namespace sim
