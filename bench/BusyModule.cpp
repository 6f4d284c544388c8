/*
 * Builds a complete module file in memory, byte by byte, in the order a player reads it. The order
 * is a 20-byte empty title, 31 sample headers, the song length and 128-entry order list, the
 * channel signature, every pattern's cells, and then the raw sample data. SampleData makes the
 * four instruments. The header loop keeps them in `samples`, so their lengths go into the headers
 * and their bytes follow the patterns in the same order. The result depends only on `channels` and
 * `variant`.
 */
#include "BusyModule.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr int Instruments = 4, Patterns = 8, Rows = 64;
constexpr std::uint16_t Periods[] = {428, 381, 339, 320, 285, 254, 226, 214, 190, 170};

// Writes the low 16 bits of `words` high byte first: a 4096-byte sample is 2048 words, written as
// 0x08 0x00.
void Word(std::vector<std::uint8_t>& out, std::size_t words) {
  out.push_back(static_cast<std::uint8_t>(words >> 8));
  out.push_back(static_cast<std::uint8_t>(words));
}

// 8-bit samples: a looped sine, a looped square, a looped saw, a decaying noise burst.
std::vector<std::int8_t> SampleData(int instrument) {
  // The noise burst is longer. 4096 bytes hold exactly 128 of the 32-byte cycles, so the three
  // looped waves wrap without a jump.
  std::vector<std::int8_t> data(instrument == 3 ? 6000 : 4096);
  std::uint32_t noise = 0x12345678;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const double phase = static_cast<double>(i % 32) / 32;
    double v = 0;
    switch (instrument) {
      case 0: v = std::sin(2 * std::numbers::pi * phase); break;
      case 1: v = phase < 0.5 ? 0.7 : -0.7; break;
      case 2: v = 2 * phase - 1; break;
      default:
        noise = noise * 1664525u + 1013904223u;
        // The generator's top 8 bits, 0 to 255, map to -1 up to 127/128. The envelope is about
        // 0.37 at frame 1500 and about 0.02 at the last frame.
        v = (static_cast<double>(noise >> 24) / 128 - 1) * std::exp(-static_cast<double>(i) / 1500);
    }
    data[i] = static_cast<std::int8_t>(std::lround(100 * v));
  }
  return data;
}

}  // namespace

std::vector<std::uint8_t> BusyModule(int channels, int variant) {
  std::vector<std::uint8_t> out(20, 0);
  std::vector<std::vector<std::int8_t>> samples;
  for (int i = 0; i < 31; ++i) {
    out.insert(out.end(), 22, 0);
    if (i < Instruments) samples.push_back(SampleData(i));
    const std::size_t words = i < Instruments ? samples.back().size() / 2 : 0;
    Word(out, words);
    out.push_back(0);                                                                        // finetune
    // Variant 0 gives 48 and variant 3 gives 36; variants wrap every 8, down to 20 at variant 7.
    out.push_back(static_cast<std::uint8_t>(i < Instruments ? 48 - 4 * (variant % 8) : 0));  // volume
    Word(out, 0);                                                                            // loop start
    Word(out, i < 3 ? words : 1);  // loop length: the whole sample, or none
  }
  out.push_back(Patterns);
  out.push_back(0);
  // Entry i is (i + variant) mod 8, so variant 3 plays patterns 3,4,5,6,7,0,1,2. Entries past the
  // eighth are 0.
  for (int i = 0; i < 128; ++i) out.push_back(static_cast<std::uint8_t>(i < Patterns ? (i + variant) % Patterns : 0));
  const std::string signature = channels == 4 ? "M.K." : std::to_string(channels) + "CHN";
  out.insert(out.end(), signature.begin(), signature.end());
  // Effects that keep the song logic busy on every tick, each with its parameter.
  constexpr std::uint8_t Effects[][2] = {{0x0, 0x37}, {0x1, 0x02}, {0x2, 0x02}, {0x3, 0x08},
                                         {0x4, 0x46}, {0xA, 0x01}, {0x6, 0x10}, {0xC, 0x30}};
  for (int p = 0; p < Patterns; ++p)
    for (int row = 0; row < Rows; ++row)
      for (int c = 0; c < channels; ++c) {
        std::uint8_t cell[4] = {0, 0, 0, 0};
        // Notes fall on alternate rows, offset by one in each neighbouring channel; the other
        // cells stay empty.
        if ((row + c) % 2 == 0) {
          const int instrument = 1 + (c + row / 16) % Instruments;
          // Pattern 1, row 10, channel 1: (3 + 5 + 2) mod 10 = 0, which gives period 428.
          const std::uint16_t period = Periods[(p * 3 + row / 2 + c * 2) % 10];
          const auto& effect = Effects[(p + row / 4 + c) % 8];
          // The sample number is split over the high nibbles of bytes 0 and 2, and the 12-bit
          // period over byte 0's low nibble and byte 1. With samples 1 to 4, byte 0's high nibble
          // is always 0.
          cell[0] = static_cast<std::uint8_t>((instrument & 0xF0) | (period >> 8));
          cell[1] = static_cast<std::uint8_t>(period);
          cell[2] = static_cast<std::uint8_t>((instrument & 0x0F) << 4 | effect[0]);
          cell[3] = effect[1];
          // This cell always holds a note, since row 0 plus channel 0 is even. Its effect becomes
          // F with parameter (variant + p) mod 5 + 3; variant 1 in pattern 0 gives 4.
          if (variant > 0 && row == 0 && c == 0) {
            cell[2] = static_cast<std::uint8_t>((cell[2] & 0xF0) | 0xF);
            cell[3] = static_cast<std::uint8_t>(3 + (variant + p) % 5);
          }
        }
        out.insert(out.end(), cell, cell + 4);
      }
  // Sample bytes go out in header order, each int8 taken as its two's-complement byte.
  for (const auto& data : samples)
    for (const std::int8_t byte : data) out.push_back(static_cast<std::uint8_t>(byte));
  return out;
}
