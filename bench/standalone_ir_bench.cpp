// The mini analyser's two-point calibration against the simulator program's type-27 sensor on a
// pseudo-terminal, answers paced at 115200 baud, against the wire time of their frames (16 bytes
// of 10 bits each way per command):
//  - reading cell 66, both characteristics and both point sets: 568 reads, 0.789 s;
//  - the factory restore: 556 copy commands, then the zeroing's removal and its store: 558
//    commands, 0.775 s.
#include "QtBenchmarkMain.h"
#include "SimProcess.h"
#include "WireReport.h"
#include "ir/engine/IrDevice.h"
#include "ir/engine/IrState.h"
#include "ir/standalone/MiniTwoPoint.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace {

void measure(benchmark::State& state, const char* what, int commands,
             const std::function<bool()>& operation) {
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200"), QStringLiteral("--main-type"),
                         QStringLiteral("27")});
    if (sim.path().isEmpty()) {
        state.SkipWithError("no simulator");
        return;
    }
    resetLinkState();
    resetIrState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>()); // not the port of an earlier run
    LinkState& s = linkState();
    s.ComPort = sim.path();
    s.Slot = 0;
    s.ModuleType = 27;
    s.DeviceAddress = modMain::ComputeDeviceAddress();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool done = operation();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!done) {
            state.SkipWithError("commands went unanswered");
            return;
        }
        ReportAgainstWire(state, what, commands, ms);
    }
}

void CharacteristicRead(benchmark::State& state) {
    measure(state, "characteristics and points read", ir::mini::CharacteristicReads,
            [] { return ir::mini::ReadCharacteristics() == 0; });
}

void FactoryRestore(benchmark::State& state) {
    ir::IrDevice device(ir::standAloneIrVariant());
    measure(state, "factory restore", ir::mini::RestoreCopies + 2, [&] {
        return ir::mini::CopyFactoryCalibration() == ir::CharacteristicEntries && device.UsuwajZerowanie(0);
    });
}

} // namespace

BENCHMARK(CharacteristicRead)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FactoryRestore)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt(argc, argv);
}
