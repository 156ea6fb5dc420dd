// The data logger: the read of a logger of size 1 (256 pages) from the simulator program on a
// pseudo-terminal paced at 115200 baud, against its wire time 256 x 264 bytes x 10 bits / 115200
// = 5.87 s (goal at most 1.10 x, exactly 256 requests); and the save of a full logger of size 1
// (28,160 records) into an empty session database and again with nothing new (goal under
// 0.5 s each), the pause between sessions set to 0.
#include "QtBenchmarkMain.h"
#include "SimLogger.h"
#include "SimProcess.h"
#include "core/AppState.h"
#include "data/LoggerMemory.h"
#include "data/LoggerSessions.h"
#include "data/SessionDatabase.h"
#include "link/Detection.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double Baud = 115200;
constexpr int Pages = 256;
constexpr double WireSeconds = Pages * (8 + 256) * 10 / Baud;

void LoggerReadOfSizeOne(benchmark::State& state) {
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200"), QStringLiteral("--cpu-type"),
                         QStringLiteral("144")});
    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    linkState().ComPort = sim.path();
    modMain::NawiazKontakt();
    if (sim.path().isEmpty() || linkState().NoAnswer) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    for (auto _ : state) {
        int requests = 0;
        QElapsedTimer clock;
        clock.start();
        const datalogger::LoggerReadOutcome read = datalogger::ReadLoggerMemory(1, [&](int) {
            ++requests;
            return true;
        });
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!read.complete)
            state.SkipWithError("a page went unanswered");
        state.counters["requests"] = requests;
        state.counters["seconds"] = seconds;
        state.counters["ratio"] = seconds / WireSeconds;
        std::printf("logger read of size 1: %d requests, %.3f s, wire limit %.3f s, ratio %.3f (goal 1.10)\n",
                    requests, seconds, WireSeconds, seconds / WireSeconds);
    }
}

void SaveOfAFullLogger(benchmark::State& state) {
    sim::SimModule cpu;
    sim::InstallLogger(cpu, 1);
    sim::FillWrappedLogger(cpu, QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC), 10, 512, 100);
    const QList<datalogger::LoggerRecord> records =
        datalogger::RecordsInRingOrder(datalogger::ParseLoggerImage(cpu.logger));
    datalogger::SessionPauseMs() = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        appState().DataFolder = folder.path();
        if (!modDatabase::DB_Initialize()) {
            state.SkipWithError("no database");
            return;
        }
        for (const char* what : {"save of 28,160 records into an empty database", "the same save again"}) {
            QList<datalogger::LoggerSession> sessions = datalogger::LoadSessions().value();
            QElapsedTimer clock;
            clock.start();
            const datalogger::SaveResult saved =
                datalogger::ResultSaveToDataBase(sessions, 12345678, records, nullptr);
            const double seconds = double(clock.nsecsElapsed()) / 1e9;
            if (saved != datalogger::SaveResult::Saved)
                state.SkipWithError("the save failed");
            std::printf("%s: %lld records, %.3f s (goal under 0.5 s)\n", what,
                        static_cast<long long>(records.size()), seconds);
        }
    }
}

} // namespace

BENCHMARK(LoggerReadOfSizeOne)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveOfAFullLogger)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt(argc, argv);
}
