#include "cli/Options.h"

#include <charconv>

#include "cli/KeyScript.h"
#include "machine/Dos.h"

namespace host {
namespace {

std::optional<std::uint64_t> ParseNumber(const std::string& text, int base = 10) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

OptionReader::OptionReader(const std::vector<std::string>& arguments, std::size_t* at)
    : arguments_(arguments), at_(at), name_(arguments[*at]) {
  if (const std::size_t equals = name_.find('='); name_.rfind("--", 0) == 0 && equals != std::string::npos) {
    value_ = name_.substr(equals + 1);
    name_.resize(equals);
  }
}

std::optional<std::string> OptionReader::Value(std::string* error) {
  if (value_) return value_;
  // The next word is the value unless it is the next option: "--record --headless" lacks a directory.
  if (*at_ + 1 < arguments_.size() && arguments_[*at_ + 1].rfind("--", 0) != 0) return arguments_[++*at_];
  *error = name_ + " needs a value (see --help)";
  return std::nullopt;
}

std::optional<std::uint16_t> ParseCardPort(const std::string& text, std::string* error) {
  std::string digits = text;
  if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) digits = digits.substr(2);
  const auto port = ParseNumber(digits, 16);
  // The card's jumpers offer 210h to 260h; the program's digits reach 200h too.
  if (!port || *port < 0x200 || *port > 0x260 || (*port & 0xF) != 0) {
    *error = "--card-port: '" + text + "' is not one of 200, 210, 220, 230, 240, 250, 260 (hexadecimal)";
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*port);
}

std::optional<FrameList> FrameList::Parse(const std::string& text) {
  FrameList list;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const auto first = ParseNumber(item.substr(0, dash));
    const auto last = dash == std::string::npos ? first : ParseNumber(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    list.ranges_.emplace_back(*first, *last);
    start = comma + 1;
  }
  return list;
}

bool FrameList::Contains(std::uint64_t frame) const {
  for (const auto& [first, last] : ranges_)
    if (frame >= first && frame <= last) return true;
  return false;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string* error) {
  Options options;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    if (argument.rfind("--", 0) != 0) {
      words.push_back(argument);
      continue;
    }
    OptionReader option(arguments, &i);
    const std::string& name = option.Name();
    const bool value = option.HasInlineValue();
    const auto needValue = [&] { return option.Value(error); };
    if (name == "--headless" && !value) {
      options.headless = true;
    } else if (name == "--fullscreen" && !value) {
      options.fullscreen = true;
    } else if (name == "--mute" && !value) {
      options.mute = true;
    } else if (name == "--stats" && !value) {
      options.stats = true;
    } else if (name == "--scale") {
      const auto text = needValue();
      if (!text) return std::nullopt;
      const auto scale = ParseNumber(*text);
      if (!scale || *scale < 1 || *scale > 16) {
        *error = "--scale: '" + *text + "' is not a whole number from 1 to 16";
        return std::nullopt;
      }
      options.scale = static_cast<int>(*scale);
    } else if (name == "--help" && !value) {
      options.help = true;
    } else if (name == "--version" && !value) {
      options.version = true;
    } else if (name == "--record") {
      const auto directory = needValue();
      if (!directory) return std::nullopt;
      if (directory->empty()) {
        *error = "--record needs a directory";
        return std::nullopt;
      }
      options.recordDirectory = *directory;
    } else if (name == "--video") {
      const auto file = needValue();
      if (!file) return std::nullopt;
      if (file->empty()) {
        *error = "--video needs a file name";
        return std::nullopt;
      }
      options.videoFile = *file;
    } else if (name == "--video-size") {
      const auto text = needValue();
      if (!text) return std::nullopt;
      const std::size_t x = text->find('x');
      const auto width = x == std::string::npos ? std::nullopt : ParseNumber(text->substr(0, x));
      const auto height = x == std::string::npos ? std::nullopt : ParseNumber(text->substr(x + 1));
      // H.264 in 4:2:0 wants even sizes.
      if (!width || !height || *width < 64 || *height < 48 || *width > 7680 || *height > 4320 || *width % 2 ||
          *height % 2) {
        *error = "--video-size: '" + *text + "' is not WIDTHxHEIGHT, even numbers up to 7680x4320, such as 1440x1080";
        return std::nullopt;
      }
      options.videoWidth = static_cast<int>(*width);
      options.videoHeight = static_cast<int>(*height);
    } else if (name == "--frames") {
      const auto list = needValue();
      if (!list) return std::nullopt;
      options.frames = FrameList::Parse(*list);
      if (!options.frames) {
        *error = "--frames: '" + *list + "' is not a list of frames such as 0-70,300,400-410";
        return std::nullopt;
      }
    } else if (name == "--keys") {
      const auto script = needValue();
      if (!script) return std::nullopt;
      std::string problem;
      options.keys = ParseKeyScript(*script, &problem);
      if (!problem.empty()) {
        *error = problem;
        return std::nullopt;
      }
    } else if (name == "--seconds") {
      const auto seconds = needValue();
      if (!seconds) return std::nullopt;
      options.timeLimit = ParseSeconds(*seconds);
      if (!options.timeLimit || *options.timeLimit == 0) {
        *error = "--seconds: '" + *seconds + "' is not a number of seconds above 0 and up to " +
                 std::to_string(machine::MaxEmulatedSeconds) + ", the longest run the emulated clock keeps exact";
        return std::nullopt;
      }
    } else if (name == "--module") {
      const auto file = needValue();
      if (!file) return std::nullopt;
      options.moduleFile = *file;
    } else if (name == "--card-port") {
      const auto text = needValue();
      if (!text) return std::nullopt;
      const auto port = ParseCardPort(*text, error);
      if (!port) return std::nullopt;
      options.cardPort = *port;
    } else {
      *error = "unknown option '" + argument + "' (see --help)";
      return std::nullopt;
    }
  }
  if (options.frames && options.recordDirectory.empty()) {
    *error = "--frames chooses frames to record: give --record DIR as well";
    return std::nullopt;
  }
  for (const std::string& word : words) options.commandTail += ' ' + word;
  if (options.commandTail.size() > machine::Dos::MaxCommandTail) {
    *error = "the words for the program make a DOS command line of " + std::to_string(options.commandTail.size()) +
             " characters; DOS takes at most " + std::to_string(machine::Dos::MaxCommandTail);
    return std::nullopt;
  }
  return options;
}

