/*
 * Holds a caller up while window events keep running. The timed waits all come down to WaitUntil;
 * WaitTicks and WaitMs give it a condition that never holds, so only the deadline ends them.
 * InWait keeps the nesting count that WaitDepth() reports.
 */
#include "core/Waits.h"

#include "core/CoreState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTime>
#include <QTimer>

#include <cmath>

namespace modMain {

namespace {

int& waitDepth() {
    static int depth = 0;
    return depth;
}

// Lowers the depth again on each way out of a wait, exceptions included. A copy would count down
// twice for one count up, hence no copying.
struct InWait {
    InWait() { ++waitDepth(); }
    ~InWait() { --waitDepth(); }
    InWait(const InWait&) = delete;
    InWait& operator=(const InWait&) = delete;
};

} // namespace

int WaitDepth() {
    return waitDepth();
}

void RunQueuedEvents() {
    const InWait inWait;
    QCoreApplication::processEvents();
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    if (done())
        return true;
    const InWait inWait;
    QDeadlineTimer deadline(timeout, Qt::PreciseTimer);
    // Without a pending event the loop would sleep past the deadline.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(timeout);
    // The condition is tested before the deadline, so one met by the last event still counts as
    // done.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void WaitTicks(int n) {
    // Widened to qint64 before multiplying, so a large n does not overflow int.
    if (n > 0)
        WaitUntil([] { return false; }, std::chrono::milliseconds(qint64(n) * coreState().WaitTickMs));
}

void WaitMs(double ms) {
    // Rounded up, so 0.2 ms waits 1 ms and not 0.
    if (std::isfinite(ms) && ms > 0)
        WaitUntil([] { return false; }, std::chrono::milliseconds(qint64(std::ceil(ms))));
}

double WaitSecondsDuration(double startSecondsSinceMidnight, int n) {
    // Started at 10.7 with n = 2, the clock rounds to 11 and the wait ends at 13.5, after 2.8
    // seconds; started at 10.3 it ends at 12.5, after 2.2.
    const double rounded = std::nearbyint(startSecondsSinceMidnight);
    return rounded + n + 0.5 - startSecondsSinceMidnight;
}

void WaitSeconds(int n) {
    const double now = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    WaitMs(WaitSecondsDuration(now, n) * 1000.0);
}

} // namespace modMain
