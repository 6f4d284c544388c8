#pragma once
// invite's command line as both of its executables read it: the option table,
// its help text, and the messages its mistakes get.
#include <optional>
#include <string>
#include <vector>

#include "cli/Options.h"

namespace app {

// The options, or a message saying what is wrong with them in *error.
std::optional<host::Options> ParseInviteOptions(const std::vector<std::string>& arguments, std::string* error);
std::string InviteHelp();

// invite's command line. Without options to run with (a bad option, --help,
// --version) the message has been printed and `status` says how to exit.
std::optional<host::Options> InviteOptions(int argc, char** argv, int& status);
// --module with a file that cannot be a MOD: said on standard error; the
// program still loads it, as it loads anything.
void WarnOfAnOddModule(const host::Options& options);

}  // namespace app
