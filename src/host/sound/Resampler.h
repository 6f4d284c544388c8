#pragma once
// The card's stereo output, at whatever rate its active voices give, turned
// into 48 kHz 16-bit stereo by libsoxr.
#include <cstdint>
#include <vector>

#include "machine/Audio.h"

struct soxr;

namespace host {

class Resampler {
 public:
  static constexpr std::uint32_t OutputRate = 48000;

  // Fixed: the exact ratio of the card's rate to 48 kHz, for files. Steered:
  // a ratio that follows a nudge, for a sound device whose clock drifts.
  enum class Pace { Fixed, Steered };

  explicit Resampler(Pace pace = Pace::Fixed) : pace_(pace) {}
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // Appends the 48 kHz stereo frames made from the chunk to `out`. A `nudge`
  // off 1 scales a steered ratio a little (more frames above 1).
  void Push(const machine::AudioChunk& chunk, std::vector<std::int16_t>& out, double nudge = 1.0);
  // What the filter still holds, at the end of the stream.
  void Finish(std::vector<std::int16_t>& out);

 private:
  void Start(double inputRate);
  void Process(const std::int16_t* samples, std::size_t frames, std::vector<std::int16_t>& out);

  Pace pace_;
  soxr* soxr_ = nullptr;
  double inputRate_ = 0;
};

}  // namespace host
