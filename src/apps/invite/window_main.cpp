// invite-window: the invitation in an SDL window, or with --terminal in the
// terminal, with its sound. invite starts it in its own place when neither
// --headless nor (for the terminal) --mute is given.
#include <unistd.h>

#include <iostream>

#include "invite/Invitation.h"
#include "invite/InviteOptions.h"
#include "sdl/TerminalSound.h"
#include "sdl/WindowHost.h"

int main(int argc, char** argv) {
  int status = 0;
  const auto options = app::InviteOptions(argc, argv, status);
  if (!options) return status;
  app::WarnOfAnOddModule(*options);
  if (options->terminal)
    return host::RunInTerminalWithSound(*options, app::InvitationShow(*options), std::cout, std::cerr);
  return host::RunInWindow(*options, app::InvitationShow(*options), std::cout, std::cerr, isatty(STDOUT_FILENO) != 0);
}
