#pragma once
// The invitation as the host runs it: the PC it expects and the program.
#include <optional>

#include "host/Options.h"
#include "machine/Machine.h"

namespace app {

// invite's command line. Without options to run with (a bad option, --help,
// --version) the message has been printed and `status` says how to exit.
std::optional<host::Options> InviteOptions(int argc, char** argv, int& status);

// Started from C:\KYMATIC as "invite", with the module the user chose served
// as the one the program opens.
machine::MachineConfig InvitationMachine(const host::Options& options);

}  // namespace app