machine::MachineConfig MachineConfigFor(const Options& options) {
  machine::MachineConfig config;
  config.dos.commandTail = options.commandTail;
  config.cardPort = options.cardPort;
  return config;
}

std::string HelpText() {
  return "Usage: invite [options] [words...]\n"
         "The KYMATIC 2027 invitation, running on an emulated DOS PC with a VGA and a\n"
         "Gravis UltraSound. Words that are not options form the DOS command line: a\n"
         "digit 0-6 among them chooses the card's port (invite 3: port 230h).\n"
         "\n"
         "Options:\n"
         "  --scale N          the window's starting size: N times 320 x 240 (default 3)\n"
         "  --fullscreen       start in full screen (Alt+Enter or F11 toggles it)\n"
         "  --mute             no sound\n"
         "  --stats            at the end, print the frame pacing and the audio buffer's fill\n"
         "  --headless         no window and no sound device; runs as fast as it can\n"
         "  --record DIR       write DIR/frames/NNNNNN.png for each retrace in mode 13h\n"
         "                     (N: the retrace the picture stood at), DIR/textframes/ the\n"
         "                     same in text mode, DIR/audio.wav, and DIR/text.bin and\n"
         "                     DIR/screen.txt at the end\n"
         "  --frames LIST      record only these retraces, such as 0-70,300,400-410\n"
         "  --video FILE.mp4   an H.264 and AAC video of the run at 70.086 frames a second\n"
         "                     (needs ffmpeg), the last screen held 3 s after the end\n"
         "  --video-size WxH   the video's size, 4:3 for square pixels (default 1440x1080)\n"
         "  --keys SCRIPT      timed input in emulated seconds since the start, such as\n"
         "                     \"6:Right 6.5:Right 12:Escape\";\n"
         "                     T:+RShift and T:-RShift hold and release (also LShift, Ctrl)\n"
         "  --seconds N        stop the program after N emulated seconds (exit status 3);\n"
         "                     a headless run stops after 600 unless told otherwise\n"
         "  --module FILE      play FILE as korvo2.mod\n"
         "  --card-port HEX    where the emulated card sits (200-260, default 220)\n"
         "  --help, --version\n";
}

}  // namespace host
