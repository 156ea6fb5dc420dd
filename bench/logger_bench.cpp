// The data logger: the read of a logger of size 1 (256 pages) from the simulator program on a
// pseudo-terminal paced at 115200 baud, against its wire time 256 x 264 bytes x 10 bits / 115200
// = 5.87 s (goal at most 1.10 x, exactly 256 requests); the save of a full logger of size 1
// (28,160 records) into an empty session database and again with nothing new (goal under
// 0.5 s each); and the session update at the end of a save into a database holding 300 stored
// sessions of the analyser (30,000 values) and 100 of another, with window events let run as
// the window lets them (goal under 1 s).
#include "QtBenchmarkMain.h"
#include "SimLogger.h"
#include "SimProcess.h"
#include "core/AppState.h"
#include "data/common/EventTurns.h"
#include "data/logger/LoggerMemory.h"
#include "data/logger/LoggerSessions.h"
#include "data/logger/SessionDatabase.h"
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

// An empty session database in the folder, which becomes the data folder.
bool EmptyDatabaseIn(const QTemporaryDir& folder) {
    appState().DataFolder = folder.path();
    return modDatabase::DB_Initialize();
}

void SaveOfAFullLogger(benchmark::State& state) {
    sim::SimModule cpu;
    sim::InstallLogger(cpu, 1);
    sim::FillWrappedLogger(cpu, QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC), 10, 512, 100);
    const QList<datalogger::LoggerRecord> records =
        datalogger::RecordsInRingOrder(datalogger::ParseLoggerImage(cpu.logger));
    for (auto _ : state) {
        QTemporaryDir folder;
        if (!EmptyDatabaseIn(folder)) {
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

// values values from `from` on at 10 s, one session.
QList<datalogger::LoggerRecord> sessionValues(const QDateTime& from, int values) {
    QList<datalogger::LoggerRecord> records;
    for (int i = 0; i < values; ++i) {
        datalogger::LoggerRecord r;
        r.Time = from.addSecs(10 * i);
        r.Avr = 10;
        r.Value = i;
        records << r;
    }
    return records;
}

void UpdateOf300StoredSessions(benchmark::State& state) {
    constexpr quint32 Serial = 12345678;
    constexpr int Sessions = 300;
    constexpr int ValuesPerSession = 100;
    constexpr double GoalSeconds = 1.0;
    const QDateTime first(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    for (auto _ : state) {
        QTemporaryDir folder;
        if (!EmptyDatabaseIn(folder)) {
            state.SkipWithError("no database");
            return;
        }
        // One save a session, an hour apart; 100 sessions of another analyser in between.
        for (int s = 0; s < Sessions + 100; ++s) {
            QList<datalogger::LoggerSession> stored = datalogger::LoadSessions().value();
            const quint32 serial = s % 4 == 3 ? 87654321 : Serial;
            if (datalogger::ResultSaveToDataBase(stored, serial,
                                                 sessionValues(first.addSecs(3600 * s), ValuesPerSession),
                                                 nullptr) != datalogger::SaveResult::Saved) {
                state.SkipWithError("the database could not be filled");
                return;
            }
        }
        // A read that brings one new value, continuing the last session of this analyser (session
        // 398): the save ends with the update of its 300 sessions.
        QList<datalogger::LoggerSession> sessions = datalogger::LoadSessions().value();
        const QList<datalogger::LoggerRecord> read =
            sessionValues(first.addSecs(3600 * 398 + 10 * ValuesPerSession), 1);
        EventTurns turns;
        QElapsedTimer clock;
        qint64 updateStart = 0;
        int updated = 0;
        clock.start();
        const datalogger::SaveResult saved = datalogger::ResultSaveToDataBase(
            sessions, Serial, read,
            [&] {
                turns();
                ++updated;
                return true;
            },
            [&](datalogger::SavePhase phase, int) {
                if (phase == datalogger::SavePhase::UpdatingSessions) {
                    updateStart = clock.nsecsElapsed();
                    updated = 0;
                }
            });
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const double updateSeconds = double(clock.nsecsElapsed() - updateStart) / 1e9;
        if (saved != datalogger::SaveResult::Saved)
            state.SkipWithError("the save failed");
        state.counters["seconds"] = seconds;
        state.counters["ratio"] = seconds / GoalSeconds;
        std::printf("save of one new value ending with the update of %d sessions of this analyser (100 of "
                    "another stored too): %.3f s, the update %.3f s (goal under %.1f s, ratio %.3f)\n",
                    updated, seconds, updateSeconds, GoalSeconds, seconds / GoalSeconds);
    }
}

} // namespace

BENCHMARK(LoggerReadOfSizeOne)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveOfAFullLogger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(UpdateOf300StoredSessions)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt(argc, argv);
}
