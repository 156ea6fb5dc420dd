// The main settings against the simulator program on a pseudo-terminal, answers paced at
// 115200 baud: the read, the save with its store, and the read again that the save button
// runs, of the demo analyser's generation III CPU (type 230), against the wire time of their
// frames (frames x 16 bytes x 10 bits / 115200). Goal: at most 1.15 x.
#include "DemoLink.h"
#include "SimBus.h"
#include "SimProcess.h"
#include "SimSerialLine.h"
#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "link/Commands.h"
#include "link/Detection.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"
#include "settings/MainSettingsDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double Baud = 115200;
constexpr double WireSecondsPerFrame = 16 * 10 / Baud; // request and answer, eight bytes each

// The save button's work on the analyser, without the window: read, save, store, catalogue
// and read again. False when any part of it failed.
bool readSaveAndReadAgain() {
    modSettings::MainSettingsValues values;
    if (!modSettings::ReadMainSettings(values) || !values.ReadComplete)
        return false;
    // Copy 1 of the copy-0 settings comes from the window's controls, which show copy 0.
    for (const modSettings::SettingRow& row : modSettings::SettingRows())
        if (row.copy0Only)
            values.takeOver(row.id);
    if (!modSettings::WriteMainSettings(values).saved())
        return false;
    modRozkazy::SendControlCode(0);
    if (linkState().NoAnswer)
        return false;
    modBlock::CheckBlockAvaliable(false);
    return modSettings::ReadMainSettings(values) && values.ReadComplete;
}

// The module table and catalogue as the program has them when the editor opens.
bool connect(const QString& port) {
    return ConnectTo(port) && linkState().ModuleTable[0][0][0] == 230;
}

// How many frames the work sends, counted on the same analyser inside this process.
qsizetype framesOfTheWork() {
    sim::SimBus bus;
    bus.loadDemoAnalyser();
    linkIo().setSerialLine(std::make_unique<sim::SimSerialLine>(bus));
    if (!connect(QStringLiteral("/dev/sim0")))
        return 0;
    bus.clearReceived();
    const bool done = readSaveAndReadAgain();
    const qsizetype frames = bus.received().size();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    return done ? frames : 0;
}

void MainSettingsReadSaveReadAgain(benchmark::State& state) {
    QTemporaryDir dataFolder;
    appState().DataFolder = dataFolder.path();
    appState().IniFileName = QStringLiteral("velor.ini");
    const qsizetype frames = framesOfTheWork();
    if (frames == 0) {
        state.SkipWithError("the work failed on the simulated analyser");
        return;
    }
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200")});
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    if (sim.path().isEmpty() || !connect(sim.path())) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    const double wireSeconds = double(frames) * WireSecondsPerFrame;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool done = readSaveAndReadAgain();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!done)
            state.SkipWithError("a command went unanswered");
        state.counters["frames"] = double(frames);
        state.counters["seconds"] = seconds;
        state.counters["wire_limit_s"] = wireSeconds;
        state.counters["ratio"] = seconds / wireSeconds;
        std::printf("main settings read, save and read again: %lld frames, %.3f s, wire limit %.3f s, "
                    "ratio %.3f (goal 1.15)\n",
                    static_cast<long long>(frames), seconds, wireSeconds, seconds / wireSeconds);
    }
}

} // namespace

BENCHMARK(MainSettingsReadSaveReadAgain)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
