#pragma once
// The web page's host. The machine runs on the page's thread and gives it
// back to the browser at every retrace (Asyncify), paced by the page's clock
// (the sound's while it plays) as the window is paced by the wall clock:
// pictures go to the page's canvas, the card's sound to its AudioWorklet,
// keys come from the page (PageKey, called from page.js).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/Machine.h"

namespace host {

// Runs the program in the page with the scripted input. With `stopAt` the
// page runs as fast as it can to that retrace and stops there showing it, so
// that a test can set it beside a headless run. Returns the exit status.
int RunInPage(const machine::MachineConfig& config, const std::vector<machine::InputEvent>& keys,
              std::optional<std::uint64_t> stopAt, void (*program)());

// Ends the page with a message instead of a show.
void ShowProblem(int status, const std::string& problem);

}  // namespace host
