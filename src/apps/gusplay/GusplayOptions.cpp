#include "gusplay/GusplayOptions.h"

#include "cli/KeyScript.h"
#include "cli/Options.h"

namespace app {

std::optional<GusplayOptions> ParseGusplayOptions(const std::vector<std::string>& arguments, std::string* error) {
  GusplayOptions options;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.empty() || argument[0] != '-' || argument == "-") {
      files.push_back(argument);
      continue;
    }
    host::OptionReader option(arguments, &i);
    const std::string& name = option.Name();
    const bool value = option.HasInlineValue();
    const auto needValue = [&] { return option.Value(error); };
    const auto needFile = [&](std::string* into) {
      const auto file = needValue();
      if (file && file->empty()) *error = name + " needs a file name";
      if (!file || file->empty()) return false;
      *into = *file;
      return true;
    };
    if (name == "--help" && !value) {
      options.help = true;
    } else if (name == "--version" && !value) {
      options.version = true;
    } else if (name == "-o" || name == "--output") {
      if (!needFile(&options.wavFile)) return std::nullopt;
    } else if (name == "--trace") {
      if (!needFile(&options.rowTrace)) return std::nullopt;
    } else if (name == "--trace-channels") {
      if (!needFile(&options.channelTrace)) return std::nullopt;
    } else if (name == "--seconds") {
      const auto text = needValue();
      if (!text) return std::nullopt;
      options.length = host::ParseSeconds(*text);
      if (!options.length || *options.length == 0 || *options.length > MaxGusplaySeconds * machine::PitHz) {
        *error = "--seconds: '" + *text + "' is not a number of seconds above 0 and up to " +
                 std::to_string(MaxGusplaySeconds);
        return std::nullopt;
      }
    } else if (name == "--card-port") {
      const auto text = needValue();
      if (!text) return std::nullopt;
      const auto port = host::ParseCardPort(*text, error);
      if (!port) return std::nullopt;
      options.cardPort = *port;
    } else {
      *error = "unknown option '" + argument + "' (see --help)";
      return std::nullopt;
    }
  }
  if (options.help || options.version) return options;
  if (files.size() != 1) {
    *error = files.empty() ? "which module? (see --help)" : "one module at a time, not " + std::to_string(files.size());
    return std::nullopt;
  }
  options.moduleFile = files[0];
  return options;
}

std::string GusplayHelp() {
  return "Usage: gusplay [options] FILE.mod\n"
         "Plays a 15- or 31-instrument MOD of 4, 6 or 8 channels as the KYMATIC 2027\n"
         "invitation's player plays it, on the same emulated PC and Gravis UltraSound.\n"
         "While it plays: Space pauses and resumes, Escape or Ctrl+C stops.\n"
         "\n"
         "Without --seconds the song plays until it first comes back to a position it\n"
         "has already played, and 2 seconds more so that its loop is heard; 10 minutes\n"
         "at most.\n"
         "\n"
         "Options:\n"
         "  -o FILE.wav             render to a 48 kHz 16-bit stereo WAV as fast as the\n"
         "                          computer can, instead of playing\n"
         "  --seconds N             play N seconds (up to 21600)\n"
         "  --card-port HEX         where the emulated card sits (200-260, default 220)\n"
         "  --trace FILE            one line per row: interrupt, ms, position, pattern,\n"
         "                          row, speed and ticks per second (tab-separated)\n"
         "  --trace-channels FILE   after every tick, one line per channel: interrupt,\n"
         "                          R or E, channel, period, frequency, volume, trigger,\n"
         "                          start offset (tab-separated)\n"
         "  --help, --version\n";
}

}  // namespace app
