// The loader on small modules built in the test.
#include <gtest/gtest.h>

#include "support/MusicMachine.h"

namespace {

using namespace music;

TEST(Loader, SignaturesChooseChannelsVolumeShareAndInstruments) {
  const struct {
    const char* signature;
    int channels, scale, instruments;
  } cases[] = {{"M.K.", 4, 64, 31}, {"FLT4", 4, 64, 31}, {"6CHN", 6, 48, 31},
               {"8CHN", 8, 32, 31}, {"OCTA", 8, 32, 31}, {"", 4, 64, 15}};
  for (const auto& c : cases) {
    ModuleBuilder module;
    module.signature = c.signature;
    module.channels = c.channels;
    MusicMachine rig(module);
    ASSERT_TRUE(rig.Load()) << c.signature;
    EXPECT_EQ(ChannelCount, c.channels) << c.signature;
    EXPECT_EQ(VolumeScale, c.scale) << c.signature;
    EXPECT_EQ(InstrumentCount, c.instruments) << c.signature;
    EXPECT_EQ(rig.machine->Card().VoiceState(0).pan, 6) << c.signature;
    EXPECT_EQ(rig.machine->Dos().OpenFiles(), 0);
  }
}

TEST(Loader, PatternsCountEveryOrderEntryAndSamplesLandBackToBack) {
  ModuleBuilder module;
  module.songLength = 2;
  module.order = std::vector<std::uint8_t>(101, 0);
  module.order[100] = 9;  // beyond the song's end, still counted
  module.Cell(9, 63, 3, 1, 428, 0xC, 0x20);
  module.samples = {{500, 0, 64, 100, 50}, {1}, {2}, {1000, 3, 40, 0, 1}};
  MusicMachine rig(module);
  ASSERT_TRUE(rig.Load());
  EXPECT_EQ(PatternBytes, 10u * 1024);
  EXPECT_EQ(PatternData[9 * 1024 + 1023], 0x20);
  EXPECT_EQ(Length[0], 1000);
  EXPECT_EQ(LoopStart[0], 200);  // words to bytes
  EXPECT_EQ(LoopLength[0], 100);
  EXPECT_EQ(Length[1], 0);  // 1 and 2 words: empty
  EXPECT_EQ(Length[2], 0);
  EXPECT_EQ(DramAddress[3], 1001u);  // n + 1 bytes: the copy of the last byte
  EXPECT_EQ(Length[3], 2000);
  EXPECT_EQ(rig.machine->Card().Peek(1000), 0x10);
  EXPECT_EQ(Finetune[3], 3);
  EXPECT_EQ(LoadStatus, Loaded);
}

TEST(Loader, OddSampleHeadersLoadSafely) {
  ModuleBuilder module;
  module.samples = {
      {100, 0x1F, 64, 90, 50},       // finetune 1Fh reads 15; loop past the end: shortened
      {100, 0, 64, 150, 10},         // loop start past the end: no loop
      {40000, 0, 64, 15000, 20000},  // 80,000 bytes: the first 65,534 kept; loop sums in 32 bits
      {50, 0, 64, 0, 1, 0x33},       // still from its own place in the file
  };
  MusicMachine rig(module);
  ASSERT_TRUE(rig.Load());
  EXPECT_EQ(Finetune[0], 15);
  EXPECT_EQ(LoopStart[0], 180);
  EXPECT_EQ(LoopLength[0], 20);
  EXPECT_EQ(LoopLength[1], 0);
  EXPECT_EQ(Length[2], 65534);
  EXPECT_EQ(LoopStart[2], 30000);
  EXPECT_EQ(LoopLength[2], 65534 - 30000);
  EXPECT_EQ(rig.machine->Card().Peek(DramAddress[3]), 0x33);
}

TEST(Loader, FifteenInstrumentLoopsAreInBytes) {
  ModuleBuilder module;
  module.signature = "";
  module.samples = {{500, 0, 64, 100, 50}};
  MusicMachine rig(module);
  ASSERT_TRUE(rig.Load());
  EXPECT_EQ(LoopStart[0], 100);
  EXPECT_EQ(LoopLength[0], 50);
}

TEST(Loader, LongSongsPattern255AndTruncatedFiles) {
  {
    ModuleBuilder module;
    module.order = {255};  // 256 patterns, not 0: 256 KiB, too much beside the staging buffer
    MusicMachine rig(module);
    EXPECT_FALSE(rig.Load());
    EXPECT_EQ(PatternBytes, 256u * 1024);
    EXPECT_EQ(LoadStatus, NotEnoughMemory);
  }
  ModuleBuilder module;
  module.songLength = 200;
  module.order = {0, 3};
  module.samples = {{500}};
  std::vector<std::uint8_t> file = module.Bytes();
  file.resize(3000);  // shorter than its patterns and sample: the rest reads as zeros
  MusicMachine rig(file);
  ASSERT_TRUE(rig.Load());
  EXPECT_EQ(Header.SongLength, 128);
  EXPECT_EQ(PatternBytes, 4u * 1024);
  EXPECT_EQ(PatternData[4095], 0);
  EXPECT_EQ(Length[0], 1000);
}

TEST(Loader, SamplesPastTheCardsMemoryAreEmpty) {
  ModuleBuilder module;
  for (int i = 0; i < 17; ++i) module.samples.push_back({32000});  // 64,000 bytes each: 16 fit in 1 MiB
  MusicMachine rig(module);
  ASSERT_TRUE(rig.Load());
  EXPECT_EQ(Length[15], 64000);
  EXPECT_EQ(Length[16], 0);
}

TEST(Loader, FailuresSayWhyAndStillSetThePans) {
  {
    ModuleBuilder module;
    MusicMachine rig(module);
    EXPECT_FALSE(music::LoadModule("missing.mod"));
    EXPECT_EQ(LoadStatus, FileNotFound);
  }
  ModuleBuilder module;
  module.order = {239};  // 240 patterns: 245,760 bytes, then no room for the 64 KiB staging buffer
  MusicMachine rig(module);
  EXPECT_FALSE(rig.Load());
  EXPECT_EQ(LoadStatus, NotEnoughMemory);
  EXPECT_EQ(rig.machine->Card().VoiceState(1).pan, 9);
  EXPECT_EQ(rig.machine->Dos().OpenFiles(), 0);
}

}  // namespace

