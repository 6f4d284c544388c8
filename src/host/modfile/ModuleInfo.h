#pragma once
// What a MOD file says of itself, read by a host before the program plays it: the
// title, the signature and what it means, the song, and the samples. A
// 15-instrument MOD has no signature, so any file would load as one; the
// format's own limits tell a module from something else.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace host {

struct SampleInfo {
  int number = 0;  // 1 to 31
  std::string name;
  std::uint32_t length = 0, loopStart = 0, loopLength = 0;  // bytes
  int volume = 0, finetune = 0;                             // as stored: 0 to 64, 0 to 15
};

struct ModuleInfo {
  std::string title, signature;  // signature empty for 15 instruments
  int channels = 4, instruments = 15;
  int songLength = 0, restart = 0, patterns = 0;
  std::vector<SampleInfo> samples;        // those with a length or a name
  std::vector<std::uint8_t> patternData;  // 64 rows of 4 bytes a channel each, as far as the file holds them
};

// Whether `path` names something this user may read, found without opening
// it: opening a pipe that nobody writes to waits for ever.
bool MayRead(const std::string& path);

// Reads `path`'s header into `info`. Returns an empty string for a module,
// or why the file cannot be one ("shorter than a module's 600-byte header",
// "sample 3's volume is 80, above 64", "a folder"...). A pipe or a device is
// never opened: the program loads only files.
std::string ReadModuleInfo(const std::string& path, ModuleInfo& info);

// The block gusplay prints before it plays, with how long the song plays
// to its loop when that is known.
void PrintModuleInfo(std::ostream& out, const std::string& path, const ModuleInfo& info,
                     std::optional<double> secondsToLoop);

}  // namespace host
