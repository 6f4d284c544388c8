/*
 * Sets up the invitation's emulated PC and the show that runs it. The DOS program is always served
 * the module as korvo2.mod. Its bytes come from the ones built into the executable when no module
 * file is given, and from that file otherwise.
 */
#include "invite/Invitation.h"

#include <cstdint>

#include "control/StartUp.h"

namespace app {

// korvo2.mod as tools/make_module writes it, carried in the executable.
extern const std::uint8_t Korvo2Module[KORVO2_SIZE];

machine::MachineConfig InvitationMachine(const host::Options& options) {
  machine::MachineConfig config = host::MachineConfigFor(options);
  config.prompt = "C:\\KYMATIC>";
  config.programName = "invite";
  // The built-in module is served from memory, with an empty host path and the array's size.
  if (options.moduleFile.empty())
    config.dos.served.push_back({"korvo2.mod", "", Korvo2Module, sizeof Korvo2Module});
  else
    config.dos.served.push_back({"korvo2.mod", options.moduleFile});
  return config;
}

host::Show InvitationShow(const host::Options& options) {
  host::Show show;
  show.program = control::RunInvitation;
  show.machine = InvitationMachine(options);
  show.name = "invite";
  // The input names what is played: the DOS name when the module is built in, otherwise the given
  // file.
  show.input = options.moduleFile.empty() ? control::ModuleFileName : options.moduleFile;
  show.title = "KYMATIC 2027 - Norrvik harbour, 23-25 July";
  show.withoutWindow =
      "to see the show without one, run\n"
      "  invite --headless --video show.mp4 --keys \"8:Right 10:Right 14:Escape\"\n"
      "or, for the frames as PNGs and the sound as audio.wav,\n"
      "  invite --headless --record out --keys \"8:Right 10:Right 14:Escape\"\n";
  return show;
}

}  // namespace app
