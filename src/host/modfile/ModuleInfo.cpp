/*
 * Reads a tracker module's header from a file: the signature at byte 1080 tells 31-instrument
 * modules from older ones, then the title, song, order list and sample headers are gathered and,
 * unless an unsigned header breaks the format's limits, the pattern data is loaded. An empty
 * returned string means the file passed; other text says why not.
 */
#include "modfile/ModuleInfo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "terminal/Printable.h"

namespace host {
namespace {

// 600 is a 20-byte title, fifteen 30-byte sample headers, two song bytes and 128 orders; 1084
// holds 31 sample headers and adds four signature bytes at 1080.
constexpr std::size_t OldHeaderBytes = 600, HeaderBytes = 1084, SignatureOffset = 1080;
constexpr std::size_t TitleBytes = 20, SampleHeaderBytes = 30, NameBytes = 22;

struct Signature {
  const char* text;
  int channels;
};
// The signatures the player knows, as its loader reads them.
constexpr Signature Signatures[] = {{"M.K.", 4}, {"FLT4", 4}, {"6CHN", 6}, {"8CHN", 8}, {"OCTA", 8}};

// Lengths are stored as big-endian counts of two-byte words, so 00h 10h reads as 32 bytes.
std::uint32_t Word(const std::uint8_t* at) { return static_cast<std::uint32_t>(at[0] << 8 | at[1]) * 2; }

// Text as a tracker stores it: up to `bytes` characters, ended by a zero; anything unprintable as a blank.
std::string Text(const std::uint8_t* at, std::size_t bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes && at[i] != 0; ++i) text += at[i] >= 0x20 && at[i] < 0x7F ? char(at[i]) : ' ';
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

bool MayRead(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

std::string ReadModuleInfo(const std::string& path, ModuleInfo& info) {
  struct stat status {};
  // A folder or a pipe is named before anything is opened, so a pipe is never read; if stat fails,
  // opening the file reports the error.
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return "a folder";
    if (!S_ISREG(status.st_mode)) return "not a file but a pipe or a device";
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::strerror(errno);
  // The buffer starts zeroed, so a short file leaves zeros past what was read.
  std::vector<std::uint8_t> header(HeaderBytes, 0);
  file.read(reinterpret_cast<char*>(header.data()), HeaderBytes);
  const auto read = static_cast<std::size_t>(file.gcount());
  info = {};
  // A signature counts only when the whole 1084-byte header was read.
  for (const Signature& signature : Signatures)
    if (read >= HeaderBytes && std::memcmp(&header[SignatureOffset], signature.text, 4) == 0) {
      info.signature = signature.text;
      info.channels = signature.channels;
      info.instruments = 31;
    }
  if (read < OldHeaderBytes) return "shorter than a module's 600-byte header";
  info.title = Text(header.data(), TitleBytes);
  // The song length and restart bytes follow the last sample header: byte 950 with 31 instruments.
  const std::size_t song = TitleBytes + SampleHeaderBytes * static_cast<std::size_t>(info.instruments);
  info.songLength = header[song];
  info.restart = header[song + 1];
  const std::uint8_t* orders = &header[song + 2];
  // The highest pattern in all 128 orders, used or not, sets the pattern count.
  info.patterns = *std::max_element(orders, orders + 128) + 1;
  const bool signed_ = !info.signature.empty();
  char reason[96] = {};
  for (int i = 0; i < info.instruments; ++i) {
    const std::uint8_t* at = &header[TitleBytes + SampleHeaderBytes * static_cast<std::size_t>(i)];
    SampleInfo sample{i + 1, Text(at, NameBytes), Word(at + 22), Word(at + 26), Word(at + 28), at[25], at[24]};
    if (!signed_ && !*reason && sample.volume > 64)
      std::snprintf(reason, sizeof reason, "sample %d's volume is %d, above 64", i + 1, sample.volume);
    if (!signed_ && !*reason && sample.finetune > 15)
      std::snprintf(reason, sizeof reason, "sample %d's finetune byte is %d, above 15", i + 1, sample.finetune);
    // Only the low nibble of finetune is kept; PrintModuleInfo shows 8 to 15 as -8 to -1.
    sample.finetune &= 15;
    // Samples with neither a length nor a name are left out of the list.
    if (sample.length > 0 || !sample.name.empty()) info.samples.push_back(sample);
  }
  // Without a signature only the format's own limits tell a module from any other file.
  if (!signed_ && !*reason && (info.songLength == 0 || info.songLength > 128))
    std::snprintf(reason, sizeof reason, "a song of %d positions, not 1 to 128", info.songLength);
  if (!signed_ && !*reason && info.patterns > 128)
    std::snprintf(reason, sizeof reason, "pattern %d in the order list, above 127", info.patterns - 1);
  if (!*reason) {
    // Each pattern is 64 rows of four bytes per channel: 10 patterns of 4 channels take 10240
    // bytes.
    const std::size_t bytes =
        static_cast<std::size_t>(info.patterns) * 64 * static_cast<std::size_t>(info.channels) * 4;
    info.patternData.assign(bytes, 0);
    file.clear();
    // clear() lifts the end-of-file state a short header read may have set, so that the seek can
    // work.
    file.seekg(static_cast<std::streamoff>(signed_ ? HeaderBytes : OldHeaderBytes));
    file.read(reinterpret_cast<char*>(info.patternData.data()), static_cast<std::streamsize>(bytes));
  }
  return reason;
}

void PrintModuleInfo(std::ostream& out, const std::string& path, const ModuleInfo& info,
                     std::optional<double> secondsToLoop) {
  out << Printable(path) << ": \"" << info.title << "\", "
      << (info.signature.empty() ? "no signature" : "signature " + info.signature) << ": " << info.channels
      << " channels, " << info.instruments << " instruments\n"
      << "  song: " << info.songLength << " positions, restart at " << info.restart << ", " << info.patterns
      << " patterns";
  if (secondsToLoop) {
    char length[48];
    // Rounded to tenths of a second: 125.34 s gives 1253 tenths, shown as 2:05.3.
    const int tenths = static_cast<int>(*secondsToLoop * 10 + 0.5);
    std::snprintf(length, sizeof length, ", %d:%02d.%d to its loop", tenths / 600, tenths / 10 % 60, tenths % 10);
    out << length;
  }
  out << '\n';
  for (const SampleInfo& sample : info.samples) {
    char line[128];
    std::snprintf(line, sizeof line, "  %2d %-22s %6u bytes", sample.number, sample.name.c_str(), sample.length);
    out << line;
    if (sample.loopLength > 2) out << ", loop " << sample.loopStart << '+' << sample.loopLength;
    out << ", volume " << sample.volume;
    if (sample.finetune) out << ", finetune " << (sample.finetune < 8 ? sample.finetune : sample.finetune - 16);
    out << '\n';
  }
}

}  // namespace host
