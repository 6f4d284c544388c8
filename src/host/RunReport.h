#pragma once
#include <iosfwd>

#include "machine/Machine.h"

namespace host {

// The end of a run as both hosts report it: the final text screen on
// standard output, a word on standard error if the time limit stopped it.
// Returns the exit status: the program's own exit code, 0 if the window was
// closed, or 3 after the time limit.
int ReportEnd(const machine::Machine& machine, const machine::RunEnded& ended, std::ostream& out,
              std::ostream& err, bool terminal);

}  // namespace host
