#include "app/Invitation.h"

namespace app {

machine::MachineConfig InvitationMachine(const host::Options& options) {
  machine::MachineConfig config = host::MachineConfigFor(options);
  config.prompt = "C:\\KYMATIC>";
  config.programName = "invite";
  if (!options.moduleFile.empty()) config.dos.served.push_back({"korvo2.mod", options.moduleFile});
  return config;
}

}  // namespace app
