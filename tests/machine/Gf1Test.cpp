// The GF1 driven through its ports as a program drives it, heard through what it renders.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "machine/Machine.h"
#include "music/Card.h"
#include "pc/Platform.h"

namespace {

using machine::Gf1;
using music::WriteRegister16;
using music::WriteRegister8;

class Card : public ::testing::Test, public machine::MachineListener {
 protected:
  void SetUp() override {
    music::GusBasePort = 0x220;
    music::InitCard();  // 20 voices, out of reset, output on below
    music::EnableOutput();
    machine.AddListener(*this);
  }
  bool WantsAudio() const override { return true; }
  void OnAudio(const machine::AudioChunk& chunk) override {
    EXPECT_EQ(chunk.Rate(), 30870.0);
    output.insert(output.end(), chunk.samples.begin(), chunk.samples.end());
  }
  // Lets the clock run until `frames` more output frames have ended. The
  // first frame after a set-up is the one its last register write fell in.
  void RunFrames(int frames) {
    if (!started) {  // what the card made during the set-up's own bus cycles is not the test's
      Collect();
      output.clear();
      started = true;
    }
    const std::size_t target = output.size() + 2 * static_cast<std::size_t>(frames);
    while (output.size() < target) {
      // Short of the last frame's end, then a tick at a time: never a frame too many.
      const std::size_t missing = (target - output.size()) / 2;
      const auto ahead =
          static_cast<machine::Ticks>(static_cast<double>(missing - 1) * 20 * machine::PitHz / Gf1::SlotRateHz);
      machine.WaitUntil(machine.Now() + std::max<machine::Ticks>(ahead, 1));
      Collect();
    }
  }
  void Collect() { machine.FlushAudio(); }
  void Upload(std::uint32_t address, const std::vector<std::int8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
      music::PokeDram(address + static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(bytes[i]));
  }
  // Starts voice 0 on [start, end) with a loop from loopStart, at a volume and frequency value.
  void Play(std::uint32_t start, std::uint32_t loopStart, std::uint32_t end, std::uint16_t frequency,
            std::uint8_t control, std::uint16_t volume = 0xFFF0, std::uint8_t pan = 7) {
    music::SelectVoice(0);
    music::WriteVoiceAddress(music::VoiceAddress::Position, start);
    music::WriteVoiceAddress(music::VoiceAddress::LoopBegin, loopStart);
    music::WriteVoiceAddress(music::VoiceAddress::End, end);
    WriteRegister16(0x01, frequency);
    WriteRegister16(0x09, volume);
    WriteRegister8(0x0C, pan);
    WriteRegister8(0x00, control);
  }
  std::vector<std::int16_t> Left() const {
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < output.size(); i += 2) left.push_back(output[i]);
    return left;
  }

  machine::Machine machine;
  pc::PlatformScope scope{machine};
  bool started = false;
  std::vector<std::int16_t> output;
};

TEST_F(Card, LoopingSamplePlaysAtThePredictedPitch) {
  std::vector<std::int8_t> sine(65);
  for (std::size_t i = 0; i < 65; ++i)
    sine[i] = static_cast<std::int8_t>(std::lround(100 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 64)));
  Upload(1000, sine);
  // Frequency value 700: 700/1024 points a frame, 64 points a period, 30,870 frames a second.
  Play(1000, 1000, 1064, 700, 0x08);
  RunFrames(3 * 30870);
  const std::vector<std::int16_t> left = Left();
  int crossings = 0;
  double first = -1, last = 0;
  for (std::size_t i = 1; i < left.size(); ++i)
    if (left[i - 1] < 0 && left[i] >= 0) {
      const double at = static_cast<double>(i - 1) + static_cast<double>(-left[i - 1]) / (left[i] - left[i - 1]);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  const double measured = (crossings - 1) * 30870.0 / (last - first);
  const double predicted = 700.0 / 1024 * 30870 / 64;
  EXPECT_NEAR(measured / predicted, 1.0, 0.005) << measured << " Hz, predicted " << predicted;
}

TEST_F(Card, OneShotStopsAtItsEndAndStaysSilent) {
  Upload(0, std::vector<std::int8_t>(101, 90));
  Play(0, 0, 100, 1024, 0x00);  // one point a frame
  RunFrames(99);
  EXPECT_FALSE(machine.Card().VoiceState(0).control & 1);
  RunFrames(1);
  EXPECT_TRUE(machine.Card().VoiceState(0).control & 1);
  EXPECT_EQ(machine.Card().VoiceState(0).position, 100u << 9);  // resting at its end
  EXPECT_EQ(music::ReadVoicePosition(), 100);
  RunFrames(500);
  const std::vector<std::int16_t> left = Left();
  EXPECT_NE(left[99], 0);
  for (std::size_t i = 100; i < left.size(); ++i) ASSERT_EQ(left[i], 0) << i;
}

