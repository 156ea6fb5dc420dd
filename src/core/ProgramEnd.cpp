#include "core/ProgramEnd.h"

#include "core/CoreState.h"

#include <QApplication>
#include <QWidget>

namespace modMain {

void EndProgram(int exitCode) {
    CoreState& c = coreState();
    if (c.EndRequested)
        return;
    c.EndRequested = true;
    c.ExitCode = exitCode;
    if (c.MainLoopRunning) {
        QCoreApplication::exit(exitCode);
        return;
    }
    // Before the main loop (exit() there would only make every later modal loop return at
    // once) the start-up may wait in a dialog: closing it lets the start-up run to its end.
    for (QWidget* modal = QApplication::activeModalWidget(); modal;) {
        if (!modal->close())
            modal->hide();
        QWidget* next = QApplication::activeModalWidget();
        if (next == modal)
            break;
        modal = next;
    }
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
