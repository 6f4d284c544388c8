// korvo2.mod as the generator writes it: what a tracker would check of it,
// every effect the player knows, and a song of two to three minutes whose
// loop skips the intro.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "modplayer/SongWatch.h"
#include "music/Module.h"
#include "music/Player.h"
#include "support/MusicMachine.h"

namespace {

// Reads the file named by KORVO2_MOD whole. A missing file gives an empty vector, which the first
// test's header-size assertion turns into a failure.
std::vector<std::uint8_t> Korvo2() {
  std::ifstream file(KORVO2_MOD, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A big-endian 16-bit value; sample lengths and loop points are stored in words and doubled by the
// callers.
std::size_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::size_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Sample headers start at byte 20, 30 bytes each. The order list is at 952 and the four-byte
// signature at 1080, so patterns begin at 1084. A pattern is 64 rows × 4 channels × 4 bytes.
constexpr std::size_t HeaderBytes = 1084, PatternBytes = 1024;

TEST(Korvo2, SamplesFitAndLoopWithoutAClick) {
  const std::vector<std::uint8_t> mod = Korvo2();
  ASSERT_GT(mod.size(), HeaderBytes);
  EXPECT_EQ(std::string(mod.begin() + 1080, mod.begin() + 1084), "M.K.");
  int patterns = 0;
  // The pattern count is the highest of all 128 order entries plus one, not only those the song
  // plays.
  for (std::size_t i = 0; i < 128; ++i) patterns = std::max(patterns, mod[952 + i] + 1);
  // Sample data follows the patterns, instruments in order.
  std::size_t at = HeaderBytes + static_cast<std::size_t>(patterns) * PatternBytes, total = 0;
  for (std::size_t i = 0; i < 31; ++i) {
    const std::size_t header = 20 + 30 * i;
    const std::size_t length = 2u * Word(mod, header + 22);
    const std::size_t loopStart = 2u * Word(mod, header + 26), loopLength = 2u * Word(mod, header + 28);
    EXPECT_LT(length, 65536u) << "instrument " << i + 1;
    total += length;
    // A loop of 2 bytes or less counts as no loop.
    if (loopLength > 2) {
      ASSERT_LE(loopStart + loopLength, length) << "instrument " << i + 1;
      // Across the seam (last byte, then the first again) the wave bends no
      // more sharply than anywhere inside the loop: no step, no kink.
      const auto at8 = [&](std::size_t n) { return int{static_cast<std::int8_t>(mod[at + n])}; };
      const auto bend = [&](std::size_t a, std::size_t b, std::size_t c) {
        return std::abs(at8(a) - 2 * at8(b) + at8(c));
      };
      const std::size_t end = loopStart + loopLength;
      int inside = 0;
      for (std::size_t n = loopStart + 1; n + 1 < end; ++n) inside = std::max(inside, bend(n - 1, n, n + 1));
      // Both bends across the seam may exceed the largest bend inside the loop by at most 2.
      EXPECT_LE(bend(end - 2, end - 1, loopStart), inside + 2) << "instrument " << i + 1;
      EXPECT_LE(bend(end - 1, loopStart, loopStart + 1), inside + 2) << "instrument " << i + 1;
    }
    at += length;
  }
  EXPECT_LT(total, 300'000u);
  // The sample data must end exactly at the end of the file.
  EXPECT_EQ(at, mod.size());
}

TEST(Korvo2, UsesEveryEffectThePlayerKnows) {
  const std::map<int, const char*> wanted = {{0x00, "arpeggio"},
                                             {0x10, "portamento up"},
                                             {0x20, "portamento down"},
                                             {0x30, "tone portamento"},
                                             {0x40, "vibrato"},
                                             {0x50, "tone portamento + volume slide"},
                                             {0x60, "vibrato + volume slide"},
                                             {0x90, "sample offset"},
                                             {0xA0, "volume slide"},
                                             {0xB0, "position jump"},
                                             {0xC0, "set volume"},
                                             {0xD0, "pattern break"},
                                             {0xE1, "fine slide up"},
                                             {0xE2, "fine slide down"},
                                             {0xE9, "retrigger"},
                                             {0xEA, "fine volume up"},
                                             {0xEB, "fine volume down"},
                                             {0xEC, "note cut"},
                                             {0xED, "note delay"},
                                             {0xF0, "speed"},
                                             {0xF1, "tempo"}};
  const std::vector<std::uint8_t> mod = Korvo2();
  int patterns = 0;
  for (std::size_t i = 0; i < 128; ++i) patterns = std::max(patterns, mod[952 + i] + 1);
  std::set<int> used;
  for (std::size_t cell = HeaderBytes; cell < HeaderBytes + static_cast<std::size_t>(patterns) * PatternBytes;
       cell += 4) {
    // Byte 2's low nibble is the command and byte 3 the parameter. 000 is an empty cell and is
    // skipped, so arpeggio counts only with a nonzero parameter.
    const int command = mod[cell + 2] & 0x0F, parameter = mod[cell + 3];
    if (command == 0 && parameter == 0) continue;
    // E commands are told apart by the parameter's high nibble. F commands split at 0x20: below is
    // speed, the rest tempo.
    if (command == 0xE)
      used.insert(0xE0 | parameter >> 4);
    else if (command == 0xF)
      used.insert(parameter < 0x20 ? 0xF0 : 0xF1);
    else
      used.insert(command << 4);
  }
  for (const auto& [key, name] : wanted) EXPECT_TRUE(used.count(key)) << "no " << name << " in the song";
}

TEST(Korvo2, PlaysTwoToThreeMinutesAndLoopsPastTheIntro) {
  MusicMachine rig(Korvo2());
  ASSERT_TRUE(rig.Load());
  music::StartPlayer();
  modplayer::WatchPlayer();
  // Return.Interrupt stays 0 until the watch records the song's return. The loop stops then, or
  // after 200 seconds, which is more than the three minutes allowed.
  for (int second = 0; second < 200 && !modplayer::Return.Interrupt; ++second) rig.Interrupts(1000);
  // Each interrupt is 1193 counts of the 1193182 Hz timer clock, which turns the count into
  // seconds, then minutes.
  const double minutes = static_cast<double>(modplayer::Return.Interrupt) * 1193 / 1193182 / 60;
  EXPECT_GE(minutes, 2.0);
  EXPECT_LE(minutes, 3.0);
  EXPECT_EQ(modplayer::Return.Position, music::Header.RestartPosition);
  // Since the return position is at least 1, position 0, the intro, is not played again.
  EXPECT_GE(modplayer::Return.Position, 1u);  // the intro is heard once
}

}  // namespace
