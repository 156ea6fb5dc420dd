// Module memories against the simulator program on a pseudo-terminal, answers paced at 115200
// baud: the memory editor's read and write of the main unit's 1024 cells, and the certificate
// backup of the demo analyser's four modules (read, factory backup block, files), each against
// the wire time of its frames (frames x 16 bytes x 10 bits / 115200): 1.42 s for 1024 cells,
// 5.69 s for four modules. Goal: at most 1.10 x.
#include "QtBenchmarkMain.h"
#include "SimProcess.h"
#include "core/AppState.h"
#include "data/memory/FactoryBackup.h"
#include "data/memory/MemoryTransfer.h"
#include "link/Detection.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

constexpr double Baud = 115200;
constexpr double WireSecondsPerFrame = 16 * 10 / Baud; // request and answer, eight bytes each
constexpr int Cells = ModuleMemoryImage::CellCount;

// The demo analyser with its four modules, as the program finds it.
bool connectToSimulator(sim::SimProcess& sim) {
    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    linkState().ComPort = sim.path();
    modMain::NawiazKontakt();
    return !sim.path().isEmpty() && !linkState().NoAnswer;
}

void selectSlot(int slot) {
    linkState().Slot = std::uint8_t(slot);
    modMain::ComputeDeviceAddress();
}

// Runs work once an iteration and reports it against the wire time of frames.
void measure(benchmark::State& state, const char* what, int frames, const std::function<bool()>& work) {
    const double wireSeconds = frames * WireSecondsPerFrame;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool done = work();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!done)
            state.SkipWithError("a cell went unanswered");
        state.counters["frames"] = frames;
        state.counters["seconds"] = seconds;
        state.counters["wire_limit_s"] = wireSeconds;
        state.counters["ratio"] = seconds / wireSeconds;
        std::printf("%s: %d frames, %.3f s, wire limit %.3f s, ratio %.3f (goal 1.10)\n", what, frames,
                    seconds, wireSeconds, seconds / wireSeconds);
    }
}

void MemoryEditorReadAndWrite1024Cells(benchmark::State& state) {
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200")});
    if (!connectToSimulator(sim)) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    selectSlot(0);
    ModuleMemoryImage image;
    const bool read = state.range(0) == 0;
    if (!read && !flashee::ReadCells(image, 0, Cells - 1, nullptr).complete) {
        state.SkipWithError("the image to write back could not be read");
        return;
    }
    // The write sends the main unit its own cells, so every iteration leaves it as it was.
    measure(state, read ? "memory editor read of 1024 cells" : "memory editor write of 1024 cells", Cells,
            [&] {
                if (read)
                    return flashee::ReadCells(image, 0, Cells - 1, nullptr).complete;
                const flashee::WriteOutcome written = flashee::WriteImage(image, nullptr);
                return written.finished() && written.failedCells.isEmpty();
            });
}

void CertificateBackupOfFourModules(benchmark::State& state) {
    QTemporaryDir folder;
    appState().DataFolder = folder.path();
    sim::SimProcess sim({QStringLiteral("--pace"), QStringLiteral("115200")});
    if (!connectToSimulator(sim)) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    certificate::BackupModules modules;
    for (int m = 0; m < 4; ++m) {
        certificate::BackupModule& module = modules[std::size_t(m)];
        module.type = linkState().ModuleTable[0][std::size_t(m)][0];
        module.present = module.type != 0 && module.type != 255;
        module.name = QStringLiteral("module %1").arg(m);
        module.serialText = QStringLiteral("0000000%1").arg(m);
    }
    int present = 0;
    for (const certificate::BackupModule& module : modules)
        present += module.present ? 1 : 0;
    if (present != 4) {
        state.SkipWithError("the demo analyser does not show four modules");
        return;
    }
    measure(state, "certificate backup of four modules", 4 * Cells, [&] {
        certificate::ModuleImages images;
        if (!certificate::ReadBackupImages(images, modules, Cells - 1, nullptr).complete)
            return false;
        selectSlot(0);
        if (!certificate::ComposeFactoryBackup(images, modules, 45000, 1).isEmpty())
            return false;
        for (int m = 0; m < 4; ++m) {
            const QString path =
                QDir(folder.path()).filePath(certificate::BackupFileName(modules[std::size_t(m)]));
            if (!memimage::WriteImageFile(path, images[std::size_t(m)]).isEmpty())
                return false;
        }
        return true;
    });
}

} // namespace

BENCHMARK(MemoryEditorReadAndWrite1024Cells)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(CertificateBackupOfFourModules)->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksInQt(argc, argv);
}
