// The work-cycle window's live state and picture. One state read (clock, status, configuration,
// phase time, next zeroing) of the demo analyser against the simulator program on a
// pseudo-terminal, answers paced at 115200 baud, against the wire time of its frames (goal at
// most 1.15 x); and one paint of the 25-hour picture with its 501 cycles (goal under 5 ms).
#include "DemoLink.h"
#include "QtBenchmarkMain.h"
#include "SimBus.h"
#include "SimProcess.h"
#include "SimSerialLine.h"
#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "link/Detection.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"
#include "settings/CyclePictureView.h"
#include "settings/CycleSettings.h"
#include "settings/CycleState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double WireSecondsPerFrame = 16 * 10 / 115200.0; // request and answer, eight bytes each

struct CycleRead {
    modSettings::CycleUnit unit;
    modSettings::CycleSettings settings;
};

bool readSettings(CycleRead& r) {
    r.unit = modSettings::CycleUnitOfDevice();
    return modSettings::ReadCycleSettings(r.unit, r.settings);
}

bool readState(const CycleRead& r) {
    modSettings::CycleStateContext context;
    context.unit = r.unit;
    context.read = &r.settings;
    context.measurementShown = 6300;
    return modSettings::ReadCycleState(context).outcome == modSettings::CycleStateView::Outcome::Read;
}

// The frames of one state read, counted on the same analyser inside this process.
qsizetype framesOfOneRead() {
    sim::SimBus bus;
    bus.loadDemoAnalyser();
    linkIo().setSerialLine(std::make_unique<sim::SimSerialLine>(bus));
    CycleRead r;
    if (!ConnectTo(QStringLiteral("/dev/sim0")) || !readSettings(r))
        return 0;
    bus.clearReceived();
    const bool done = readState(r);
    const qsizetype frames = bus.received().size();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    return done ? frames : 0;
}

void ShowCycleStateAt115200(benchmark::State& state) {
    QTemporaryDir dataFolder;
    appState().DataFolder = dataFolder.path();
    const qsizetype frames = framesOfOneRead();
    if (frames == 0) {
        state.SkipWithError("the state read failed on the simulated analyser");
        return;
    }
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200")});
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    CycleRead r;
    if (sim.path().isEmpty() || !ConnectTo(sim.path()) || !readSettings(r)) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    const double wireSeconds = double(frames) * WireSecondsPerFrame;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool done = readState(r);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!done)
            state.SkipWithError("a command went unanswered");
        state.counters["frames"] = double(frames);
        state.counters["ratio"] = seconds / wireSeconds;
        std::printf("cycle state read: %lld frames, %.1f ms, wire limit %.1f ms, ratio %.3f (goal 1.15)\n",
                    static_cast<long long>(frames), seconds * 1e3, wireSeconds * 1e3, seconds / wireSeconds);
    }
}

void PaintPictureWith501Cycles(benchmark::State& state) {
    CyclePictureView view;
    view.resize(1200, 140);
    modSettings::PictureInput in;
    in.widthTwips = view.pictureWidthTwips();
    in.leftTwips = view.pictureLeftTwips();
    // A 30-second cycle (service mode) fills the picture with more cycles than are drawn.
    in.times = {30, 60, 10, 15, 5};
    in.nextZeroingAnchor = 12 * 3600;
    view.setModel(modSettings::BuildCyclePicture(in));
    if (view.model().cycles.size() != modSettings::MaxPictureCycles) {
        state.SkipWithError("the model does not hold 501 cycles");
        return;
    }
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // The first paint loads the font and its glyphs, once a program.
    view.render(&image);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        view.render(&image);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.counters["paint_ms"] = ms;
        std::printf("cycle picture, %d cycles: paint %.2f ms (goal under 5 ms)\n",
                    int(view.model().cycles.size()), ms);
    }
}

} // namespace

BENCHMARK(ShowCycleStateAt115200)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintPictureWith501Cycles)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt<QApplication>(argc, argv);
}
