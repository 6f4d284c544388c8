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
    MusicMachine pc(module);
    ASSERT_TRUE(pc.Load()) << c.signature;
    EXPECT_EQ(ChannelCount, c.channels) << c.signature;
    EXPECT_EQ(VolumeScale, c.scale) << c.signature;
    EXPECT_EQ(InstrumentCount, c.instruments) << c.signature;
    EXPECT_EQ(pc.pc->Card().VoiceState(0).pan, 6) << c.signature;
    EXPECT_EQ(pc.pc->Os().OpenFiles(), 0);
  }
}

TEST(Loader, PatternsCountEveryOrderEntryAndSamplesLandBackToBack) {
  ModuleBuilder module;
  module.songLength = 2;
  module.order = std::vector<std::uint8_t>(101, 0);
  module.order[100] = 9;  // beyond the song's end, still counted
  module.Cell(9, 63, 3, 1, 428, 0xC, 0x20);
  module.samples = {{500, 0, 64, 100, 50}, {1}, {2}, {1000, 3, 40, 0, 1}};
  MusicMachine pc(module);
  ASSERT_TRUE(pc.Load());
  EXPECT_EQ(PatternBytes, 10u * 1024);
  EXPECT_EQ(PatternData[9 * 1024 + 1023], 0x20);
  EXPECT_EQ(Length[0], 1000);
  EXPECT_EQ(LoopStart[0], 200);   // words to bytes
  EXPECT_EQ(LoopLength[0], 100);
  EXPECT_EQ(Length[1], 0);        // 1 and 2 words: empty
  EXPECT_EQ(Length[2], 0);
  EXPECT_EQ(DramAddress[3], 1001u);  // n + 1 bytes: the copy of the last byte
  EXPECT_EQ(Length[3], 2000);
  EXPECT_EQ(pc.pc->Card().Peek(1000), 0x10);
  EXPECT_EQ(Finetune[3], 3);
  EXPECT_EQ(LoadStatus, Loaded);
}

TEST(Loader, OddSampleHeadersLoadSafely) {
  ModuleBuilder module;
  module.samples = {
      {100, 0x1F, 64, 90, 50},        // finetune 1Fh reads 15; loop past the end: shortened
      {100, 0, 64, 150, 10},          // loop start past the end: no loop
      {40000, 0, 64, 15000, 20000},   // 80,000 bytes: the first 65,534 kept; loop sums in 32 bits
      {50, 0, 64, 0, 1, 0x33},        // still from its own place in the file
  };
  MusicMachine pc(module);
  ASSERT_TRUE(pc.Load());
  EXPECT_EQ(Finetune[0], 15);
  EXPECT_EQ(LoopStart[0], 180);
  EXPECT_EQ(LoopLength[0], 20);
  EXPECT_EQ(LoopLength[1], 0);
  EXPECT_EQ(Length[2], 65534);
  EXPECT_EQ(LoopStart[2], 30000);
  EXPECT_EQ(LoopLength[2], 65534 - 30000);
  EXPECT_EQ(pc.pc->Card().Peek(DramAddress[3]), 0x33);
}

TEST(Loader, FifteenInstrumentLoopsAreInBytes) {
  ModuleBuilder module;
  module.signature = "";
  module.samples = {{500, 0, 64, 100, 50}};
  MusicMachine pc(module);
  ASSERT_TRUE(pc.Load());
  EXPECT_EQ(LoopStart[0], 100);
  EXPECT_EQ(LoopLength[0], 50);
}

TEST(Loader, LongSongsPattern255AndTruncatedFiles) {
  {
    ModuleBuilder module;
    module.order = {255};  // 256 patterns, not 0: 256 KiB, too much beside the staging buffer
    MusicMachine pc(module);
    EXPECT_FALSE(pc.Load());
    EXPECT_EQ(PatternBytes, 256u * 1024);
    EXPECT_EQ(LoadStatus, NotEnoughMemory);
  }
  ModuleBuilder module;
  module.songLength = 200;
  module.order = {0, 3};
  module.samples = {{500}};
  std::vector<std::uint8_t> file = module.Bytes();
  file.resize(3000);  // shorter than its patterns and sample: the rest reads as zeros
  MusicMachine pc(file);
  ASSERT_TRUE(pc.Load());
  EXPECT_EQ(Header.SongLength, 128);
  EXPECT_EQ(PatternBytes, 4u * 1024);
  EXPECT_EQ(PatternData[4095], 0);
  EXPECT_EQ(Length[0], 1000);
}

TEST(Loader, SamplesPastTheCardsMemoryAreEmpty) {
  ModuleBuilder module;
  for (int i = 0; i < 17; ++i) module.samples.push_back({32000});  // 64,000 bytes each: 16 fit in 1 MiB
  MusicMachine pc(module);
  ASSERT_TRUE(pc.Load());
  EXPECT_EQ(Length[15], 64000);
  EXPECT_EQ(Length[16], 0);
}

TEST(Loader, FailuresSayWhyAndStillSetThePans) {
  {
    ModuleBuilder module;
    MusicMachine pc(module);
    EXPECT_FALSE(music::LoadModule("missing.mod"));
    EXPECT_EQ(LoadStatus, FileNotFound);
  }
  ModuleBuilder module;
  module.order = {239};  // 240 patterns: 245,760 bytes, then no room for the 64 KiB staging buffer
  MusicMachine pc(module);
  EXPECT_FALSE(pc.Load());
  EXPECT_EQ(LoadStatus, NotEnoughMemory);
  EXPECT_EQ(pc.pc->Card().VoiceState(1).pan, 9);
  EXPECT_EQ(pc.pc->Os().OpenFiles(), 0);
}

}  // namespace
