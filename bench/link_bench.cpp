// The command layer against the simulator program on a pseudo-terminal:
//  - the program's own cost of one ReadCell round trip with instant answers;
//  - 1024 ReadCell with answers paced at 115200 baud, against the wire time alone;
//  - the CPU used while a command waits out its time-out.
#include "SimProcess.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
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

} // namespace

BENCHMARK(ReadCellRoundTrip)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PacedReadCells)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CpuWhileWaiting)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
