/*
 * Reads gusplay's command line through a shared option table, then checks what the table alone
 * cannot. A module must be named, and several modules must not share one trace or output file. An
 * endless loop needs a length when rendering, and the gain and the mute list must be in range.
 * Each table entry gives the spellings, the value kind, the help text and a setter into
 * GusplayOptions. host::ParseWithTable applies the setters and collects the non-option words as
 * files. WavFileFor maps each module to its WAV path, and GusplayHelp builds the usage text around
 * the table's own list.
 */
#include "gusplay/GusplayOptions.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "cli/FrameList.h"
#include "cli/OptionTable.h"
#include "gusplay/Gain.h"

namespace app {

namespace {

using host::OptionValue;
using Kind = host::ValueKind;

// --gain and --mute only store their text here; they are read after the table pass, in
// ParseGusplayOptions, where their ranges are checked. -o - becomes /dev/stdout at once, which is
// the value the several-modules check below looks for.
constexpr host::OptionSpec<GusplayOptions> GusplayTable[] = {
    {"--output", "-o", Kind::File, "FILE.wav", 0, 0, nullptr,
     "render to a 48 kHz 16-bit stereo WAV as fast as the\n"
     "computer can, instead of playing; - for standard\n"
     "output; a folder: each module to its own WAV in it.\n"
     "The file starts on the player's first tick",
     [](GusplayOptions& o, const OptionValue& v) { o.wavFile = v.text == "-" ? "/dev/stdout" : v.text; }},
    {"--fade", nullptr, Kind::Seconds, "N", 0, 60, "a minute at most",
     "a render's last N seconds fade out, so that it never\n"
     "ends on a click (default 2)",
     [](GusplayOptions& o, const OptionValue& v) { o.fade = v.number; }},
    {"--gain", nullptr, Kind::Text, "DB", 0, 0, nullptr,
     "louder or softer by whole decibels, -40 to +20 (keys +\n"
     "and - while it plays); a sample past full scale is\n"
     "held there",
     [](GusplayOptions& o, const OptionValue& v) { o.gainText = v.text; }},
    {"--loop", nullptr, Kind::Whole, "N", 0, MostLoops, nullptr,
     "play the song's loop N more times after it first comes\n"
     "back round (default 0)",
     [](GusplayOptions& o, const OptionValue& v) { o.loops = static_cast<int>(v.number); }},
    {"--loop-forever", nullptr, Kind::None, nullptr, 0, 0, nullptr,
     "play round and round until stopped (a render needs\n"
     "--seconds)",
     [](GusplayOptions& o, const OptionValue&) { o.loopForever = true; }},
    {"--start", nullptr, Kind::Whole, "POSITION", 0, 127, "the last a song can have",
     "begin at this song position (from 0), as a break to it\n"
     "would",
     [](GusplayOptions& o, const OptionValue& v) { o.startPosition = static_cast<int>(v.number); }},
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
  // --help and --version return before every later check, so they succeed even with no module or
  // with conflicting options.
  if (options.help || options.version) return options;
  // Every other run needs at least one module word; "-" counts as one, since IsGusplayOption does
  // not treat it as an option.
  if (files.empty()) {
    *error = "which module? (see --help)";
    return std::nullopt;
  }
  options.moduleFiles = files;
  // With several modules, an output that can hold only one module is refused, and -o must name an
  // existing folder.
  if (files.size() > 1) {
    // Each module needs outputs of its own: a folder for the sound, and the traces for one module only.
    const char* one = !options.rowTrace.empty()          ? "--trace"
                      : !options.channelTrace.empty()    ? "--trace-channels"
                      : options.wavFile == "/dev/stdout" ? "-o -"
                                                         : nullptr;
    std::error_code failed;
    // The message names the first of --trace, --trace-channels and -o - that was given; for
    // example, --trace with a.mod b.mod gives "--trace takes one module, not 2".
    if (one) {
      *error = std::string(one) + " takes one module, not " + std::to_string(files.size());
      return std::nullopt;
    }
    // The error_code overload of is_directory does not throw: a path that cannot be examined
    // counts as not a folder and is refused.
    if (!options.wavFile.empty() && !std::filesystem::is_directory(options.wavFile, failed)) {
      *error = "-o: " + options.wavFile + " is not a folder; with several modules, each is rendered into one";
      return std::nullopt;
    }
    // Modules with the same base name in different places, such as x/intro.mod and y/intro.MOD,
    // would both map to intro.wav in the folder; set::insert reports the second one.
    std::set<std::string> wavFiles;
    for (const std::string& file : files)
      if (!options.wavFile.empty() && !wavFiles.insert(WavFileFor(options, file)).second) {
        *error = "-o: two of the modules would be rendered to " + WavFileFor(options, file);
        return std::nullopt;
      }
  }
  // Only a render is refused: without -o, --loop-forever plays live until a key or a signal stops
  // it.
  if (options.loopForever && !options.wavFile.empty() && !options.length) {
    *error = "--loop-forever would render forever: give --seconds too";
    return std::nullopt;
  }
  if (options.gainText) {
    const std::string& text = *options.gainText;
    // The sign is taken off before ParseNumber sees the text: substr(true) skips one character, so
    // "+3" is read as 3 and "-6" as 6, then negated.
    const bool negative = text.starts_with('-');
    const auto decibels = host::ParseNumber(text.substr(negative || text.starts_with('+')));
    // The magnitude is capped at 1000 before the sign is applied, so a very large number cannot
    // overflow and still fails the range check; "-99999999999" becomes -1000 and is refused.
    const std::int64_t value =
        decibels ? (negative ? -1 : 1) * static_cast<std::int64_t>(std::min<std::uint64_t>(*decibels, 1000)) : 0;
    // The range is Gain's own and inclusive: "+20" passes, "+21" fails.
    if (!decibels || value < Gain::LowestDecibels || value > Gain::HighestDecibels) {
      *error = "--gain: '" + text + "' is not a whole number of decibels from -40 to +20";
      return std::nullopt;
    }
    options.gain = static_cast<int>(value);
  }
  // An empty --mute gives no items rather than one empty item that would fail. Each item must be 1
  // to 8, and a repeat such as 2,2 is pushed twice.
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

std::string WavFileFor(const GusplayOptions& options, const std::string& module) {
  std::error_code failed;
  // Checked on every call: if -o is empty or not a folder, it is returned as given, so with one
  // module the named file is used unchanged.
  if (options.wavFile.empty() || !std::filesystem::is_directory(options.wavFile, failed)) return options.wavFile;
  std::string name = std::filesystem::path(module).filename().string();
  // The size test keeps a name that is only ".mod" whole, giving ".mod.wav"; mixed case such as
  // "song.Mod" is not stripped and gives "song.Mod.wav".
  if (name.size() > 4 && (name.ends_with(".mod") || name.ends_with(".MOD"))) name.resize(name.size() - 4);
  return (std::filesystem::path(options.wavFile) / (name + ".wav")).string();
}

// The option list in the middle comes from GusplayTable through host::HelpFor; the text around it
// describes the keys, the default length and the exit statuses.
std::string GusplayHelp() {
  return "Usage: gusplay [options] FILE.mod...\n"
         "Plays 15- or 31-instrument MODs of 4, 6 or 8 channels as the KYMATIC 2027\n"
         "invitation's player plays them, on the same emulated PC and Gravis UltraSound,\n"
         "one after the other.\n"
         "While it plays: Space pauses and resumes, q or Escape stops, n goes on to the\n"
         "next file, Left and Right go a song position back or on (the player starts\n"
         "that position's pattern at row 0, as a break to it would: the effects'\n"
         "memory, such as a portamento's target or a vibrato's phase, stays as it was,\n"
         "which a song played through would have set otherwise; the loops of --loop\n"
         "are counted afresh from there), 1-8 mute and unmute a channel, + and - make\n"
         "it louder or softer by 1 dB.\n"
         "\n"
         "Without --seconds the song plays until it first comes back to a position it\n"
         "has already played (and --loop times round more), then 2 seconds more so\n"
         "that its loop is heard; 10 minutes at most each time round.\n"
         "\n" +
         host::HelpFor<GusplayOptions>(GusplayTable) +
         "\n"
         "Exit status: 0 when every song was played or rendered; 1 when an output\n"
         "cannot be written (or is the module); 2 for a mistake in the options, a file\n"
         "that is not a MOD, or the program's own 2 or 8 when the module does not load;\n"
         "130 after Ctrl+C or SIGTERM. Of several modules, the others still play and\n"
         "the status is the first that was not 0.\n";
}

}  // namespace app
