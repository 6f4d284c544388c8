// Makes a 4-channel "M.K." module from a score (the song in tracker notation,
// see korvo2.score) with its samples synthesised here; the same bytes every time.
//
//   make_module SCORE OUTPUT
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "../WriteOutput.h"
#include "Score.h"
#include "Sounds.h"

namespace {

// Big-endian 16-bit word; only the low 16 bits of `value` are kept.
void PutWord(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// A fixed-width field: `text` cut at `size` bytes, the rest zero-filled, with no terminator when
// the text fills it.
void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size) {
  std::vector<std::uint8_t> field(size, 0);
  std::memcpy(field.data(), text.data(), std::min(size, text.size()));
  out.insert(out.end(), field.begin(), field.end());
}

// Layout: 20-byte title, 31 sample headers of 30 bytes, song length, restart, a 128-entry order
// table, "M.K.", 1024 bytes for each pattern, then the sample bytes.
std::vector<std::uint8_t> Module(const compose::Score& score) {
  std::vector<std::uint8_t> out;
  PutText(out, score.title, 20);
  std::vector<compose::Sample> samples;
  for (const compose::InstrumentLine& instrument : score.instruments)
    samples.push_back(compose::Synthesise(instrument.sound));
  for (std::size_t i = 0; i < 31; ++i) {
    const bool present = i < samples.size();
    PutText(out, present ? score.instruments[i].name : "", 22);
    // Lengths and loop points are stored in 16-bit words, so byte counts are halved.
    PutWord(out, present ? samples[i].data.size() / 2 : 0);
    out.push_back(0);  // finetune
    out.push_back(static_cast<std::uint8_t>(present ? score.instruments[i].volume : 0));
    PutWord(out, present ? samples[i].loopStart / 2 : 0);
    // A loop length of 1 word with start 0 is what this writes for a sample without a loop.
    PutWord(out, present && samples[i].loopLength ? samples[i].loopLength / 2 : 1);
  }
  out.push_back(static_cast<std::uint8_t>(score.order.size()));
  out.push_back(static_cast<std::uint8_t>(score.restart));
  for (std::size_t i = 0; i < 128; ++i)
    out.push_back(static_cast<std::uint8_t>(i < score.order.size() ? score.order[i] : 0));
  PutText(out, "M.K.", 4);
  for (const auto& pattern : score.patterns)
    for (const auto& row : pattern)
      for (const compose::Cell& cell : row) {
        // A cell is four bytes: instrument 18, period 428 (0x1AC), effect 0 and parameter 0 give
        // 11 AC 20 00, so the period's upper four bits share a byte with the instrument's high
        // nibble.
        out.push_back(static_cast<std::uint8_t>((cell.instrument & 0xF0) | (cell.period >> 8)));
        out.push_back(static_cast<std::uint8_t>(cell.period));
        out.push_back(static_cast<std::uint8_t>((cell.instrument & 0x0F) << 4 | cell.effect));
        out.push_back(static_cast<std::uint8_t>(cell.parameter));
      }
  // Sample bytes follow in instrument order, the same order as the headers above.
  for (const compose::Sample& sample : samples)
    for (const std::int8_t byte : sample.data) out.push_back(static_cast<std::uint8_t>(byte));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_module SCORE OUTPUT\n");
    return 2;
  }
  std::ifstream file(argv[1]);
  if (!file) {
    std::fprintf(stderr, "make_module: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  // Score mistakes and unknown sounds both end here with status 1.
  try {
    const std::vector<std::uint8_t> bytes = Module(compose::ParseScore(text.str()));
    return tools::WriteOutput("make_module", argv[2], bytes.data(), bytes.size());
  } catch (const std::exception& problem) {
    std::fprintf(stderr, "make_module: %s: %s\n", argv[1], problem.what());
    return 1;
  }
}
