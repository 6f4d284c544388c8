#pragma once
// The show in the terminal with its sound on the sound device.
#include <iosfwd>

#include "cli/Options.h"
#include "run/Show.h"

namespace host {

// RunInTerminal on standard output, the card's sound through the sound
// device (SDL's, as in the window) unless --mute. Returns the exit status.
int RunInTerminalWithSound(const Options& options, const Show& show, std::ostream& out, std::ostream& err);

}  // namespace host
