#pragma once
// The headless host: the program on a virtual clock, as fast as the CPU
// allows, with scripted keys, recordings and the final text screen.
#include <iosfwd>

#include "cli/Options.h"
#include "run/Show.h"

namespace host {

// Runs the program on a virtual clock, as fast as the CPU allows, with the
// scripted input; records if asked; prints the final text screen. Returns
// the process's exit status.
int RunHeadless(const Options& options, const Show& show, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace host
