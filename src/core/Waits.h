#pragma once

#include <chrono>
#include <functional>

// Every wait of the program lets window events run while it blocks in the event loop,
// so timers and clicks keep working and a waiting program uses no CPU. Each wait keeps
// its own deadline, so waits nested inside one another never stall each other.
namespace modMain {

// Runs the event loop until done() holds or the timeout passes; returns done().
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Lets the window events queued now run, once, as a wait does (a long loop stays responsive).
void RunQueuedEvents();
// How many waits (WaitUntil, RunQueuedEvents) the caller stands inside: an event handled at a
// greater depth than a piece of code started at arrived during one of that code's waits.
int WaitDepth();

// Waits n ticks of coreState().WaitTickMs (100 ms).
void WaitTicks(int n);
void WaitMs(double ms);
// Waits until the clock, rounded to whole seconds, has passed its start value + n:
// between n and n + 1 seconds.
void WaitSeconds(int n);
// The length of WaitSeconds(n) started at the given clock time (seconds since midnight).
double WaitSecondsDuration(double startSecondsSinceMidnight, int n);

} // namespace modMain
