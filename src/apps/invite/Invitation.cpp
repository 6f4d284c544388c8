#include "invite/Invitation.h"

#include <cstdint>

namespace app {

// korvo2.mod as tools/make_module writes it, carried in the executable.
extern const std::uint8_t Korvo2Module[KORVO2_SIZE];

machine::MachineConfig InvitationMachine(const host::Options& options) {
  machine::MachineConfig config = host::MachineConfigFor(options);
  config.prompt = "C:\\KYMATIC>";
  config.programName = "invite";
  if (options.moduleFile.empty())
    config.dos.served.push_back({"korvo2.mod", "", Korvo2Module, sizeof Korvo2Module});
  else
    config.dos.served.push_back({"korvo2.mod", options.moduleFile});
  return config;
}

}  // namespace app
