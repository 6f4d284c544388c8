#pragma once
// invite's command line as both of its executables read it.
#include <optional>

#include "cli/Options.h"

namespace app {

// invite's command line. Without options to run with (a bad option, --help,
// --version) the message has been printed and `status` says how to exit.
std::optional<host::Options> InviteOptions(int argc, char** argv, int& status);

}  // namespace app
