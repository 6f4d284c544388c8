// invite: options -> host -> machine -> program. A headless run, and the
// show in the terminal without sound, stay in this process, which links no
// window or sound library; the window, and the terminal's show with its
// sound, are invite-window beside it, started in its place with the same
// arguments.
#include <unistd.h>

#include <iostream>

#include "cli/StartInstead.h"
#include "invite/Invitation.h"
#include "invite/InviteOptions.h"
#include "run/HeadlessHost.h"
#include "terminal/Printable.h"
#include "terminal/StopSignal.h"
#include "tty/TerminalHost.h"

int main(int argc, char** argv) {
  int status = 0;
  const auto options = app::InviteOptions(argc, argv, status);
  if (!options) return status;
  if (options->terminal && (options->headless || options->mute)) {
    app::WarnOfAnOddModule(*options);
    return host::RunInTerminal(*options, app::InvitationShow(*options), STDOUT_FILENO, std::cout, std::cerr, {});
  }
  if (options->headless) {
    app::WarnOfAnOddModule(*options);
    host::CatchStopSignals();
    return host::RunHeadless(*options, app::InvitationShow(*options), std::cout, std::cerr, isatty(STDOUT_FILENO) != 0);
  }
  // Only when invite-window could not start: before, nothing is printed.
  const std::string problem = host::StartInstead("invite-window", argv);
  std::cerr << "invite: " << host::Printable(problem) << "; without a window: invite --headless\n";
  return 2;
}
