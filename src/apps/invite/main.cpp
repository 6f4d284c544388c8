// invite: options -> host -> machine -> program. A headless run stays in
// this process, which links no window or sound library; the window is
// invite-window beside it, started in its place with the same arguments.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "invite/Invitation.h"
#include "invite/InviteOptions.h"
#include "run/HeadlessHost.h"
#include "terminal/StopSignal.h"

int main(int argc, char** argv) {
  int status = 0;
  const auto options = app::InviteOptions(argc, argv, status);
  if (!options) return status;
  if (options->headless) {
    app::WarnOfAnOddModule(*options);
    host::CatchStopSignals();
    return host::RunHeadless(*options, app::InvitationShow(*options), std::cout, std::cerr, isatty(STDOUT_FILENO) != 0);
  }
  std::error_code error;
  const std::filesystem::path window =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "invite-window";
  argv[0] = const_cast<char*>(window.c_str());
  execv(window.c_str(), argv);
  std::cerr << "invite: cannot start " << window.string() << ": " << std::strerror(errno)
            << "; without a window: invite --headless\n";
  return 2;
}
