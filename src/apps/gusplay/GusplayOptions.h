#pragma once
// The command line of gusplay: one module file and options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/Clock.h"
#include "pc/Gf1Registers.h"

namespace app {

struct GusplayOptions {
  std::string moduleFile;
  std::string wavFile;                   // -o: render into it instead of playing
  std::optional<machine::Ticks> length;  // --seconds; without it, the song's own end
  std::uint16_t cardPort = pc::gf1::DefaultBasePort;
  std::string rowTrace;                      // --trace
  std::string channelTrace;                  // --trace-channels
  machine::Ticks fade = 2 * machine::PitHz;  // --fade: how long a render fades out at its end
  std::string muteList;                      // --mute as given: channels such as "2,4"
  std::vector<int> mutedChannels;            // the same, read: channel numbers from 1
  bool quiet = false;                        // --quiet: no info block, view or status line; only what went wrong
  bool info = false;                         // --info: say what the module is, and play nothing
  bool force = false;                        // --force: play a file that does not look like a MOD, as the program would
  bool help = false;
  bool version = false;
};

// Without --seconds: the song plays until it first comes back to a position
// it has played, and this long after, so that the way it loops is heard.
inline constexpr std::uint64_t LoopTailSeconds = 2;
// And never longer than this.
inline constexpr std::uint64_t LongestSongSeconds = 600;
// --seconds at most: 6 hours, under the 4 GiB a WAV file's header can count.
inline constexpr std::uint64_t MaxGusplaySeconds = 6 * 3600;

std::optional<GusplayOptions> ParseGusplayOptions(const std::vector<std::string>& arguments, std::string* error);
std::string GusplayHelp();

}  // namespace app
