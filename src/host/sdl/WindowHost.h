#pragma once
// The window host: the program in an SDL window at its real pace, with its
// sound on the sound device.
#include <iosfwd>

#include "cli/Options.h"
#include "run/Show.h"

namespace host {

// Runs the program in a window at its real pace, with the card's sound on
// the audio device; prints the final text screen when the window closes.
// Returns the process's exit status.
int RunInWindow(const Options& options, const Show& show, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace host
