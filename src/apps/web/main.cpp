// The invitation in a web page: the page's arguments, the invitation's
// machine and program, run by the page's host.
//   arguments: [--keys SCRIPT] [--stop-at RETRACE]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/FrameList.h"
#include "cli/KeyScript.h"
#include "control/StartUp.h"
#include "invite/Invitation.h"
#include "web/WebHost.h"

int main(int argc, char** argv) {
  std::string script, problem;
  std::optional<std::uint64_t> stopAt;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--keys") script = argv[i + 1];
    if (option == "--stop-at") {
      stopAt = host::ParseNumber(argv[i + 1]);
      if (!stopAt || *stopAt == 0) problem = std::string("stop=") + argv[i + 1] + " is not a retrace (1 or more)";
    }
  }
  const std::vector<machine::InputEvent> keys = problem.empty() ? host::ParseKeyScript(script, &problem)
                                                                : std::vector<machine::InputEvent>{};
  if (!problem.empty()) {
    host::ShowProblem(2, problem);
    return 2;
  }
  return host::RunInPage(app::InvitationMachine(host::Options{}), keys, stopAt, control::RunInvitation);
}
