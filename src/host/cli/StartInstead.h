#pragma once
// A tool in two executables: the one that needs no window or sound device
// hands a run that does to its sibling, built beside it.
#include <string>

namespace host {

// Starts `sibling`, the executable beside this process's own, in this
// process's place with the same arguments. Returns only if it cannot: the
// reason, with the sibling's path.
std::string StartInstead(const char* sibling, char** argv);

}  // namespace host
