/*
 * Builds a module file image in memory. It holds 20 zero bytes, 15 or 31 instrument records, the
 * song length, the restart byte and a 128-entry order table. The signature follows only for a
 * module that is not old, then every pattern up to the highest the order names, then the sample
 * data. Cell writes one pattern cell at a time and adds zeroed patterns as needed. Bytes assembles
 * the whole file from the current fields and may be called any number of times.
 */
#pragma once
// Test helper: small modules built in the test, byte by byte as a tracker writes them.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct TestSample {
  // The length in 16-bit words: Bytes writes 2 * words data bytes for the sample.
  std::uint16_t words = 0;
  std::uint8_t finetune = 0, volume = 64;
  std::uint16_t loopStart = 0, loopLength = 1;  // in the file's units
  std::uint8_t fill = 0x10;                     // the data bytes
};

struct ModuleBuilder {
  // Old() looks only at the length, so any four-character signature gives 31 instruments and is
  // written out.
  std::string signature = "M.K.";  // anything else: a 15-instrument module
  int channels = 4;
  std::uint8_t songLength = 1, restart = 0;
  std::vector<std::uint8_t> order = {0};
  std::vector<TestSample> samples;
  // Each pattern holds 256 cells per channel count, 4 bytes per cell.
  std::vector<std::vector<std::uint8_t>> patterns;  // 256 x channels bytes each

  bool Old() const { return signature.size() != 4; }
  // A cell of pattern p: row, channel, instrument, period, command, parameter.
  void Cell(int p, int row, int channel, int instrument, int period, int command, int parameter) {
    while (static_cast<int>(patterns.size()) <= p) patterns.emplace_back(static_cast<std::size_t>(256 * channels), 0);
    std::uint8_t* cell =
        &patterns[static_cast<std::size_t>(p)][static_cast<std::size_t>((row * channels + channel) * 4)];
    // Byte 0 holds the instrument's high nibble and period bits 8 to 11, byte 2 the instrument's
    // low nibble and the command. For example, instrument 0x12, period 428, command 0xC and
    // parameter 0x40 give 0x11, 0xAC, 0x2C, 0x40.
    cell[0] = static_cast<std::uint8_t>((instrument & 0xF0) | (period >> 8));
    cell[1] = static_cast<std::uint8_t>(period);
    cell[2] = static_cast<std::uint8_t>((instrument & 0x0F) << 4 | command);
    cell[3] = static_cast<std::uint8_t>(parameter);
  }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out(20, 0);
    const int instruments = Old() ? 15 : 31;
    const auto word = [&out](std::uint16_t w) {
      out.push_back(static_cast<std::uint8_t>(w >> 8));
      out.push_back(static_cast<std::uint8_t>(w));
    };
    for (int i = 0; i < instruments; ++i) {
      const TestSample s =
          i < static_cast<int>(samples.size()) ? samples[static_cast<std::size_t>(i)] : TestSample{0, 0, 0, 0, 0};
      // The 22 zero bytes are the name; the words that follow are big-endian.
      out.insert(out.end(), 22, 0);
      word(s.words);
      out.push_back(s.finetune);
      out.push_back(s.volume);
      word(s.loopStart);
      word(s.loopLength);
    }
    out.push_back(songLength);
    out.push_back(restart);
    for (int i = 0; i < 128; ++i)
      out.push_back(i < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(i)] : 0);
    if (!Old()) out.insert(out.end(), signature.begin(), signature.end());
    int highest = 0;
    // Only order entries actually present count toward the highest pattern, not songLength.
    // Patterns above that number are left out; missing ones below it are written as zeros.
    for (int i = 0; i < 128 && i < static_cast<int>(order.size()); ++i)
      highest = std::max<int>(highest, order[static_cast<std::size_t>(i)]);
    for (int p = 0; p <= highest; ++p) {
      if (p < static_cast<int>(patterns.size())) {
        out.insert(out.end(), patterns[static_cast<std::size_t>(p)].begin(),
                   patterns[static_cast<std::size_t>(p)].end());
      } else {
        out.insert(out.end(), static_cast<std::size_t>(256 * channels), 0);
      }
    }
    // Sample data is written only for the samples given, in their order.
    for (const TestSample& s : samples) out.insert(out.end(), 2u * s.words, s.fill);
    return out;
  }
};
