// invite: options -> host -> machine -> program.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/Invitation.h"
#include "control/StartUp.h"
#include "host/HeadlessHost.h"
#include "host/Options.h"
#include "host/Printable.h"
#include "host/StopSignal.h"
#include "host/sdl/WindowHost.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  // These are the same three checks as app::InviteOptions, done inline here: exit 2 on a bad
  // option, or 0 after printing the help or the version.
  const auto options = host::ParseOptions(arguments, &error);
  if (!options) {
    std::cerr << "invite: " << host::Printable(error) << '\n';
    return 2;
  }
  if (options->help) {
    std::cout << host::HelpText();
    return 0;
  }
  if (options->version) {
    std::cout << "invite " << INVITE_VERSION << " (KYMATIC 2027 invitation)\n";
    return 0;
  }
  // Decided once, before either host starts, and passed to whichever host runs as its terminal
  // flag.
  const bool terminal = isatty(STDOUT_FILENO) != 0;
  const machine::MachineConfig config = app::InvitationMachine(*options);
  // Both paths run control::RunInvitation on the same config; only the host differs, and its
  // return value becomes the process exit status.
  if (options->headless) {
    host::CatchStopSignals();  // a window leaves Ctrl+C to SDL, which closes it
    return host::RunHeadless(*options, config, control::RunInvitation, std::cout, std::cerr, terminal);
  }
  return host::RunInWindow(*options, config, control::RunInvitation, std::cout, std::cerr, terminal);
}
