// The generation III CPU window against the simulator program on a pseudo-terminal, answers
// paced at 115200 baud: a reload (about eighty commands) and one live pass (eighteen), against
// the wire time of their frames (16 bytes of 10 bits each way per command: 1.39 ms).
#include "QtBenchmarkMain.h"
#include "SimProcess.h"
#include "WireReport.h"
#include "core/Waits.h"
#include "link/Commands.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"
#include "modules/cpu/frmOrvixCPU_3.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The real serial line, counting the frames the program writes.
class CountingLine final : public SerialLine {
public:
    CountingLine() {
        connect(&inner_, &SerialLine::readyRead, this, &SerialLine::readyRead);
        connect(&inner_, &SerialLine::broken, this, &SerialLine::broken);
    }
    bool open(const QString& port, const SerialSettings& settings, QString* error) override {
        return inner_.open(port, settings, error);
    }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    bool write(const QByteArray& bytes) override {
        ++frames;
        return inner_.write(bytes);
    }
    qint64 bytesAvailable() const override { return inner_.bytesAvailable(); }
    QByteArray readAll() override { return inner_.readAll(); }
    void clearInput() override { inner_.clearInput(); }
    void setRts(bool on) override { inner_.setRts(on); }
    void setInputLimit(qint64 bytes) override { inner_.setInputLimit(bytes); }
    qint64 inputLimit() const override { return inner_.inputLimit(); }

    int frames = 0;

private:
    QtSerialLine inner_;
};

void ReloadAndOneLivePass(benchmark::State& state) {
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200")});
    if (sim.path().isEmpty()) {
        state.SkipWithError("no simulator");
        return;
    }
    resetLinkState();
    auto line = std::make_unique<CountingLine>();
    CountingLine* counter = line.get();
    linkIo().setSerialLine(std::move(line));
    LinkState& s = linkState();
    s.ComPort = sim.path();
    s.ModuleType = 230;
    frmOrvixCPU_3 window; // opens with a reload and its reading on
    window.setReading(false);
    if (s.NoAnswer) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    for (auto _ : state) {
        counter->frames = 0;
        const int passes = window.passesRun();
        QElapsedTimer clock;
        clock.start();
        window.Reload();
        window.setLiveTiming(0, 1000000);
        window.setReading(true);
        modMain::WaitUntil([&] { return window.passesRun() > passes && !window.jobRunning(); },
                           std::chrono::seconds(10));
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        window.setReading(false);
        ReportAgainstWire(state, "reload and one live pass", counter->frames, ms);
    }
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
}

} // namespace

BENCHMARK(ReloadAndOneLivePass)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt<QApplication>(argc, argv);
}
