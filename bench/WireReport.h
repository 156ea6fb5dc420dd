#pragma once

#include "link/Commands.h"
#include "link/LinkState.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

// Request and answer of one command, 16 bytes of 10 bits at 115200 baud.
constexpr double WireMsPerCommand = 16 * 10 / 115.2;

// Prints a run of commands against its wire time, and beside it as many bare cell reads of the
// main unit on the same line: what the link alone takes meanwhile on this machine.
inline void ReportAgainstWire(benchmark::State& state, const char* what, int commands, double ms) {
    const double wireMs = commands * WireMsPerCommand;
    // The bare reads go to the main unit; the benchmark's own module is addressed again after.
    const auto benchedAddress = linkState().DeviceAddress;
    linkState().DeviceAddress = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < commands; ++i)
        modRozkazy::ReadCell(3);
    const double linkMs = double(clock.nsecsElapsed()) / 1e6;
    linkState().DeviceAddress = benchedAddress;
    state.counters["commands"] = commands;
    state.counters["ms"] = ms;
    state.counters["wire_ms"] = wireMs;
    state.counters["ratio"] = ms / wireMs;
    state.counters["link_ratio"] = linkMs / wireMs;
    std::printf("%s: %d commands, %.1f ms, wire %.1f ms (%.2f ms a command), ratio %.3f (goal 1.10); "
                "%d bare ReadCell %.1f ms, ratio %.3f\n",
                what, commands, ms, wireMs, WireMsPerCommand, ms / wireMs, commands, linkMs, linkMs / wireMs);
}