TEST_F(Card, LoopGoesOnFromLoopStartWithTheOvershoot) {
  Upload(0, std::vector<std::int8_t>(101, 10));
  Play(0, 20, 100, 3 * 1024, 0x08);  // three points a frame
  RunFrames(33);
  EXPECT_EQ(machine.Card().VoiceState(0).position, 99u << 9);
  RunFrames(1);  // 102 passes the end by 2
  EXPECT_EQ(machine.Card().VoiceState(0).position, 22u << 9);
  EXPECT_FALSE(machine.Card().VoiceState(0).control & 1);
}

TEST_F(Card, FastestRampFromSilenceToFullTakes65Frames) {
  music::SelectVoice(0);
  WriteRegister16(0x09, 0);
  WriteRegister8(0x06, 0x3F);
  WriteRegister16(0x07, 0x0000);
  WriteRegister16(0x08, 0xFF00);
  WriteRegister8(0x0D, 0x00);
  // 63 steps of v a frame: 64 frames reach 4032, the 65th stops at the bound 4080.
  RunFrames(64);
  EXPECT_EQ(music::ReadRegister16(0x89), 4032 << 4);
  EXPECT_FALSE(music::ReadRegister8(0x8D) & 1);
  RunFrames(1);
  EXPECT_EQ(music::ReadRegister16(0x89), 0xFF00);
  EXPECT_TRUE(music::ReadRegister8(0x8D) & 1);
  RunFrames(10);
  EXPECT_EQ(music::ReadRegister16(0x89), 0xFF00);
}

TEST_F(Card, PanSixAndNineSplitAConstantPower) {
  Upload(0, std::vector<std::int8_t>(17, 100));
  for (const int pan : {6, 9}) {
    Play(0, 0, 16, 1024, 0x08, 0xF800, static_cast<std::uint8_t>(pan));
    started = false;
    RunFrames(10);
    const double ratio = static_cast<double>(output[output.size() - 2]) / output.back();
    // sqrt(9/6) the louder side's way.
    EXPECT_NEAR(pan == 6 ? ratio : 1 / ratio, std::sqrt(1.5), 0.03) << "pan " << pan;
  }
}

TEST_F(Card, WritesBetweenFramesTakeEffectOnTheNextFrame) {
  Upload(0, std::vector<std::int8_t>(17, 100));
  Play(0, 0, 16, 1024, 0x08, 0xE000);
  RunFrames(10);
  // Half a frame later the volume changes: frame 10 already had the old one.
  machine.WaitUntil(machine.Now() + 20);
  music::SelectVoice(0);
  WriteRegister16(0x09, 0xF000);
  RunFrames(2);
  const std::vector<std::int16_t> left = Left();
  EXPECT_EQ(left[9], left[8]);
  EXPECT_EQ(left[10], 2 * left[9]);  // one exponent step: twice the amplitude
  music::DisableOutput();
  RunFrames(1);
  EXPECT_EQ(Left()[12], 0);  // line out off
}

// The card renders a frame at the first port access on or after the tick by
// which its last voice slot has ended: not a tick sooner, not a tick later.
TEST(CardClock, TheFirstTickWithSlotsIsTheInverseOfSlotsBy) {
  std::vector<std::uint64_t> slots;
  for (std::uint64_t s = 0; s < 700000; s += 7) slots.push_back(s);
  for (const std::uint64_t week : {617400ull * 86400 * 7, 617400ull * 86400 * 50})  // past the 32-bit millisecond wrap
    for (std::uint64_t s = week - 40; s < week + 40; ++s) slots.push_back(s);
  for (const std::uint64_t s : slots) {
    const machine::Ticks tick = Gf1::FirstTickWith(s);
    ASSERT_GE(Gf1::SlotsBy(tick), s) << s;
    if (tick > 0) {
      ASSERT_LT(Gf1::SlotsBy(tick - 1), s) << s;
    }
  }
}

