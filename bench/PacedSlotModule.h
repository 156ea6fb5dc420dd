#pragma once

#include "SimProcess.h"
#include "link/Commands.h"
#include "link/FrameLog.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QElapsedTimer>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

// Request and answer of one exchange at 115200 baud: 16 bytes of 10 bits.
constexpr double WireSecondsPerExchange = 16 * 10 / 115200.0;

// The link to the simulator's demo analyser answering at 115200 baud, at its module in slot 1,
// with the frame log counting the requests sent. `flags` choose what the slots hold.
class PacedSlotModule {
public:
    explicit PacedSlotModule(benchmark::State& state, const QStringList& flags = {})
        : sim_(QStringList{QStringLiteral("--pace"), QStringLiteral("115200")} + flags) {
        resetLinkState();
        linkIo().setSerialLine(std::make_unique<QtSerialLine>());
        LinkState& s = linkState();
        s.ComPort = sim_.path();
        s.Slot = 1;
        modMain::ComputeDeviceAddress();
        modRozkazy::ReadCell(14);
        if (sim_.path().isEmpty() || s.NoAnswer) {
            state.SkipWithError("the simulator's slot module did not answer");
            ok_ = false;
        }
        frameLog().setOn(true);
        QObject::connect(&frameLog(), &FrameLog::linesAdded, &frameLog(), [this] {
            if (frameLog().lines().front().mid(1, 5) == QStringLiteral("TX(8)"))
                ++frames_;
        });
    }
    ~PacedSlotModule() {
        QObject::disconnect(&frameLog(), &FrameLog::linesAdded, &frameLog(), nullptr);
        frameLog().setOn(false);
        linkIo().line().close();
    }
    PacedSlotModule(const PacedSlotModule&) = delete;
    PacedSlotModule& operator=(const PacedSlotModule&) = delete;

    bool ok() const { return ok_; }
    int takeFrames() { return std::exchange(frames_, 0); }

private:
    sim::SimProcess sim_;
    bool ok_ = true;
    int frames_ = 0;
};

// Prints a run's frames against the least there can be and its time against their wire time,
// and beside it as many bare cell reads of the same module: what the link alone takes meanwhile
// on this machine (a pseudo-terminal's two crossings a frame slow down with the machine's load).
inline void ReportFramesAgainstWire(benchmark::State& state, const char* what, int frames, int leastFrames,
                                    double seconds, double bareSeconds, double goal) {
    const double wire = leastFrames * WireSecondsPerExchange;
    state.counters["frames_ratio"] = double(frames) / leastFrames;
    state.counters["time_ratio"] = seconds / wire;
    state.counters["link_ratio"] = bareSeconds / wire;
    std::printf("%s: %d frames, least %d, ratio %.2f (goal 1.00); %.3f s, wire time %.3f s, ratio %.3f "
                "(goal %.2f at most); %d bare ReadCell %.3f s, ratio %.3f\n",
                what, frames, leastFrames, double(frames) / leastFrames, seconds, wire, seconds / wire, goal,
                leastFrames, bareSeconds, bareSeconds / wire);
}

// Times the operation once an iteration and reports its frames and time against the least
// (goal: at most 1.10 x their wire time); the bare reads beside it are not timed as the run.
inline void MeasureFrames(benchmark::State& state, PacedSlotModule& module, const char* what, int leastFrames,
                          const char* failure, const std::function<bool()>& operation) {
    for (auto _ : state) {
        module.takeFrames();
        QElapsedTimer clock;
        clock.start();
        if (!operation())
            state.SkipWithError(failure);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const int frames = module.takeFrames();
        state.PauseTiming();
        clock.start();
        for (int i = 0; i < leastFrames; ++i)
            modRozkazy::ReadCell(14);
        const double bareSeconds = double(clock.nsecsElapsed()) / 1e9;
        state.ResumeTiming();
        ReportFramesAgainstWire(state, what, frames, leastFrames, seconds, bareSeconds, 1.10);
    }
}
