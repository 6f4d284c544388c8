#pragma once
// The card's stereo output, at whatever rate its active voices give, turned
// into 48 kHz by libsamplerate.
#include <cstdint>
#include <vector>

#include "machine/Audio.h"

struct SRC_STATE_tag;

namespace host {

class Resampler {
 public:
  static constexpr std::uint32_t OutputRate = 48000;

  Resampler();
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // Appends the 48 kHz stereo frames made from the chunk to `out`. A `nudge`
  // off 1 scales the ratio a little (more frames above 1), gliding to it.
  void Push(const machine::AudioChunk& chunk, std::vector<std::int16_t>& out, double nudge = 1.0);
  // What the filter still holds, at the end of the stream.
  void Finish(std::vector<std::int16_t>& out);

 private:
  void Process(const float* input, long frames, bool last, std::vector<std::int16_t>& out);

  SRC_STATE_tag* state_;
  double ratio_ = 0;
  double nudge_ = 1.0;
  // Kept from call to call: the window resamples a few milliseconds at a time.
  std::vector<float> input_;
  std::vector<float> output_;
};

}  // namespace host
