#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <type_traits>

// The main of a benchmark program: the registered benchmarks run inside a Qt application, so
// that the command layer's waits have an event loop. Benchmarks of windows pass QApplication;
// their windows are made offscreen unless the environment says otherwise.
template <typename App = QCoreApplication> int RunBenchmarksInQt(int argc, char** argv) {
    if constexpr (!std::is_same_v<App, QCoreApplication>)
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
