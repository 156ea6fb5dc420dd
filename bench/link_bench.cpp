// The command layer against the simulator program on a pseudo-terminal:
//  - the program's own cost of one ReadCell round trip with instant answers;
//  - 1024 ReadCell with answers paced at 115200 baud, against the wire time alone;
//  - the CPU used while a command waits out its time-out;
//  - the quiet-line wait after a time-out, against one try's time-out;
//  - an RS485 scan of an empty bus (thirty probes of two tries), against its waits.
#include "QtBenchmarkMain.h"
#include "SimProcess.h"
#include "core/Waits.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/Detection.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

bool connectTo(const sim::SimProcess& sim, benchmark::State& state) {
    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    linkState().ComPort = sim.path();
    modRozkazy::ReadCell(0);
    if (sim.path().isEmpty() || linkState().NoAnswer) {
        state.SkipWithError("the simulator did not answer");
        return false;
    }
    return true;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void ReadCellRoundTrip(benchmark::State& state) {
    sim::SimProcess sim({});
    if (!connectTo(sim, state))
        return;
    std::vector<double> micros;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        modRozkazy::ReadCell(1);
        micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
        if (linkState().NoAnswer)
            state.SkipWithError("unanswered");
    }
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    state.counters["median_ms"] = median / 1000.0;
    state.counters["goal_ratio"] = median / 300.0; // goal: at most 0.3 ms
    std::printf("ReadCell round trip: median %.3f ms, goal 0.300 ms, ratio %.2f\n", median / 1000.0,
                median / 300.0);
}

void PacedReadCells(benchmark::State& state) {
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200")});
    if (!connectTo(sim, state))
        return;
    constexpr int commands = 1024;
    constexpr double wireSeconds = commands * 16 * 10 / 115200.0; // request and answer
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < commands; ++i)
            modRozkazy::ReadCell(i % 64);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.counters["seconds"] = seconds;
        state.counters["wire_limit_s"] = wireSeconds;
        state.counters["ratio"] = seconds / wireSeconds;
        std::printf("1024 paced ReadCell: %.3f s, wire limit %.3f s, ratio %.3f (goal 1.10)\n", seconds,
                    wireSeconds, seconds / wireSeconds);
    }
}

void CpuWhileWaiting(benchmark::State& state) {
    sim::SimProcess sim({QStringLiteral("--silent")});
    if (sim.path().isEmpty()) {
        state.SkipWithError("no simulator");
        return;
    }
    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    linkState().ComPort = sim.path();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = cpuSeconds();
        modRozkazy::SendCommand(0, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 3);
        const double cpu = cpuSeconds() - cpuBefore;
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        state.counters["wait_s"] = wall;
        state.counters["cpu_share"] = cpu / wall;
        std::printf("waiting out a time-out: %.3f s, CPU %.4f s, share %.2f %% of a core (goal under 5 %%)\n",
                    wall, cpu, 100.0 * cpu / wall);
    }
}

bool connectSilent(const sim::SimProcess& sim, benchmark::State& state) {
    if (sim.path().isEmpty()) {
        state.SkipWithError("no simulator");
        return false;
    }
    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    linkState().ComPort = sim.path();
    return true;
}

double secondsOf(const std::function<void()>& run) {
    QElapsedTimer clock;
    clock.start();
    run();
    return double(clock.nsecsElapsed()) / 1e9;
}

// A one-try command on a silent line owes the next command a quiet line: the second of two
// such commands takes that quiet gap longer than the first.
void QuietAfterTimeOut(benchmark::State& state) {
    sim::SimProcess sim({QStringLiteral("--silent")});
    if (!connectSilent(sim, state))
        return;
    const auto oneTry = [] {
        modRozkazy::SendCommand(0, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 1);
    };
    const double tryTimeout = 2 * linkState().CommandTickMs / 1000.0;
    for (auto _ : state) {
        modMain::WaitMs(1000 * tryTimeout); // nothing owed from an earlier round
        const double first = secondsOf(oneTry);
        const double second = secondsOf(oneTry);
        const double quiet = second - first;
        modMain::WaitMs(1000 * tryTimeout);
        const double twoTries =
            secondsOf([] { modRozkazy::SendCommand(0, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 2); });
        state.counters["quiet_ms"] = quiet * 1000;
        state.counters["ratio"] = quiet / tryTimeout;
        std::printf(
            "quiet-line wait after a time-out: %.1f ms, goal %.0f ms (one try's time-out), ratio %.3f; "
            "two unanswered tries take %.3f s (two tries and the quiet gap between: %.3f s)\n",
            quiet * 1000, tryTimeout * 1000, quiet / tryTimeout, twoTries, 3 * tryTimeout);
    }
}

// Every probe of an empty bus times out twice; the quiet gap after the first try is waited,
// the one after the second is covered by the scan's own 200 ms pause before the next probe.
void Rs485ScanOfAnEmptyBus(benchmark::State& state) {
    sim::SimProcess sim({QStringLiteral("--empty")});
    if (!connectSilent(sim, state))
        return;
    const double tick = linkState().CommandTickMs / 1000.0;
    // 30 probes: a 200 ms pause, two tries of two ticks.
    const double before = 30 * (0.2 + 2 * 2 * tick);
    const double withQuiet = before + 30 * 2 * tick;
    for (auto _ : state) {
        linkState().Rs485Mode = true;
        const double seconds = secondsOf([] { modMain::WykryjOrvixy(); });
        state.counters["seconds"] = seconds;
        std::printf(
            "RS485 scan of an empty bus: %.2f s; its waits %.1f s without quiet gaps, %.1f s with one "
            "quiet gap a probe; ratio %.3f\n",
            seconds, before, withQuiet, seconds / withQuiet);
    }
}

} // namespace

BENCHMARK(ReadCellRoundTrip)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PacedReadCells)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CpuWhileWaiting)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(QuietAfterTimeOut)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Rs485ScanOfAnEmptyBus)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt(argc, argv);
}
