/*
 * Builds invite's emulated PC and reads its command line. InvitationMachine starts from the host's
 * config for the options and serves korvo2.mod from one of two sources: the bytes built into the
 * executable, or the file the user named. InviteOptions turns argv into options. It prints any
 * error, the help or the version itself, and leaves the exit status in its out parameter.
 */
#include "app/Invitation.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "host/Printable.h"

namespace app {

// korvo2.mod as tools/make_module writes it, carried in the executable.
extern const std::uint8_t Korvo2Module[KORVO2_SIZE];

machine::MachineConfig InvitationMachine(const host::Options& options) {
  machine::MachineConfig config = host::MachineConfigFor(options);
  config.prompt = "C:\\KYMATIC>";
  config.programName = "invite";
  // An empty moduleFile means no module was chosen. Both branches serve the same name, korvo2.mod,
  // so the program opens one file name either way and only the source of its bytes differs.
  if (options.moduleFile.empty())
    config.dos.served.push_back({"korvo2.mod", "", Korvo2Module, sizeof Korvo2Module});
  else
    config.dos.served.push_back({"korvo2.mod", options.moduleFile});
  return config;
}

std::optional<host::Options> InviteOptions(int argc, char** argv, int& status) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  auto options = host::ParseOptions(arguments, &error);
  // status stays 0 for --help and --version, which also return no options; only a parse error sets
  // 2.
  status = 0;
  if (!options) {
    std::cerr << "invite: " << host::Printable(error) << '\n';
    status = 2;
    return std::nullopt;
  }
  if (options->help) {
    std::cout << host::HelpText();
    return std::nullopt;
  }
  if (options->version) {
    std::cout << "invite " << INVITE_VERSION << " (KYMATIC 2027 invitation)\n";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
