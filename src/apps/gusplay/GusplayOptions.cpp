#include "gusplay/GusplayOptions.h"

#include "cli/FrameList.h"
#include "cli/OptionTable.h"

namespace app {

namespace {

using host::OptionValue;
using Kind = host::ValueKind;

constexpr host::OptionSpec<GusplayOptions> GusplayTable[] = {
    {"--output", "-o", Kind::File, "FILE.wav", 0, 0, nullptr,
     "render to a 48 kHz 16-bit stereo WAV as fast as the\n"
     "computer can, instead of playing; - for standard output.\n"
     "The file starts on the player's first tick",
     [](GusplayOptions& o, const OptionValue& v) { o.wavFile = v.text == "-" ? "/dev/stdout" : v.text; }},
    {"--fade", nullptr, Kind::Seconds, "N", 0, 60, "a minute at most",
     "a render's last N seconds fade out, so that it never\n"
     "ends on a click (default 2)",
     [](GusplayOptions& o, const OptionValue& v) { o.fade = v.number; }},
    {"--mute", nullptr, Kind::Text, "LIST", 0, 0, nullptr,
     "start with these channels muted, such as 2,4 (keys 1-8\n"
     "mute and unmute while it plays)",
     [](GusplayOptions& o, const OptionValue& v) { o.muteList = v.text; }},
    {"--quiet", "-q", Kind::None, nullptr, 0, 0, nullptr,
     "show nothing while it plays or renders; only what went\n"
     "wrong is said",
     [](GusplayOptions& o, const OptionValue&) { o.quiet = true; }},
    {"--info", nullptr, Kind::None, nullptr, 0, 0, nullptr, "say what the module is (title, song, samples) and stop",
     [](GusplayOptions& o, const OptionValue&) { o.info = true; }},
    {"--force", nullptr, Kind::None, nullptr, 0, 0, nullptr,
     "play a file that does not look like a MOD, as the\n"
     "invitation's player would (it loads anything)",
     [](GusplayOptions& o, const OptionValue&) { o.force = true; }},
    {"--seconds", nullptr, Kind::Seconds, "N", 0, MaxGusplaySeconds, nullptr, "play N seconds (up to 21600)",
     [](GusplayOptions& o, const OptionValue& v) { o.length = v.number; }},
    {"--card-port", nullptr, Kind::CardPort, "HEX", 0, 0, nullptr,
     "where the emulated card sits (200-260, default 220)",
     [](GusplayOptions& o, const OptionValue& v) { o.cardPort = static_cast<std::uint16_t>(v.number); }},
    {"--trace", nullptr, Kind::File, "FILE", 0, 0, nullptr,
     "one line per row: interrupt, ms, position, pattern,\n"
     "row, speed and ticks per second (tab-separated)",
     [](GusplayOptions& o, const OptionValue& v) { o.rowTrace = v.text; }},
    {"--trace-channels", nullptr, Kind::File, "FILE", 0, 0, nullptr,
     "after every tick, one line per channel: interrupt,\n"
     "R or E, channel, period, frequency, volume, trigger,\n"
     "start offset (tab-separated)",
     [](GusplayOptions& o, const OptionValue& v) { o.channelTrace = v.text; }},
    {"--help", "-h", Kind::None, nullptr, 0, 0, nullptr, nullptr,
     [](GusplayOptions& o, const OptionValue&) { o.help = true; }},
    {"--version", nullptr, Kind::None, nullptr, 0, 0, nullptr, nullptr,
     [](GusplayOptions& o, const OptionValue&) { o.version = true; }},
};

// A word that begins with '-' is an option; "-" alone is a file name.
bool IsGusplayOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

std::optional<GusplayOptions> ParseGusplayOptions(const std::vector<std::string>& arguments, std::string* error) {
  GusplayOptions options;
  std::vector<std::string> files;
  if (!host::ParseWithTable<GusplayOptions>(GusplayTable, arguments, IsGusplayOption, options, &files, error))
    return std::nullopt;
  if (options.help || options.version) return options;
  if (files.size() != 1) {
    *error = files.empty() ? "which module? (see --help)" : "one module at a time, not " + std::to_string(files.size());
    return std::nullopt;
  }
  options.moduleFile = files[0];
  for (const std::string& item :
       options.muteList.empty() ? std::vector<std::string>{} : host::SplitAtCommas(options.muteList)) {
    const auto channel = host::ParseNumber(item);
    if (!channel || *channel < 1 || *channel > 8) {
      *error = "--mute: '" + item + "' is not a channel from 1 to 8";
      return std::nullopt;
    }
    options.mutedChannels.push_back(static_cast<int>(*channel));
  }
  return options;
}

std::string GusplayHelp() {
  return "Usage: gusplay [options] FILE.mod\n"
         "Plays a 15- or 31-instrument MOD of 4, 6 or 8 channels as the KYMATIC 2027\n"
         "invitation's player plays it, on the same emulated PC and Gravis UltraSound.\n"
         "While it plays: Space pauses and resumes, q, Escape or Ctrl+C stops, Left\n"
         "and Right go a song position back or on (the player starts that position's\n"
         "pattern at row 0, as a break to it would: the effects' memory, such as a\n"
         "portamento's target or a vibrato's phase, stays as it was, which a song played\n"
         "through would have set otherwise), 1-8 mute and unmute a channel.\n"
         "\n"
         "Without --seconds the song plays until it first comes back to a position it\n"
         "has already played, and 2 seconds more so that its loop is heard; 10 minutes\n"
         "at most.\n"
         "\n" +
         host::HelpFor<GusplayOptions>(GusplayTable) +
         "\n"
         "Exit status: 0 when the song was played or rendered; 1 when an output cannot\n"
         "be written (or is the module); 2 for a mistake in the options, a file that\n"
         "is not a MOD, or the program's own 2 or 8 when the module does not load;\n"
         "130 after Ctrl+C or SIGTERM while rendering.\n";
}

}  // namespace app
