// gusplay: MOD files played by the invitation's player on the emulated card.
// Renders and --info stay in this process, which links no sound library;
// playing in real time is gusplay-live beside it, started in its place with
// the same arguments.
#include <iostream>

#include "cli/StartInstead.h"
#include "gusplay/PlaySong.h"
#include "terminal/Printable.h"

int main(int argc, char** argv) {
  const int status = app::GusplayMain(argc, argv, nullptr);
  if (status != app::PlaysElsewhere) return status;
  // Only when gusplay-live could not start: before, nothing is printed.
  const std::string problem = host::StartInstead("gusplay-live", argv);
  std::cerr << "gusplay: " << host::Printable(problem) << "; without playing: gusplay -o FILE.wav\n";
  return 2;
}
