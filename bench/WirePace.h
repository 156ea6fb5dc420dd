#pragma once

#include "link/Commands.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

// A command's wire time at 115200 baud (16 bytes of 10 bits, request and answer) and the figures
// the link benchmarks print against it.
constexpr double WireMsPerCommand = 16 * 10 / 115.2;

// As many bare cell reads on the same line: what the link alone takes for that many commands.
inline double BareLinkMs(int commands) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < commands; ++i)
        modRozkazy::ReadCell(3);
    return double(clock.nsecsElapsed()) / 1e6;
}

// The counters of one measured run: its commands, time, wire time and both ratios.
inline void SetWireCounters(benchmark::State& state, int commands, double ms, double linkMs) {
    const double wireMs = commands * WireMsPerCommand;
    state.counters["commands"] = commands;
    state.counters["ms"] = ms;
    state.counters["wire_ms"] = wireMs;
    state.counters["ratio"] = ms / wireMs;
    state.counters["link_ratio"] = linkMs / wireMs;
}