TEST(CardPort, ACardAnswersOnlyAtItsOwnBase) {
  machine::Machine machine;  // the card's jumpers at 220h
  const pc::PlatformScope scope(machine);
  music::GusBasePort = 0x240;
  music::InitCard();
  music::PokeDram(5, 77);
  EXPECT_EQ(machine.Card().Peek(5), 0);
  EXPECT_EQ(machine.Card().ActiveVoices(), 14);  // untouched
  EXPECT_EQ(pc::In8(0x345), 0xFF);

  machine::MachineConfig config;
  config.cardPort = 0x240;
  machine::Machine other(config);
  const pc::PlatformScope otherScope(other);
  music::InitCard();
  music::PokeDram(5, 77);
  EXPECT_EQ(other.Card().Peek(5), 77);
  EXPECT_EQ(other.Card().ActiveVoices(), 20);
  music::GusBasePort = 0x220;
}

}  // namespace

// The steady runs against the plain path, frame by frame, on voices set at
// random: forward, backward, looping and bidirectional waves, ramps up and
// down at every rate, volumes and pans stepped by writes between blocks.
TEST(Gf1SteadyRuns, GiveWhatThePlainPathGives) {
  struct Heard final : machine::MachineListener {
    bool WantsAudio() const override { return true; }
    void OnAudio(const machine::AudioChunk& chunk) override {
      samples.insert(samples.end(), chunk.samples.begin(), chunk.samples.end());
    }
    std::vector<std::int16_t> samples;
  };
  std::mt19937 random(30870);
  const auto pick = [&random](std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
  };
  for (int trial = 0; trial < 100; ++trial) {
    const std::uint32_t seed = pick(0, UINT32_MAX);
    std::vector<std::int16_t> heard[2];
    for (const bool steady : {true, false}) {
      std::mt19937 settings(seed);
      const auto value = [&settings](std::uint32_t low, std::uint32_t high) {
        return std::uniform_int_distribution<std::uint32_t>(low, high)(settings);
      };
      machine::Machine machine;
      const pc::PlatformScope scope(machine);
      machine.Card().UseSteadyRuns(steady);
      Heard output;
      machine.AddListener(output);
      music::GusBasePort = 0x220;
      music::InitCard();
      music::EnableOutput();
      for (std::uint32_t address = 0; address < 4096; ++address)
        music::PokeDram(address, static_cast<std::uint8_t>(value(0, 255)));
      for (int block = 0; block < 12; ++block) {
        for (std::uint8_t voice = 0; voice < 4; ++voice) {
          music::SelectVoice(voice);
          if (block == 0 || value(0, 3) == 0) {
            const std::uint32_t start = value(0, 2000), end = start + value(2, 2000);
            music::WriteVoiceAddress(music::VoiceAddress::LoopBegin, start);
            music::WriteVoiceAddress(music::VoiceAddress::End, end);
            music::WriteVoiceAddress(music::VoiceAddress::Position, value(start, end));
            WriteRegister16(pc::gf1::FrequencyControl, static_cast<std::uint16_t>(value(1, 0xFFFF)));
            const std::uint8_t controls[] = {0x00, pc::gf1::Loop, pc::gf1::Loop | pc::gf1::Bidirectional,
                                             pc::gf1::Backwards, pc::gf1::Loop | pc::gf1::Backwards};
            WriteRegister8(pc::gf1::VoiceControl, controls[value(0, 4)]);
          }
          WriteRegister16(pc::gf1::CurrentVolume, static_cast<std::uint16_t>(value(0, 0xFFF) << 4));
          WriteRegister8(pc::gf1::PanPosition, static_cast<std::uint8_t>(value(0, 15)));
          WriteRegister8(pc::gf1::RampStart, static_cast<std::uint8_t>(value(0x04, 0x80)));
          WriteRegister8(pc::gf1::RampEnd, static_cast<std::uint8_t>(value(0x80, 0xFC)));
          WriteRegister8(pc::gf1::RampRate, static_cast<std::uint8_t>(value(0, 255)));
          const std::uint8_t ramps[] = {pc::gf1::Stopped, 0x00, pc::gf1::Backwards, pc::gf1::Loop,
                                        pc::gf1::Loop | pc::gf1::Bidirectional};
          WriteRegister8(pc::gf1::RampControl, ramps[value(0, 4)]);
        }
        machine.WaitUntil(machine.Now() + value(10, 20000));
      }
      machine.FlushAudio();
      heard[steady ? 0 : 1] = output.samples;
    }
    ASSERT_GT(heard[0].size(), 1000u);
    ASSERT_EQ(heard[0], heard[1]) << "trial " << trial << ", seed " << seed;
  }
}
