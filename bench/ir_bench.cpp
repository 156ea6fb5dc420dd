// The IR calibration engine:
//  - the power-law fit of the 256-entry characteristic on varied point sets, against a goal of
//    10000 characteristics a second;
//  - the characteristic write (write and read-back of 256 entries) against the simulator program
//    paced at 115200 baud: frames against the least there can be (512) and time against their
//    wire time (512 x 16 bytes x 10 bits / 115200 = 0.711 s);
//  - reading both characteristics and both point sets back: 567 reads, 0.788 s on the wire;
//  - the factory restore of the two-point window (256 reads, 256 writes, the zeroing's removal
//    and its store): 514 frames, 0.714 s on the wire.
#include "QtBenchmarkMain.h"
#include "SimProcess.h"
#include "ir/IrDevice.h"
#include "ir/IrFit.h"
#include "ir/IrGrid.h"
#include "ir/IrState.h"
#include "link/Commands.h"
#include "link/FrameLog.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double K = 1607000;
constexpr double WireSecondsPerExchange = 16 * 10 / 115200.0; // request and answer

// The example points at step 40, each set bent, scaled and thinned a little differently.
std::vector<IrState> variedPointSets() {
    std::vector<IrState> sets;
    for (int variant = 0; variant < 32; ++variant) {
        IrState s;
        s.IrDeltaPpm = 40;
        s.IrX20 = ir::HypotheticalCh2 + 50 * variant;
        for (int row = 1; row <= ir::CalRows; ++row) {
            s.IrCalPointActive[row][ir::PointTicked] = row == 1 || row == 11 || (row + variant) % 4 != 0;
            s.IrCalPoints[row][ir::PointConcentration] = (row - 1) * 1000;
            const double rise = ir::HypotheticalCh1[row - 1] - ir::HypotheticalCh1[0];
            s.IrCalPoints[row][ir::PointCh1] = ir::HypotheticalCh1[0] + int(rise * (0.8 + 0.0125 * variant));
            s.IrCalPoints[row][ir::PointCh2] = ir::HypotheticalCh2 + 100 * row;
        }
        sets.push_back(s);
    }
    return sets;
}

void PowerLawFit(benchmark::State& state) {
    const std::vector<IrState> sets = variedPointSets();
    IrState& s = irState();
    std::size_t next = 0;
    int rising = 0;
    for (auto _ : state) {
        const IrState& set = sets[next++ % sets.size()];
        s.IrCalPoints = set.IrCalPoints;
        s.IrCalPointActive = set.IrCalPointActive;
        s.IrDeltaPpm = set.IrDeltaPpm;
        s.IrX20 = set.IrX20;
        rising += ir::ObliczAproksymacje(s, 1, 5, K) ? 1 : 0;
        benchmark::DoNotOptimize(s.IrCharacteristic);
    }
    if (rising != int(state.iterations()))
        state.SkipWithError("a fit of the varied sets did not rise");
    state.SetItemsProcessed(state.iterations());
    state.counters["per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The link to the simulator's demo analyser, at its IR module in slot 1, with the frame log
// counting the requests sent.
class PacedIrModule {
public:
    explicit PacedIrModule(benchmark::State& state)
        : sim_({QStringLiteral("--pace"), QStringLiteral("115200")}) {
        resetLinkState();
        resetIrState();
        linkIo().setSerialLine(std::make_unique<QtSerialLine>());
        LinkState& s = linkState();
        s.ComPort = sim_.path();
        s.Slot = 1;
        modMain::ComputeDeviceAddress();
        modRozkazy::ReadCell(14);
        if (sim_.path().isEmpty() || s.NoAnswer) {
            state.SkipWithError("the simulator's IR module did not answer");
            ok_ = false;
        }
        frameLog().setOn(true);
        QObject::connect(&frameLog(), &FrameLog::linesAdded, &frameLog(), [this] {
            if (frameLog().lines().front().mid(1, 5) == QStringLiteral("TX(8)"))
                ++frames_;
        });
    }
    ~PacedIrModule() {
        QObject::disconnect(&frameLog(), &FrameLog::linesAdded, &frameLog(), nullptr);
        frameLog().setOn(false);
        linkIo().line().close();
    }
    bool ok() const { return ok_; }
    int takeFrames() { return std::exchange(frames_, 0); }

private:
    sim::SimProcess sim_;
    bool ok_ = true;
    int frames_ = 0;
};

void report(benchmark::State& state, const char* what, int frames, int leastFrames, double seconds,
            double goal) {
    const double wire = leastFrames * WireSecondsPerExchange;
    state.counters["frames_ratio"] = double(frames) / leastFrames;
    state.counters["time_ratio"] = seconds / wire;
    std::printf("%s: %d frames, least %d, ratio %.2f (goal 1.00); %.3f s, wire time %.3f s, ratio %.3f "
                "(goal %.2f at most)\n",
                what, frames, leastFrames, double(frames) / leastFrames, seconds, wire, seconds / wire, goal);
}

// Times the operation once an iteration and reports its frames and time against the least.
void measure(benchmark::State& state, PacedIrModule& module, const char* what, int leastFrames,
             const char* failure, const std::function<bool()>& operation) {
    for (auto _ : state) {
        module.takeFrames();
        QElapsedTimer clock;
        clock.start();
        if (!operation())
            state.SkipWithError(failure);
        report(state, what, module.takeFrames(), leastFrames, double(clock.nsecsElapsed()) / 1e9, 1.10);
    }
}

void CharacteristicWrite(benchmark::State& state) {
    PacedIrModule module(state);
    if (!module.ok())
        return;
    QTemporaryDir folder; // the calibration record goes to the working folder
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ir::IrGrid grid;
    grid.serial = QStringLiteral("bench");
    ir::PodstawDigs(grid, 40, 0);
    IrState& s = irState();
    s.IrDeltaPpm = 40;
    s.IrX20 = ir::HypotheticalCh2;
    ir::UstalTabKal(grid, s);
    ir::ObliczAproksymacje(s, 1, 5, K);
    ir::IrDevice device;
    measure(state, module, "characteristic write", 512, "the characteristic was not written",
            [&] { return device.OdeslijTabeleKalibracyjna(grid); });
    QDir::setCurrent(previous);
}

void CharacteristicRead(benchmark::State& state) {
    PacedIrModule module(state);
    if (!module.ok())
        return;
    ir::IrDevice device;
    measure(state, module, "characteristics and points read back", 567, "reads went unanswered",
            [&] { return device.CzytajCharakterystykeIR() == 0; });
}

void FactoryRestore(benchmark::State& state) {
    PacedIrModule module(state);
    if (!module.ok())
        return;
    ir::IrDevice device;
    measure(state, module, "factory restore", 514, "the factory characteristic was not restored",
            [&] { return device.RestoreFactoryCharacteristic().done(); });
}

} // namespace

BENCHMARK(PowerLawFit)->Unit(benchmark::kMicrosecond);
BENCHMARK(CharacteristicWrite)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CharacteristicRead)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FactoryRestore)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt(argc, argv);
}
