#pragma once
// Ctrl+C and SIGTERM as a request to stop at the next wait, so that a run
// can still close its files properly.
namespace host {

// The exit status of a run stopped so: 128 + SIGINT, as shells report Ctrl+C.
inline constexpr int SignalStatus = 130;

// Installs the handlers; the second signal ends the process at once, as usual.
void CatchStopSignals();
bool StopSignalled();
// What the second signal does before it ends the process (async-signal-safe
// calls only): the terminal's session puts the terminal back. nullptr: nothing.
void SetLastWords(void (*words)());

}  // namespace host
