#pragma once
#include <iosfwd>

#include "cli/Options.h"
#include "machine/Machine.h"

namespace host {

// Runs the program in a window at its real pace, with the card's sound on
// the audio device; prints the final text screen when the window closes.
// Returns the process's exit status.
int RunInWindow(const Options& options, const machine::MachineConfig& config, void (*program)(), std::ostream& out,
                std::ostream& err, bool terminal);

}  // namespace host
