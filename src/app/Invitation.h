#pragma once
// The invitation as the host runs it: the PC it expects and the program.
#include "host/Options.h"
#include "machine/Machine.h"

namespace app {

// Started from C:\KYMATIC as "invite", with the module the user chose served
// as the one the program opens.
machine::MachineConfig InvitationMachine(const host::Options& options);

}  // namespace app
