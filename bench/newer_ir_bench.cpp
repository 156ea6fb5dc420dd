// The newer IR module's calibration memory against the simulator program's type-21 module in
// slot 1, answers paced at 115200 baud: frames against the least there can be and time against
// their wire time (16 bytes of 10 bits each way per frame):
//  - reading both characteristics and both point sets: 567 reads, 0.788 s;
//  - the calibration's curve writes, the active characteristic with its record and then the
//    factory one, each entry verified against the module's echo: 512 writes, 0.711 s.
#include "PacedSlotModule.h"
#include "QtBenchmarkMain.h"
#include "TemporaryWorkingFolder.h"
#include "ir/engine/IrState.h"
#include "ir/newer/NewerIrFit.h"
#include "ir/newer/NewerIrPoints.h"
#include "ir/newer/NewerIrSettings.h"
#include "ir/newer/NewerIrWrites.h"

#include <benchmark/benchmark.h>

namespace {

// The simulator's demo analyser with a newer IR module in slot 1, from a fresh IR state.
struct PacedNewerIrModule : PacedSlotModule {
    explicit PacedNewerIrModule(benchmark::State& state)
        : PacedSlotModule(state, {QStringLiteral("--slots"), QStringLiteral("ir-newer,none,none")}) {
        resetIrState();
        ir::resetNewerIrSettings();
    }
};

void CharacteristicRead(benchmark::State& state) {
    PacedNewerIrModule module(state);
    if (!module.ok())
        return;
    MeasureFrames(state, module, "characteristics and points read", 567, "reads went unanswered",
                  [] { return modCalibrationIR::CzytajCharakterystykeIR() == 0; });
}

void CharacteristicWrites(benchmark::State& state) {
    PacedNewerIrModule module(state);
    if (!module.ok())
        return;
    const TemporaryWorkingFolder folder;
    modCalibrationIR::IrCalPointRecords records;
    records.rangeText = QStringLiteral("10000ppm");
    records.gasName = QStringLiteral("CO2");
    records.serial = QStringLiteral("bench");
    modCalibrationIR::PodstawDigs(records, 40, 0);
    IrState& s = irState();
    s.IrDeltaPpm = 40;
    s.IrX20 = modCalibrationIR::TestDataCh2;
    modCalibrationIR::UstalTabKal(records, s);
    if (!modCalibrationIR::ObliczAproksymacje(s, 5))
        state.SkipWithError("the example points gave no curve");
    else
        MeasureFrames(state, module, "active and factory characteristic writes", 512,
                      "the characteristics were not written", [&] {
                          return modCalibrationIR::OdeslijTabeleKalibracyjna(records) &&
                                 modCalibrationIR::OdeslijTabeleKalibracyjnaFactory();
                      });
}

} // namespace

BENCHMARK(CharacteristicRead)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CharacteristicWrites)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt(argc, argv);
}
