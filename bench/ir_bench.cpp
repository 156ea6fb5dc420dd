// The IR calibration engine:
//  - the power-law fit of the 256-entry characteristic on varied point sets, against a goal of
//    10000 characteristics a second;
//  - the characteristic write (write and read-back of 256 entries) against the simulator program
//    paced at 115200 baud: frames against the least there can be (512) and time against their
//    wire time (512 x 16 bytes x 10 bits / 115200 = 0.711 s);
//  - reading both characteristics and both point sets back: 567 reads, 0.788 s on the wire;
//  - the factory restore of the two-point window (256 reads, 256 writes, the zeroing's removal
//    and its store): 514 frames, 0.714 s on the wire.
#include "PacedSlotModule.h"
#include "QtBenchmarkMain.h"
#include "TemporaryWorkingFolder.h"
#include "ir/engine/IrDevice.h"
#include "ir/engine/IrFit.h"
#include "ir/engine/IrGrid.h"
#include "ir/engine/IrState.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double K = 1607000;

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

// The simulator's demo analyser with its IR module in slot 1, from a fresh IR state.
struct PacedIrModule : PacedSlotModule {
    explicit PacedIrModule(benchmark::State& state) : PacedSlotModule(state) { resetIrState(); }
};

void CharacteristicWrite(benchmark::State& state) {
    PacedIrModule module(state);
    if (!module.ok())
        return;
    const TemporaryWorkingFolder folder;
    ir::IrGrid grid;
    grid.serial = QStringLiteral("bench");
    ir::PodstawDigs(grid, 40, 0);
    IrState& s = irState();
    s.IrDeltaPpm = 40;
    s.IrX20 = ir::HypotheticalCh2;
    ir::UstalTabKal(grid, s);
    ir::ObliczAproksymacje(s, 1, 5, K);
    ir::IrDevice device;
    MeasureFrames(state, module, "characteristic write", 512, "the characteristic was not written",
                  [&] { return device.OdeslijTabeleKalibracyjna(grid); });
}

void CharacteristicRead(benchmark::State& state) {
    PacedIrModule module(state);
    if (!module.ok())
        return;
    ir::IrDevice device;
    MeasureFrames(state, module, "characteristics and points read back", 567, "reads went unanswered",
                  [&] { return device.CzytajCharakterystykeIR() == 0; });
}

void FactoryRestore(benchmark::State& state) {
    PacedIrModule module(state);
    if (!module.ok())
        return;
    ir::IrDevice device;
    MeasureFrames(state, module, "factory restore", 514, "the factory characteristic was not restored",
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
