#include "invite/InviteOptions.h"

#include <iostream>
#include <string>
#include <vector>

#include "terminal/Printable.h"

namespace app {

std::optional<host::Options> InviteOptions(int argc, char** argv, int& status) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  auto options = host::ParseOptions(arguments, &error);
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
