#include "music/Module.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "music/Card.h"
#include "pc/Pc.h"

namespace music {
namespace {

constexpr std::uint16_t HeaderBytes = 1084;    // with 31 instruments and a signature
constexpr std::uint16_t OldHeaderBytes = 600;  // 15 instruments, no signature
constexpr std::uint16_t SignatureOffset = 1080;
constexpr std::uint16_t SampleHeaders = 20;
constexpr std::uint16_t SampleHeaderBytes = 30;
constexpr std::uint16_t StagingParagraphs = 0x1000;  // 64 KiB
// The most a 16-bit Length holds in whole words; the rest of a longer sample is skipped.
constexpr std::uint32_t LongestSample = 65534;
constexpr std::uint32_t CardMemory = 1u << 20;
constexpr std::uint32_t ReadChunk = 0x8000;

struct Signature {
  char text[5];
  std::uint16_t channels, volumeScale;
};
constexpr Signature Signatures[] = {
    {"M.K.", 4, 64}, {"FLT4", 4, 64}, {"6CHN", 6, 48}, {"8CHN", 8, 32}, {"OCTA", 8, 32}};

std::uint8_t HeaderBuffer[HeaderBytes];
std::uint16_t StagingSegment;

std::uint16_t Word(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]); }

// Reads `count` bytes in pieces DOS can take; what the file lacks stays zero.
void ReadInto(std::uint16_t handle, std::uint8_t* destination, std::uint32_t count) {
  std::memset(destination, 0, count);
  for (std::uint32_t done = 0; done < count;) {
    const auto piece = static_cast<std::uint16_t>(std::min(count - done, ReadChunk));
    if (pc::DosRead(handle, destination + done, piece) == 0) return;
    done += piece;
  }
}

void SetPans() {
  for (int voice = 0; voice < ChannelCount; ++voice)
    SetVoicePan(static_cast<std::uint8_t>(voice), PanTable[PanRow(ChannelCount)][voice]);
}

// Instrument i (0-based) from its header: its sample sent to the card at
// *upload, which moves on past the sample and the copy of its last byte.
void LoadInstrument(std::uint16_t handle, int i, const std::uint8_t* header, std::uint32_t* upload) {
  std::uint8_t* staging = pc::Segment(StagingSegment);
  const std::uint32_t bytes = 2u * Word(header + 22);
  Length[i] = 0;
  std::uint32_t kept = 0;
  // Length words 0, 1 and 2 are empty samples; a sample that would run past
  // the card's memory is empty too rather than wrapping over the first ones.
  if (bytes >= 6) {
    kept = std::min(bytes, LongestSample);
    if (*upload + kept + 1 > CardMemory) kept = 0;
  }
  ReadInto(handle, staging, kept);
  if (bytes > kept) pc::DosSeek(handle, 1, static_cast<std::int32_t>(bytes - kept));
  if (kept > 0) {
    Length[i] = static_cast<std::uint16_t>(kept);
    DramAddress[i] = *upload;
    for (std::uint32_t b = 0; b < kept; ++b) PokeDram((*upload)++, staging[b]);
    PokeDram((*upload)++, staging[kept - 1]);  // the copy that interpolation reads past the end
  }
  Finetune[i] = header[24] & 0x0F;  // trackers read the low four bits
  Volume[i] = header[25];
  // Loop values in words with 31 instruments, in bytes with 15; summed in
  // 32 bits so that samples over 32 KiB keep their loops.
  const std::uint32_t scale = InstrumentCount == MaxInstruments ? 2 : 1;
  const std::uint32_t start = scale * Word(header + 26);
  std::uint32_t length = scale * Word(header + 28);
  if (start >= Length[i]) {  // a loop that starts past the end: none
    LoopStart[i] = 0;
    LoopLength[i] = 0;
    return;
  }
  if (start + length > Length[i]) length = Length[i] - start;
  LoopStart[i] = static_cast<std::uint16_t>(start);
  LoopLength[i] = static_cast<std::uint16_t>(length);
}

}  // namespace

ModuleHeader Header;
std::uint16_t ChannelCount = 0;
std::uint16_t VolumeScale = 0;
std::uint16_t InstrumentCount = 0;
std::uint8_t* PatternData = nullptr;
std::uint16_t PatternSegment = 0;
std::uint32_t PatternBytes = 0;
std::uint32_t DramAddress[MaxInstruments];
std::uint16_t Length[MaxInstruments];
std::uint16_t Volume[MaxInstruments];
std::uint16_t Finetune[MaxInstruments];
std::uint16_t LoopStart[MaxInstruments];
std::uint16_t LoopLength[MaxInstruments];
std::uint16_t LoadStatus = Loaded;

bool LoadModule(const char* name) {
  const auto opened = pc::DosOpenForReading(name);
  if (!opened) {
    LoadStatus = FileNotFound;
    return false;
  }
  const std::uint16_t handle = *opened;
  ReadInto(handle, HeaderBuffer, HeaderBytes);

  ChannelCount = 4;
  VolumeScale = 64;
  InstrumentCount = 15;
  std::uint16_t songOffset = 470;
  for (const Signature& signature : Signatures) {
    if (std::memcmp(HeaderBuffer + SignatureOffset, signature.text, 4) != 0) continue;
    ChannelCount = signature.channels;
    VolumeScale = signature.volumeScale;
    InstrumentCount = MaxInstruments;
    songOffset = 950;
    break;
  }
  if (InstrumentCount != MaxInstruments) {
    pc::DosSeek(handle, 0, 0);
    ReadInto(handle, HeaderBuffer, OldHeaderBytes);
  }
  // A song longer than the order list plays the 128 positions it holds.
  Header.SongLength = std::min<std::uint8_t>(HeaderBuffer[songOffset], 128);
  Header.RestartPosition = HeaderBuffer[songOffset + 1];
  std::memcpy(Header.OrderList, HeaderBuffer + songOffset + 2, sizeof Header.OrderList);

  // Every entry counts, also those past the song's end; pattern 255 makes 256.
  const int patterns = *std::max_element(std::begin(Header.OrderList), std::end(Header.OrderList)) + 1;
  PatternBytes = static_cast<std::uint32_t>(patterns) * 256 * ChannelCount;
  LoadStatus = NotEnoughMemory;
  if (const auto block = pc::DosAllocate(static_cast<std::uint16_t>((PatternBytes + 15) / 16))) {
    PatternSegment = *block;
    PatternData = pc::Segment(PatternSegment);
    ReadInto(handle, PatternData, PatternBytes);
    if (const auto staging = pc::DosAllocate(StagingParagraphs)) {
      StagingSegment = *staging;
      std::uint32_t upload = 0;
      for (int i = 0; i < InstrumentCount; ++i)
        LoadInstrument(handle, i, HeaderBuffer + SampleHeaders + SampleHeaderBytes * i, &upload);
      pc::DosFree(StagingSegment);
      LoadStatus = Loaded;
    }
  }
  SetPans();  // also when memory ran short
  pc::DosClose(handle);
  return LoadStatus == Loaded;
}

void FreeModule() {
  pc::DosFree(PatternSegment);
  PatternData = nullptr;
}

}  // namespace music
