#pragma once

// The program's one way to end at once (a main unit whose firmware it must not serve): from
// the request on, nothing more goes to the analyser, no message box is shown (each is turned
// down unanswered), and the main loop returns the code. Asked during start-up, before the
// main loop runs, it closes the dialog the start-up waits in, and RunMainLoop() returns at once.
namespace modMain {

void EndProgram(int exitCode);
bool ProgramEnding();
// Runs the main loop and returns its code, or returns the requested code at once.
int RunMainLoop();

} // namespace modMain
