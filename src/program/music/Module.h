#pragma once
// The module: korvo2.mod read once at start-up. The song's order list and
// patterns stay in main memory; the samples go straight into the card's
// memory through one 64 KiB staging buffer.
#include <cstdint>

namespace music {

// What the file says of the song.
struct ModuleHeader {
  std::uint8_t SongLength;  // positions played, at most the 128 the order list holds
  std::uint8_t RestartPosition;
  std::uint8_t OrderList[128];
};
extern ModuleHeader Header;

// From the module's signature: its channels, the share of the volume range
// each channel gets (64 for 4 channels, 48 for 6, 32 for 8), its instruments.
extern std::uint16_t ChannelCount;
extern std::uint16_t VolumeScale;
extern std::uint16_t InstrumentCount;

// The patterns, in file order: 64 rows of 4 x ChannelCount bytes each.
extern std::uint8_t* PatternData;
extern std::uint16_t PatternSegment;
extern std::uint32_t PatternBytes;

// The instruments 1 to 31, by instrument number - 1.
inline constexpr int MaxInstruments = 31;
extern std::uint32_t DramAddress[MaxInstruments];  // 24 bits used
extern std::uint16_t Length[MaxInstruments];       // bytes; 0 for an empty sample
extern std::uint16_t Volume[MaxInstruments];       // as stored, 0 to 64
extern std::uint16_t Finetune[MaxInstruments];     // the row of the period table, 0 to 15
extern std::uint16_t LoopStart[MaxInstruments];    // bytes
extern std::uint16_t LoopLength[MaxInstruments];   // bytes, ending inside the sample

enum : std::uint16_t { Loaded = 0, FileNotFound = 1, NotEnoughMemory = 3 };
extern std::uint16_t LoadStatus;

// Reads the module `name`; false on failure, with LoadStatus saying why.
bool LoadModule(const char* name);
// Returns PatternData to DOS. After StopPlayer, so the handler never reads freed memory.
void FreeModule();

}  // namespace music
