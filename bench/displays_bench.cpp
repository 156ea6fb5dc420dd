// The displays window's poll against the simulator program on a pseudo-terminal, answers paced
// at 115200 baud: six displays with their sources and an inserted card, which is cell 64, the
// card's six cells, the status and six block values (14 commands, 19.4 ms on the wire; goal at
// most 1.15 x).
#include "QtBenchmarkMain.h"
#include "SimProcess.h"
#include "WireReport.h"
#include "blocks/BlockState.h"
#include "blocks/DisplaySourceCells.h"
#include "blocks/OutputsState.h"
#include "core/AppState.h"
#include "io/DisplaysPoll.h"
#include "link/Commands.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int CommandsPerPoll = 1 + 6 + 1 + 6;

void SixDisplaysAndCardPoll(benchmark::State& state) {
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200")});
    if (sim.path().isEmpty()) {
        state.SkipWithError("no simulator");
        return;
    }
    resetLinkState();
    resetAppState();
    resetBlockState();
    resetOutputsState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    LinkState& s = linkState();
    s.ComPort = sim.path();
    s.ModuleTable[0][0] = {230, 0, 0};
    s.ModuleType = 230;
    // Six displays fitted, the card inserted; six sources.
    modRozkazy::WriteCell(64, 0x3F, 0x13, 0, 0);
    modRozkazy::WriteCell(62, 0, 1, 3, 4);
    modRozkazy::WriteCell(63, 15, 16, 255, 255);
    if (s.NoAnswer || !displays::OdczytajDispSource()) {
        state.SkipWithError("the simulator did not answer");
        linkIo().setSerialLine(std::make_unique<QtSerialLine>());
        return;
    }
    displays::DisplaysPoll poll;
    const double wireMs = CommandsPerPoll * WireMsPerCommand;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const displays::PollResult r = poll.Poll(230, QStringLiteral("14.57.0"));
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!r.labels[5] || !r.cardSize) {
            state.SkipWithError("the poll did not reach every display and the card");
            break;
        }
        // As many bare cell reads on the same line: what the link alone takes on this machine.
        clock.restart();
        for (int i = 0; i < CommandsPerPoll; ++i)
            modRozkazy::ReadCell(64);
        const double linkMs = double(clock.nsecsElapsed()) / 1e6;
        state.counters["ms"] = ms;
        state.counters["wire_ms"] = wireMs;
        state.counters["ratio"] = ms / wireMs;
        state.counters["link_ratio"] = linkMs / wireMs;
        std::printf(
            "displays poll of six displays and a card: %d commands, %.1f ms, wire %.1f ms, ratio %.3f "
            "(goal 1.15); %d bare ReadCell %.1f ms, ratio %.3f\n",
            CommandsPerPoll, ms, wireMs, ms / wireMs, CommandsPerPoll, linkMs, linkMs / wireMs);
    }
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
}

} // namespace

BENCHMARK(SixDisplaysAndCardPoll)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt(argc, argv);
}
