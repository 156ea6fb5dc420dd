#pragma once

// Access levels and the window-wide busy flag, shared by every window.
struct CoreState {
    bool ServiceMode = false;
    bool FactoryMode = false;
    bool Busy = false;
    // An IR window appends its live readings to its recording file.
    bool RecordingOn = false;
    // Length of one tick of modMain::WaitTicks; tests shorten it.
    int WaitTickMs = 100;
    // The end of the program was asked for (modMain::EndProgram), with this code.
    bool EndRequested = false;
    int ExitCode = 0;
    bool MainLoopRunning = false;
};

CoreState& coreState();
