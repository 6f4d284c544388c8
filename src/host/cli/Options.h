#pragma once
// What invite's command line asks of a run, as the hosts read it: options
// begin with "--" and belong to the host; every other word goes to the
// program's DOS command tail.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/FrameList.h"
#include "machine/Clock.h"
#include "machine/Machine.h"
#include "pc/Gf1Registers.h"
#include "screen/Placement.h"

namespace host {

// How --terminal draws mode 13h: asking the terminal what it shows (pixels
// through the kitty graphics protocol or sixels, else half blocks in the
// colours COLORTERM announces), or as told.
enum class TerminalGraphics { Ask, Kitty, Sixel, TrueColour, Colours256 };
inline constexpr const char* TerminalGraphicsNames = "auto,kitty,sixel,truecolour,256";

struct Options {
  bool headless = false;
  bool terminal = false;  // the show in the terminal rather than a window
  TerminalGraphics terminalGraphics = TerminalGraphics::Ask;
  std::string recordDirectory;    // empty: record nothing
  bool replaceRecording = false;  // --force: a folder's earlier recording may be replaced
  std::string videoFile;          // empty: no video
  int videoWidth = 1440, videoHeight = 1080;
  int videoFramesPerSecond = 0;  // 0: the VGA's own 70.086
  std::optional<FrameList> frames;
  std::vector<machine::InputEvent> keys;
  std::optional<machine::Ticks> timeLimit;
  std::string moduleFile;
  std::uint16_t cardPort = pc::gf1::DefaultBasePort;
  std::string commandTail;
  // The window's.
  int scale = 3;
  Scaling scaling = Scaling::Sharp;
  bool fullscreen = false;
  bool mute = false;
  bool stats = false;
  bool help = false;
  bool version = false;
};

// The machine the options describe: the command tail and the card's port.
machine::MachineConfig MachineConfigFor(const Options& options);

// A headless run that nobody stops ends after ten emulated minutes.
inline constexpr std::uint64_t DefaultHeadlessSeconds = 600;

}  // namespace host
