// The electrochemical module's factory save and restore (356 cells read and written: 712
// commands each) against the simulator program on a pseudo-terminal, answers paced at 115200
// baud, against the wire time of their frames (16 bytes of 10 bits each way per command).
#include "QtBenchmarkMain.h"
#include "SimProcess.h"
#include "WireReport.h"
#include "link/Commands.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"
#include "modules/slot/ElchDevice.h"

#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int commandsPerCopy = 2 * elch::FactoryArea.count;

void FactoryCopy(benchmark::State& state, bool restore) {
    // The demo analyser holds the electrochemical module in slot 2.
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200"), QStringLiteral("--slots"),
                         QStringLiteral("none,elch,none")});
    if (sim.path().isEmpty()) {
        state.SkipWithError("no simulator");
        return;
    }
    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>()); // not the port of an earlier run
    LinkState& s = linkState();
    s.ComPort = sim.path();
    s.Slot = 2;
    s.ModuleType = 33;
    s.DeviceAddress = modMain::ComputeDeviceAddress();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const int copied = modulecells::copyArea(elch::FactoryArea, restore);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (copied != elch::FactoryArea.count) {
            std::printf("the copy stopped after %d cells\n", copied);
            state.SkipWithError("the copy stopped");
            return;
        }
        ReportAgainstWire(state, restore ? "factory restore" : "factory save", commandsPerCopy, ms);
    }
}

void FactorySave(benchmark::State& state) {
    FactoryCopy(state, false);
}
void FactoryRestore(benchmark::State& state) {
    FactoryCopy(state, true);
}

} // namespace

BENCHMARK(FactorySave)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FactoryRestore)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt(argc, argv);
}
