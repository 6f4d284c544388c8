// gusplay: MOD files played by the invitation's player on the emulated card.
#include <iostream>
#include <string>
#include <vector>

#include "gusplay/Gain.h"
#include "gusplay/GusplayOptions.h"
#include "gusplay/PlaySong.h"
#include "terminal/Printable.h"
#include "terminal/StopSignal.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  const auto options = app::ParseGusplayOptions(arguments, &error);
  if (!options) {
    std::cerr << "gusplay: " << host::Printable(error) << '\n';
    return 2;
  }
  if (options->help) {
    std::cout << app::GusplayHelp();
    return 0;
  }
  if (options->version) {
    std::cout << "gusplay " << INVITE_VERSION << " (the KYMATIC 2027 invitation's player)\n";
    return 0;
  }
  host::CatchStopSignals();
  // The modules in a row, at one gain (the keys' changes carry on to the next);
  // the first status that is not 0 is gusplay's.
  app::Gain gain(options->gain);
  int status = 0;
  for (const std::string& module : options->moduleFiles) {
    const app::SongEnd end = app::PlaySong(*options, module, gain);
    if (status == 0) status = end.status;
    if (end.stopAll) break;
  }
  return status;
}
