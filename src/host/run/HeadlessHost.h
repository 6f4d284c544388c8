#pragma once
#include <iosfwd>

#include "cli/Options.h"
#include "machine/Machine.h"

namespace host {

// Runs the program on a virtual clock, as fast as the CPU allows, with the
// scripted input; records if asked; prints the final text screen. Returns
// the process's exit status.
int RunHeadless(const Options& options, const machine::MachineConfig& config, void (*program)(), std::ostream& out,
                std::ostream& err, bool terminal);

}  // namespace host
