// The results windows against the simulator program on a pseudo-terminal, answers paced at
// 115200 baud, and their recording:
//  - a pass of the live results over ten blocks, one command 11 each, against its wire time
//    (10 x 16 bytes x 10 bits / 115200 = 13.9 ms; goal at most 1.10 x);
//  - a cycle of the IR service results with three IR modules (4 commands each and the ambient
//    temperature: 13 commands, 18.1 ms on the wire; goal at most 1.10 x);
//  - one line of the live results appended and flushed (goal under 0.2 ms).
#include "QtBenchmarkMain.h"
#include "SimProcess.h"
#include "WireReport.h"
#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "core/Waits.h"
#include "data/results/ResultsRecorder.h"
#include "data/results/frmResults.h"
#include "data/results/frmResultsService.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int NoTick = 1000000;

// The demo analyser (with a third IR module in slot 2) on a paced pseudo-terminal, its module
// table as detection leaves it, and a data folder of the benchmark's own.
class PacedDemo {
public:
    PacedDemo() : sim_({QStringLiteral("--pace"), QStringLiteral("115200"), QStringLiteral("--slots"), QStringLiteral("ir,ir-ch4,ir-co")}) {
        resetLinkState();
        resetAppState();
        resetBlockState();
        linkIo().setSerialLine(std::make_unique<QtSerialLine>());
        LinkState& s = linkState();
        s.ComPort = sim_.path();
        s.ModuleTable[0][0] = {230, 0, 0};
        s.ModuleVersionText[0][0] = QStringLiteral("14.57.0");
        s.ModuleTable[0][1] = {19, 5, 0};
        s.ModuleTable[0][2] = {19, 6, 0};
        s.ModuleTable[0][3] = {19, 4, 0};
        s.ModuleType = 230;
        appState().DataFolder = folder_.path();
        appState().IniFileName = QStringLiteral("velor.ini");
    }
    ~PacedDemo() { linkIo().setSerialLine(std::make_unique<QtSerialLine>()); }
    bool started() const { return !sim_.path().isEmpty(); }

private:
    sim::SimProcess sim_;
    QTemporaryDir folder_;
};

// Runs one pass of the window now and gives its time in ms.
double timedPass(PollingDialog& window) {
    QElapsedTimer clock;
    clock.start();
    window.passNow();
    return double(clock.nsecsElapsed()) / 1e6;
}

void TenBlockPass(benchmark::State& state) {
    PacedDemo demo;
    if (!demo.started()) {
        state.SkipWithError("no simulator");
        return;
    }
    // The catalogue as the connection builds it; then the first ten blocks it offers.
    modBlock::CheckBlockAvaliable(false);
    QList<IniKeyValue> keys;
    for (int block = 0, n = 0; block < BlockCount && n < 10; ++block)
        if (blockState().BlockTable[block].Active)
            keys.append({QStringLiteral("cmbResults_%1").arg(n++), QString::number(block)});
    if (keys.size() < 10 || !modMain::SaveIniValues(QStringLiteral("Results"), keys)) {
        state.SkipWithError("the demo analyser offers fewer than ten blocks");
        return;
    }
    frmResults window;
    window.setPollInterval(NoTick); // passes come from the benchmark alone
    if (linkState().NoAnswer) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    for (auto _ : state)
        ReportAgainstWire(state, "results pass of ten blocks", 10, timedPass(window));
}

void IrServiceCycle(benchmark::State& state) {
    PacedDemo demo;
    if (!demo.started()) {
        state.SkipWithError("no simulator");
        return;
    }
    linkState().NoAnswer = false;
    frmResultsService window;       // starts measuring when the modules answered
    window.setPollInterval(NoTick); // passes come from the benchmark alone
    if (!window.measuring()) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    for (auto _ : state)
        ReportAgainstWire(state, "IR service cycle with three modules", 13, timedPass(window));
    window.Command2_Click();
}

void AppendResultLine(benchmark::State& state) {
    QTemporaryDir folder;
    results::ResultsRecorder recorder;
    recorder.ResultFilePath = folder.filePath(QStringLiteral("r.csv"));
    std::array<results::ChannelReading, results::Channels> channels;
    for (int n = 0; n < results::Channels; ++n)
        channels[n] = {true, QStringLiteral("B%1").arg(n), QString::number(1234.5 + n, 'f', 1)};
    const results::ResultFileRules rules;
    QElapsedTimer clock;
    clock.start();
    qint64 lines = 0;
    for (auto _ : state) {
        recorder.CountReading(1);
        recorder.AppendResultLine(channels, rules);
        ++lines;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6 / double(std::max<qint64>(lines, 1));
    state.counters["ms_a_line"] = ms;
    std::printf("one line of ten values appended and flushed: %.4f ms (goal under 0.2 ms)\n", ms);
}

} // namespace

BENCHMARK(TenBlockPass)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(IrServiceCycle)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(AppendResultLine)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt<QApplication>(argc, argv);
}
