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
  // Master: flat within 0.01 dB to 97.5 % of the card's Nyquist, images
  // about -120 dB down (the invitation's recordings and videos, the window).
  // Listening: flat within 0.1 dB to 14 kHz, images under -96 dB, the 16-bit
  // floor (gusplay's renders: from the card's 30,870 frames a second, flat
  // to 14.25 kHz, images -115 dB down or lower, at about 0.9 of Master's cost).
  enum class Grade { Master, Listening };

  explicit Resampler(Pace pace = Pace::Fixed, Grade grade = Grade::Master) : pace_(pace), grade_(grade) {}
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // Appends the 48 kHz stereo frames made from the chunk to `out`. A `nudge`
  // off 1 scales a steered ratio a little (more frames above 1). A fixed
  // conversion gathers the card's small chunks (a millisecond or less each)
  // into blocks of BlockFrames first: libsoxr's cost is mostly per call at
  // that size, and its output does not depend on how the input is cut.
  void Push(const machine::AudioChunk& chunk, std::vector<std::int16_t>& out, double nudge = 1.0);
  static constexpr std::size_t BlockFrames = 4096;
  // What the filter still holds, at the end of the stream.
  void Finish(std::vector<std::int16_t>& out);

 private:
  void Start(double inputRate);
  void Process(const std::int16_t* samples, std::size_t frames, std::vector<std::int16_t>& out);

  Pace pace_;
  Grade grade_;
  soxr* soxr_ = nullptr;
  double inputRate_ = 0;
  std::vector<std::int16_t> gathered_;  // a fixed conversion's input not yet converted
};

}  // namespace host