namespace {

// A well-formed 31-instrument module of three samples, cut or bent by each case.
std::vector<std::uint8_t> ThreeSamples() {
  ModuleBuilder module;
  module.songLength = 2;
  module.order = {0, 1};
  module.samples = {{300, 0, 64, 0, 300}, {200}, {100}};
  module.Cell(0, 0, 0, 1, 428, 0, 0);
  module.Cell(1, 0, 1, 2, 214, 0, 0);
  return module.Bytes();
}

std::vector<std::uint8_t> Cut(std::size_t size) {
  std::vector<std::uint8_t> bytes = ThreeSamples();
  bytes.resize(size);
  return bytes;
}

std::vector<std::uint8_t> SongLength(std::uint8_t length, std::uint8_t restart = 0) {
  std::vector<std::uint8_t> bytes = ThreeSamples();
  bytes[950] = length;
  bytes[951] = restart;
  return bytes;
}

std::vector<std::uint8_t> WithCells(int channels, int period, int command, int parameter) {
  ModuleBuilder module;
  module.signature = channels == 8 ? "8CHN" : "M.K.";
  module.channels = channels;
  module.samples = {{300, 0, 64, 0, 300}};
  for (int row = 0; row < 64; ++row)
    for (int c = 0; c < channels; ++c)
      module.Cell(0, row, c, 1 + (row + c) % 3, period, (command + row + c) % 16, parameter + row);
  return module.Bytes();
}

}  // namespace

// Odd files: each loads (with what it says) or fails with a reason, and what
// loads then plays half a second, stops and frees; never a read outside a
// buffer (the sanitized build checks), a crash or a hang.
TEST(Loader, MalformedFilesLoadOrFailCleanly) {
  constexpr std::size_t Headers = 20 + 31 * 30, Patterns = 1084, Samples = Patterns + 2 * 1024;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool loads;
    int songLength, channels;
  } cases[] = {
      {"empty", {}, true, 0, 4},  // all zeros: an old module of no song, pattern 0 read as zeros
      {"1 byte", Cut(1), true, 0, 4},
      {"599 bytes", Cut(599), true, 0, 4},
      // Without the whole signature the file reads as an old 15-instrument module.
      {"1083 bytes: the signature cut", Cut(1083), true, 0, 4},
      {"cut in the order list", Cut(Headers + 40), true, 0, 4},
      {"cut in a sample header", Cut(20 + 30 * 2 + 11), true, 0, 4},
      {"cut in the pattern data", Cut(Patterns + 1500), true, 2, 4},
      {"cut in the first sample", Cut(Samples + 100), true, 2, 4},
      {"cut in the second sample", Cut(Samples + 600 + 100), true, 2, 4},
      {"cut in the last sample", Cut(Samples + 600 + 400 + 50), true, 2, 4},
      {"song length 0", SongLength(0), true, 0, 4},
      {"song length 129", SongLength(129), true, 128, 4},
      {"song length 255", SongLength(255), true, 128, 4},
      {"restart at the song length", SongLength(2, 2), true, 2, 4},
      {"restart past it", SongLength(2, 100), true, 2, 4},
      {"periods 857 with every effect", WithCells(4, 857, 0, 0x11), true, 1, 4},
      {"periods 907", WithCells(4, 907, 3, 0x40), true, 1, 4},
      {"periods 4095", WithCells(4, 4095, 0, 0x37), true, 1, 4},
      {"8 channels, every cell an effect", WithCells(8, 428, 0, 0x5A), true, 1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MusicMachine rig(c.bytes);
    ASSERT_EQ(rig.Load(), c.loads);
    EXPECT_EQ(rig.machine->Dos().OpenFiles(), 0);
    if (!c.loads) continue;
    EXPECT_EQ(Header.SongLength, c.songLength);
    EXPECT_EQ(ChannelCount, c.channels);
    StartPlayer();
    rig.Interrupts(500);
    StopPlayer();
    FreeModule();
  }
}

TEST(Loader, ASampleOf65535WordsKeepsItsFirst65534Bytes) {
  ModuleBuilder module;
  module.samples = {{65535, 0, 64, 0, 65535}};
  MusicMachine rig(module);
  ASSERT_TRUE(rig.Load());
  EXPECT_EQ(Length[0], 65534);
  EXPECT_EQ(LoopLength[0], 65534);
}
