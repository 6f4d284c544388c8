#pragma once
// Ctrl+C and SIGTERM as a request to stop at the next wait, so that a run
// can still close its files properly.
namespace host {

// The exit status of a run stopped so: 128 + SIGINT, as shells report Ctrl+C.
inline constexpr int SignalStatus = 130;

// Installs the handlers; the second signal ends the process at once, as usual.
void CatchStopSignals();
bool StopSignalled();

}  // namespace host
