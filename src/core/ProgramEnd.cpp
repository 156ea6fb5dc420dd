#include "core/ProgramEnd.h"

#include "core/CoreState.h"

#include <QCoreApplication>

namespace modMain {

void EndProgram(int exitCode) {
    CoreState& c = coreState();
    if (c.EndRequested)
        return;
    c.EndRequested = true;
    c.ExitCode = exitCode;
    // Before the main loop, exit() would only make every later modal loop return at once.
    if (c.MainLoopRunning)
        QCoreApplication::exit(exitCode);
}

bool ProgramEnding() {
    return coreState().EndRequested;
}

int RunMainLoop() {
    CoreState& c = coreState();
    if (c.EndRequested)
        return c.ExitCode;
    c.MainLoopRunning = true;
    const int code = QCoreApplication::exec();
    c.MainLoopRunning = false;
    return c.EndRequested ? c.ExitCode : code;
}

} // namespace modMain
