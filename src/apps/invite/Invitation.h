#pragma once
// The invitation as a host runs it: the PC it expects, its program started
// from C:\KYMATIC as "invite", and the module it plays.
#include "cli/Options.h"
#include "machine/Machine.h"
#include "run/Show.h"

namespace app {

// Started from C:\KYMATIC as "invite", with the module the user chose served
// as the one the program opens.
machine::MachineConfig InvitationMachine(const host::Options& options);

// The invitation as the native hosts show it: its machine and program, and
// what they say of it (its name, the window's title, what to run without a window).
host::Show InvitationShow(const host::Options& options);

}  // namespace app
