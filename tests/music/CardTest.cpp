// The card layer: its tables, its reset sequence and its voice operations,
// checked in the card's own registers.
#include <gtest/gtest.h>

#include "machine/Machine.h"
#include "music/Card.h"
#include "music/Module.h"
#include "pc/Platform.h"

namespace {

using namespace music;

class CardLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    GusBasePort = 0x220;
    InitCard();
  }
  const machine::Gf1::Voice& Voice(int v) { return machine.Card().VoiceState(v); }
  machine::Machine machine;
  pc::PlatformScope scope{machine};
};

TEST_F(CardLayer, FrequencyTable) {
  for (int period = 0; period < 108; ++period) ASSERT_EQ(FrequencyTable[period], 0) << period;
  const int periods[] = {108, 113, 214, 428, 856, 907, 908};
  const int values[] = {1094, 1045, 552, 276, 138, 130, 130};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(FrequencyTable[periods[i]], values[i]) << periods[i];
}

TEST_F(CardLayer, ScaledVolumeByChannelCount) {
  struct Case {
    std::uint16_t scale, volume, value;
  };
  for (const Case& c : {Case{64, 0, 0x4E20}, Case{64, 63, 0xDF80}, Case{64, 17, VolumeTable[17]}, Case{48, 63, 0xD890},
                        Case{32, 63, 0xD1A0}, Case{32, 1, VolumeTable[1]}, Case{48, 2, VolumeTable[2]}}) {
    VolumeScale = c.scale;
    EXPECT_EQ(ScaledVolume(c.volume), c.value) << c.scale << " " << c.volume;
  }
}

// Every channel count plays as the Amiga does: channel 0 on the left, each
// voice the same distance either side of the centre (7.5), as many voices
// left as right, and the pairs of a 4-channel song kept in the larger ones'
// first and last voices.
TEST_F(CardLayer, PanTable) {
  for (const int channels : {4, 6, 8}) {
    SCOPED_TRACE(channels);
    const std::uint8_t* pans = PanTable[PanRow(channels)];
    int left = 0;
    for (int v = 0; v < channels; ++v) {
      ASSERT_TRUE(pans[v] == 6 || pans[v] == 9) << "voice " << v;
      left += pans[v] == 6;
    }
    EXPECT_EQ(left, channels / 2);
    EXPECT_EQ(pans[0], 6);
    EXPECT_EQ(pans[channels - 1], 6);
    EXPECT_EQ(pans[channels / 2 - 1], 9);  // the middle holds the right-hand pair
    EXPECT_EQ(pans[channels / 2], 9);
  }
  SetVoicePan(3, 9);
  EXPECT_EQ(Voice(3).pan, 9);
}

TEST_F(CardLayer, InitCardLeavesTwentyQuietVoicesReady) {
  EXPECT_EQ(machine.Card().ActiveVoices(), 20);
  EXPECT_EQ(machine.Card().OutputRate(), 30870.0);
  EXPECT_EQ(ReadRegister8(0x4C), 7);
  for (int v = 0; v < 32; ++v) {
    EXPECT_EQ(Voice(v).control & 3, 3) << v;
    EXPECT_EQ(Voice(v).rampControl & 3, 3) << v;
    if (v < 20) {
      EXPECT_EQ(Voice(v).rampRate, 0x3F);
      EXPECT_EQ(Voice(v).volume, 0x4E20 >> 4);
    }
  }
}

TEST_F(CardLayer, SetVoiceVolumeWritesOrRamps) {
  SelectVoice(2);
  SetVoiceVolume(0xD900, 0xD990);  // same high byte: written at once
  EXPECT_EQ(Voice(2).volume, 0xD99);
  EXPECT_EQ(Voice(2).rampControl, 3);
  SetVoiceVolume(0xD890, 0xD900);  // up: a ramp from D8 to D9
  EXPECT_EQ(Voice(2).rampStart, 0xD8);
  EXPECT_EQ(Voice(2).rampEnd, 0xD9);
  EXPECT_EQ(Voice(2).rampControl, 0x00);
  RampVoiceVolume(0xC000, 0xC000);  // equal: a downward ramp with equal bounds
  EXPECT_EQ(Voice(2).rampStart, 0xC0);
  EXPECT_EQ(Voice(2).rampEnd, 0xC0);
  EXPECT_EQ(Voice(2).rampControl, 0x40);
  RampVoiceVolume(0xDF80, 0x4E20);
  EXPECT_EQ(Voice(2).rampStart, 0x4E);
  EXPECT_EQ(Voice(2).rampEnd, 0xDF);
  EXPECT_EQ(Voice(2).rampControl, 0x40);
}

TEST_F(CardLayer, AddressesDramAndStops) {
  SelectVoice(1);
  WriteVoiceAddress(VoiceAddress::Position, 0x9ABCD);
  WriteVoiceAddress(VoiceAddress::End, 0x12345);
  EXPECT_EQ(Voice(1).position, 0x9ABCDu << 9);
  EXPECT_EQ(Voice(1).end, 0x12345u << 9);
  EXPECT_EQ(ReadVoicePosition(), 0xABCD);  // the low 16 bits
  PokeDram(0xFFFFF, 0x80);
  PokeDram(0x10000, 0x7F);
  EXPECT_EQ(machine.Card().Peek(0xFFFFF), 0x80);
  EXPECT_EQ(machine.Card().Peek(0x10000), 0x7F);
  WriteRegister8(0x00, 0);
  WriteRegister8(0x0D, 0);
  StopVoice(1);
  EXPECT_EQ(Voice(1).control, 3);
  EXPECT_EQ(Voice(1).rampControl, 3);
}

}  // namespace
