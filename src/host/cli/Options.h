#pragma once
// The command line of invite: options begin with "--" and belong to the host;
// every other word goes to the program's DOS command tail.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/Clock.h"
#include "machine/Machine.h"

namespace host {

// Which retraces to record: "0-70,300,400-410".
class FrameList {
 public:
  static std::optional<FrameList> Parse(const std::string& text);
  bool Contains(std::uint64_t frame) const;

 private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges_;
};

struct Options {
  bool headless = false;
  std::string recordDirectory;  // empty: record nothing
  std::string videoFile;        // empty: no video
  int videoWidth = 1440, videoHeight = 1080;
  std::optional<FrameList> frames;
  std::vector<machine::InputEvent> keys;
  std::optional<machine::Ticks> timeLimit;
  std::string moduleFile;
  std::uint16_t cardPort = 0x220;
  std::string commandTail;
  // The window's.
  int scale = 3;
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

// The option at arguments[*at]: "--name=value", or "--name" whose value, if
// it takes one, is the next word; a word that begins with "--" is never a value.
class OptionReader {
 public:
  OptionReader(const std::vector<std::string>& arguments, std::size_t* at);
  const std::string& Name() const { return name_; }
  bool HasInlineValue() const { return value_.has_value(); }
  // The value, taking the next word when no '=' gave one; none, with a message, if there is none.
  std::optional<std::string> Value(std::string* error);

 private:
  const std::vector<std::string>& arguments_;
  std::size_t* at_;
  std::string name_;
  std::optional<std::string> value_;
};

// --card-port's value: 200h to 260h in steps of 10h, hexadecimal with or without 0x.
std::optional<std::uint16_t> ParseCardPort(const std::string& text, std::string* error);

// The options, or a message saying what is wrong with them in *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string* error);
std::string HelpText();

}  // namespace host
