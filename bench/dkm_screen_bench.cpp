// The display/recorder module's screen copy against the simulator program on a pseudo-terminal,
// answers paced at 115200 baud:
//  - one copy, request and 2048-byte answer, against its wire time (2056 bytes x 10 bits /
//    115200 = 178 ms; goal at most 1.10 x);
//  - the decode and draw of one screen into its 128 x 128 picture (goal under 2 ms).
#include "QtBenchmarkMain.h"
#include "SimProcess.h"
#include "core/AppState.h"
#include "data/recorder/DkmModule.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Bits divided by 115.2 bits a millisecond: 20560 / 115.2 is about 178.5 ms, the 8 being the
// request's bytes.
constexpr double ScreenWireMs = (8 + 2048) * 10 / 115.2;

void ScreenCopy(benchmark::State& state) {
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200"), QStringLiteral("--dkm")});
    if (sim.path().isEmpty()) {
        state.SkipWithError("no simulator");
        return;
    }
    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    linkState().ComPort = sim.path();
    // One copy outside the timing shows that the simulator answers and keeps the cost of the first
    // exchange out of the mean.
    if (!dkm::ReadScreen()) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    double worst = 0, total = 0;
    int copies = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto screen = dkm::ReadScreen();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!screen) {
            state.SkipWithError("a copy went unanswered");
            // The failed copy is left out of the sums, so the mean below covers answered copies
            // only.
            break;
        }
        worst = std::max(worst, ms);
        total += ms;
        ++copies;
    }
    // With no answered copy this gives 0 instead of dividing by zero.
    const double mean = copies ? total / copies : 0;
    state.counters["ms"] = mean;
    state.counters["wire_ms"] = ScreenWireMs;
    state.counters["ratio"] = mean / ScreenWireMs;
    std::printf("screen copy: %.1f ms (worst %.1f), wire %.1f ms, ratio %.3f (goal 1.10)\n", mean, worst,
                ScreenWireMs, mean / ScreenWireMs);
    // Replaces the line to the simulator's port while sim, destroyed on return, still exists.
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
}

void DecodeAndDraw(benchmark::State& state) {
    QByteArray screen(dkmop::ScreenBytes, '\0');
    // As 37 is odd, the pattern passes through all 256 byte values before repeating; i = 7 gives
    // 259 & 0xFF = 3.
    for (int i = 0; i < screen.size(); ++i)
        screen[i] = char((i * 37) & 0xFF);
    // One clock spans the whole loop, so the mean includes the loop's own small overhead.
    QElapsedTimer clock;
    clock.start();
    qint64 n = 0;
    for (auto _ : state) {
        // Keeps the compiler from dropping a drawing whose result is otherwise unused.
        benchmark::DoNotOptimize(dkm::DrawScreen(screen));
        ++n;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6 / double(std::max<qint64>(n, 1));
    state.counters["ms_a_screen"] = ms;
    std::printf("decode and draw of one screen: %.3f ms (goal under 2 ms)\n", ms);
}

} // namespace

BENCHMARK(ScreenCopy)->Iterations(10)->Unit(benchmark::kMillisecond);
// Without a fixed count the library chooses the iterations and may call the function several
// times, printing a line for each call.
BENCHMARK(DecodeAndDraw)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt<QApplication>(argc, argv);
}
