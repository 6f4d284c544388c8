/*
 * Parses invite's command line from one table of option specs, each holding a name, a value kind,
 * a placeholder, numeric bounds, help text and a lambda that stores the parsed value into
 * host::Options. ParseInviteOptions runs that table, checks a rule that spans two options, and
 * joins the leftover words into the DOS command tail. InviteOptions wraps it for both mains: it
 * prints the error, the help or the version and sets the exit status. InviteHelp builds its option
 * list from the same table, so the help and the parser read the same entries. WarnOfAnOddModule
 * only warns and never stops a run.
 */
#include "invite/InviteOptions.h"

#include <iostream>

#include "cli/OptionTable.h"
#include "machine/Dos.h"
#include "modfile/ModuleInfo.h"
#include "terminal/Printable.h"

namespace app {
namespace {

using host::Options;
using host::OptionValue;
using Kind = host::ValueKind;

// Whole options carry their bounds in the two numbers (--scale 1 to 16, --video-fps 10 to 120).
// --seconds caps at machine::MaxEmulatedSeconds and gives a note on why. Choice options pass their
// list of names last, and their setters cast the parsed number straight to the enum. Every setter
// only writes its own field, so the order of the options on the line matters only when one
// repeats.
constexpr host::OptionSpec<Options> InviteTable[] = {
    {"--scale", nullptr, Kind::Whole, "N", 1, 16, nullptr, "the window's starting size: N times 320 x 240 (default 3)",
     [](Options& o, const OptionValue& v) { o.scale = static_cast<int>(v.number); }},
    {"--scaling", nullptr, Kind::Choice, "MODE", 0, 0, nullptr,
     "how the picture fills the window at 4:3: sharp (whole-\n"
     "number steps, then a light linear one: every pixel the same\n"
     "size), integer (whole factors only, black borders; the\n"
     "shape off by up to 17 %, 4 x 5 in full screen at 1080 lines\n"
     "is 4 %), or nearest (each screen pixel from the nearest:\n"
     "rows and columns of two widths); default sharp",
     [](Options& o, const OptionValue& v) { o.scaling = static_cast<host::Scaling>(v.number); }, host::ScalingNames},
    {"--fullscreen", nullptr, Kind::None, nullptr, 0, 0, nullptr, "start in full screen (Alt+Enter or F11 toggles it)",
     [](Options& o, const OptionValue&) { o.fullscreen = true; }},
    {"--mute", nullptr, Kind::None, nullptr, 0, 0, nullptr, "no sound",
     [](Options& o, const OptionValue&) { o.mute = true; }},
    {"--stats", nullptr, Kind::None, nullptr, 0, 0, nullptr,
     "at the end, print the frame pacing and the audio buffer's\n"
     "fill (with --terminal: pictures drawn and skipped, bytes)",
     [](Options& o, const OptionValue&) { o.stats = true; }},
    {"--headless", nullptr, Kind::None, nullptr, 0, 0, nullptr, "no window and no sound device; runs as fast as it can",
     [](Options& o, const OptionValue&) { o.headless = true; }},
    {"--terminal", nullptr, Kind::None, nullptr, 0, 0, nullptr,
     "the show in this terminal, with its sound (--mute over\n"
     "ssh): half blocks in truecolour (COLORTERM=truecolor) or\n"
     "256 colours; Shift and Ctrl held through the kitty keyboard\n"
     "protocol, elsewhere hold R (right Shift), L (left Shift) or\n"
     "C (Ctrl), which repeat while held; with --headless every\n"
     "retrace in emulated time",
     [](Options& o, const OptionValue&) { o.terminal = true; }},
    {"--terminal-graphics", nullptr, Kind::Choice, "MODE", 0, 0, nullptr,
     "how --terminal draws pictures: auto (the default: pixels\n"
     "where the terminal answers that it takes the kitty graphics\n"
     "protocol or sixels, else half blocks in truecolour where\n"
     "COLORTERM says so, else in 256 colours), kitty, sixel,\n"
     "truecolour or 256",
     [](Options& o, const OptionValue& v) { o.terminalGraphics = static_cast<host::TerminalGraphics>(v.number); },
     host::TerminalGraphicsNames},
    {"--record", nullptr, Kind::Directory, "DIR", 0, 0, nullptr,
     "write DIR/frames/NNNNNNNN.png for each retrace in mode 13h\n"
     "(N: the retrace the picture stood at), DIR/textframes/ the\n"
     "same in text mode, DIR/audio.wav, and DIR/text.bin and\n"
     "DIR/screen.txt at the end",
     [](Options& o, const OptionValue& v) { o.recordDirectory = v.text; }},
    {"--force", nullptr, Kind::None, nullptr, 0, 0, nullptr,
     "let --record replace an earlier recording in DIR (its own\n"
     "files only: audio*.wav, text.bin, screen.txt, the frames)",
     [](Options& o, const OptionValue&) { o.replaceRecording = true; }},
    {"--frames", nullptr, Kind::Frames, "LIST", 0, 0, nullptr,
     "record only these retraces, such as 1-70,300,400-410\n(the first retrace the program sees is 1)",
     [](Options& o, const OptionValue& v) { o.frames = v.frames; }},
    {"--video", nullptr, Kind::File, "FILE", 0, 0, nullptr,
     "a video of the run, the last screen held 3 s after the end:\n"
     "FILE.mp4 or FILE.mkv in H.264 and AAC, FILE.webm in VP9 and\n"
     "Opus",
     [](Options& o, const OptionValue& v) { o.videoFile = v.text; }},
    {"--video-fps", nullptr, Kind::Whole, "N", 10, 120, nullptr,
     "the video's frames a second (default the VGA's 70.086; 60\n"
     "for video sites, each frame the retrace on the screen at\n"
     "its moment)",
     [](Options& o, const OptionValue& v) { o.videoFramesPerSecond = static_cast<int>(v.number); }},
    {"--video-size", nullptr, Kind::Size, "WxH", 0, 0, nullptr,
     "the video's size, 4:3 for square pixels (default 1440x1080)",
     [](Options& o, const OptionValue& v) {
       // A Size value carries the width in number and the height in height: "--video-size
       // 1280x960" sets 1280 and 960.
       o.videoWidth = static_cast<int>(v.number);
       o.videoHeight = static_cast<int>(v.height);
     }},
    {"--keys", nullptr, Kind::Keys, "SCRIPT", 0, 0, nullptr,
     "timed input in emulated seconds since the start, such as\n"
     "\"6:Right 6.5:Right 12:Escape\";\n"
     "T:+RShift and T:-RShift hold and release (also LShift,\n"
     "Ctrl)",
     [](Options& o, const OptionValue& v) { o.keys = v.keys; }},
    {"--seconds", nullptr, Kind::Seconds, "N", 0, machine::MaxEmulatedSeconds,
     "the longest run the emulated clock keeps exact",
     "stop the program after N emulated seconds (exit status 3);\n"
     "a headless run stops after 600 unless told otherwise",
     [](Options& o, const OptionValue& v) { o.timeLimit = v.number; }},
    {"--module", nullptr, Kind::File, "FILE", 0, 0, nullptr, "play FILE as korvo2.mod",
     [](Options& o, const OptionValue& v) { o.moduleFile = v.text; }},
    {"--card-port", nullptr, Kind::CardPort, "HEX", 0, 0, nullptr,
     "where the emulated card sits (200-260, default 220)",
     [](Options& o, const OptionValue& v) { o.cardPort = static_cast<std::uint16_t>(v.number); }},
    {"--help", nullptr, Kind::None, nullptr, 0, 0, nullptr, nullptr,
     [](Options& o, const OptionValue&) { o.help = true; }},
    {"--version", nullptr, Kind::None, nullptr, 0, 0, nullptr, nullptr,
     [](Options& o, const OptionValue&) { o.version = true; }},
};

// Options begin with "--"; every other word is the program's.
bool IsInviteOption(const std::string& word) { return word.rfind("--", 0) == 0; }

}  // namespace

// Every word the IsInviteOption test rejects lands in words, in order, for the command tail.
// Options itself is filled by the table's setters.
std::optional<Options> ParseInviteOptions(const std::vector<std::string>& arguments, std::string* error) {
  Options options;
  std::vector<std::string> words;
  if (!host::ParseWithTable<Options>(InviteTable, arguments, IsInviteOption, options, &words, error))
    return std::nullopt;
  // --frames only filters what --record writes, so on its own it would select nothing.
  if (options.frames && options.recordDirectory.empty()) {
    *error = "--frames chooses frames to record: give --record DIR as well";
    return std::nullopt;
  }
  // Each word gets a leading space, as DOS tails begin: "invite 3 x" gives " 3 x", four
  // characters.
  for (const std::string& word : words) options.commandTail += ' ' + word;
  // The Dos constructor would silently cut a longer tail to MaxCommandTail, so the length is
  // refused here with a message instead.
  if (options.commandTail.size() > machine::Dos::MaxCommandTail) {
    *error = "the words for the program make a DOS command line of " + std::to_string(options.commandTail.size()) +
             " characters; DOS takes at most " + std::to_string(machine::Dos::MaxCommandTail);
    return std::nullopt;
  }
  return options;
}

// The adjacent literals join at compile time, and the + works because HelpFor returns a
// std::string. The exit statuses listed here must stay in step with what the mains return, such as
// 2 for a bad option.
std::string InviteHelp() {
  return "Usage: invite [options] [words...]\n"
         "The KYMATIC 2027 invitation, running on an emulated DOS PC with a VGA and a\n"
         "Gravis UltraSound. Words that are not options form the DOS command line: a\n"
         "digit 0-6 among them chooses the card's port (invite 3: port 230h).\n"
         "\n" +
         host::HelpFor<Options>(InviteTable) +
         "\n"
         "Exit status: 0 when the program ended or the window was closed; 1 when a\n"
         "recording or video cannot start; 2 when the run cannot begin (a mistake in\n"
         "the options, no display for a window), or the program's own 2 or 8 when the\n"
         "module does not load (File or path not found!, Not enough memory!); 3 after\n"
         "--seconds; 4 when a recording, the video or standard output lost anything;\n"
         "130 after Ctrl+C or SIGTERM.\n";
}

// No --module, or a file that cannot be read, gets no warning. Whatever ReadModuleInfo objects to
// is printed with its reason, and the run goes on.
void WarnOfAnOddModule(const Options& options) {
  if (options.moduleFile.empty() || !host::MayRead(options.moduleFile)) return;  // the program says what is missing
  host::ModuleInfo info;
  if (const std::string reason = host::ReadModuleInfo(options.moduleFile, info); !reason.empty())
    std::cerr << "invite: " << host::Printable(options.moduleFile) << " does not look like a MOD file (" << reason
              << "); the program loads it as it is\n";
}

// argv + 1 skips the program's own name. status is zeroed before any check, so --help and
// --version return no options with status 0 and the caller exits cleanly. Only a parse error sets
// 2. Help is tested first, so with both options only the help prints.
std::optional<Options> InviteOptions(int argc, char** argv, int& status) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  auto options = ParseInviteOptions(arguments, &error);
  status = 0;
  if (!options) {
    std::cerr << "invite: " << host::Printable(error) << '\n';
    status = 2;
    return std::nullopt;
  }
  if (options->help) {
    std::cout << InviteHelp();
    return std::nullopt;
  }
  if (options->version) {
    std::cout << "invite " << INVITE_VERSION << " (KYMATIC 2027 invitation)\n";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
