#pragma once
// The command line of gusplay: module files and options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/Clock.h"
#include "pc/Gf1Registers.h"

namespace app {

struct GusplayOptions {
  std::vector<std::string> moduleFiles;  // played in a row
  std::string wavFile;                   // -o: render into it (a folder for several modules) instead of playing
  std::optional<machine::Ticks> length;  // --seconds; without it, the song's own end
  int loops = 0;                         // --loop: times through the song's loop after it first comes back round
  bool loopForever = false;              // --loop-forever: until stopped
  int startPosition = 0;                 // --start: the song position it begins at
  std::optional<std::string> gainText;   // --gain as given: decibels such as -6 or +3
  int gain = 0;                          // the same, read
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
// And never longer than this, each time through the song.
inline constexpr std::uint64_t LongestSongSeconds = 600;
// --loop at most.
inline constexpr std::uint64_t MostLoops = 99;
// --seconds at most: 6 hours, under the 4 GiB a WAV file's header can count.
inline constexpr std::uint64_t MaxGusplaySeconds = 6 * 3600;

std::optional<GusplayOptions> ParseGusplayOptions(const std::vector<std::string>& arguments, std::string* error);
std::string GusplayHelp();

// Where -o renders `module`: the file -o names, or for a folder the
// module's name in it with .wav for .mod ("songs/intro.mod" -> "out/intro.wav").
std::string WavFileFor(const GusplayOptions& options, const std::string& module);

}  // namespace app
