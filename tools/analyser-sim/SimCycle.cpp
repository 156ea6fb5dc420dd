/*
 * Loads a main unit's work-cycle cells and runs a cycle from them. No timer drives it: each
 * main-unit frame makes the handler derive the phase from the time since the last restart and
 * write it to the status and memory type 6, before the frame is answered. The duration cells are
 * read again each time, so a changed cell takes effect at the next frame. Handlers chain:
 * installRunningCycle keeps the one already in ownCommands and passes on what it does not answer.
 */
#include "SimCycle.h"

#include <algorithm>
#include <memory>

namespace sim {

// Durations are packed BCD seconds, minutes, hours. The module's type must be set first, as it
// decides where the zeroing schedule goes.
void loadCycleCells(SimModule& m, bool newStyle) {
    m.setCell(16, {0x00, 0x15, 0x00, 0});
    m.setCell(17, {0x00, 0x00, 0x02, 0});
    m.setCell(18, {0x00, 0x15, 0x00, 0});
    m.setCell(19, {0x00, 0x45, 0x01, 0});
    for (int e = 0; e < 24; ++e)
        m.setCell(std::uint16_t(102 + e), {0, 0, 0, 255});
    m.setCell(12, {1, 0, 0, 0});
    m.setCell(4, {1, 0, 30, 0});
    if (!newStyle)
        return;
    const bool singleSensor = m.type == 144 || m.type == 152;
    m.setCell(singleSensor ? 71 : 150, {0x00, 0x30, 0x06, 0});
    m.setCell(singleSensor ? 72 : 151, {0x15, 0x03, 0x27, 0});
    // Only byte 2 may change, as byte 0 holds the work mode.
    Cell config = m.cell(0);
    config[2] = 7;
    m.setCell(0, config);
    Cell lines = m.cell(64);
    lines[1] |= 0x80;
    m.setCell(64, lines);
}

namespace {

// Valid for 0..99 only: 45 gives 0x45. Callers limit hours and days to 99 for this reason.
std::uint8_t toBcd(qint64 v) {
    return std::uint8_t((v / 10) * 16 + v % 10);
}

int fromBcd(std::uint8_t b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

qint64 secondsOf(const Cell& c) {
    return fromBcd(c[2]) * 3600 + fromBcd(c[1]) * 60 + fromBcd(c[0]);
}

struct RunningCycle {
    std::function<QDateTime()> now;
    QDateTime start;
    bool standby = false;

    // Phase and seconds spent in it.
    std::pair<int, qint64> state(const SimModule& m) {
        const QDateTime t = now();
        if (!start.isValid())
            start = t;
        // A clock set back counts as no time passed.
        const qint64 since = std::max<qint64>(0, start.secsTo(t));
        if (standby)
            return {4, since};
        const qint64 warming = secondsOf(m.cell(16));
        if (since < warming)
            return {0, since};
        const qint64 purge = secondsOf(m.cell(18)), measure = secondsOf(m.cell(19));
        // The extra second keeps the modulo below from dividing by zero when the cells are zero,
        // and leaves a moment of waiting. With the loaded cells the cycle is 7201 s, not 7200;
        // 2000 s after a restart, 1100 s into it, the result is phase 2 with 200 s elapsed.
        const qint64 full = std::max(secondsOf(m.cell(17)), purge + measure + 1);
        const qint64 in = (since - warming) % full;
        if (in < purge)
            return {1, in};
        if (in < purge + measure)
            return {2, in - purge};
        return {4, in - purge - measure};
    }

    void publish(SimModule& m) {
        const auto [phase, elapsed] = state(m);
        // The high four bits are not the cycle's and stay.
        m.status[1] = std::uint8_t((m.status[1] & 0xF0) | phase);
        const qint64 days = elapsed / 86400, rest = elapsed % 86400;
        // The hours exclude whole days, which only cell 4 shows: 90061 s reads 01:01:01 there with
        // day 1.
        const Cell hms{toBcd(rest % 60), toBcd(rest / 60 % 60), toBcd(std::min<qint64>(rest / 3600, 99)), 0};
        m.setCell(3, hms, 6);
        m.setCell(4, {hms[0], hms[1], hms[2], toBcd(std::min<qint64>(days, 99))}, 6);
        m.setCell(9, {0, 0, 0x25, 0}, 6);
    }

    // Seconds, minutes, hours, day, month, year - 2000 of the next zeroing: six answer bytes,
    // more than one cell holds.
    static QByteArray nextZeroingAnswer(const SimModule& m, std::uint8_t address) {
        const bool singleSensor = m.type == 144 || m.type == 152;
        const Cell time = m.cell(singleSensor ? 71 : 150), date = m.cell(singleSensor ? 72 : 151);
        const std::uint8_t answer[8] = {17, address, time[0], time[1], time[2], date[0], date[1], date[2]};
        return QByteArray(reinterpret_cast<const char*>(answer), 8);
    }
};

} // namespace

void installRunningCycle(SimModule& m, std::function<QDateTime()> now) {
    auto cycle = std::make_shared<RunningCycle>();
    cycle->now = std::move(now);
    auto next = m.ownCommands;
    m.ownCommands = [cycle, next](SimModule& module, bool mainUnit,
                                  const QByteArray& frame) -> std::optional<QByteArray> {
        const auto at = [&frame](int i) { return frameByte(frame, i); };
        // Restart and standby are noted but not answered here; the frame still goes to the next
        // handler. This comes before publish so that the new phase shows at once.
        if (mainUnit && at(0) == 0 && (at(2) == 1 || at(2) == 3)) {
            cycle->start = cycle->now();
            cycle->standby = at(2) == 3;
        }
        if (mainUnit)
            cycle->publish(module);
        if (mainUnit && at(0) == 17 && at(4) == 6 && at(2) == 8 && at(3) == 0)
            return RunningCycle::nextZeroingAnswer(module, at(1));
        // Answered here: the lock command keeps its record in memory type 10 (SimOutputs.h).
        if (mainUnit && at(0) == 17 && at(4) == 10 && at(2) == 0 && at(3) == 0) {
            // Sub-state 1: the byte + 100 reads as zeroing.
            QByteArray answer(8, '\0');
            answer[0] = 17;
            answer[1] = char(at(1));
            answer[2] = 1;
            return answer;
        }
        return next ? next(module, mainUnit, frame) : std::nullopt;
    };
}

} // namespace sim
