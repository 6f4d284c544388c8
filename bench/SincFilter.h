#pragma once
// A candidate of our own for the conversion to 48 kHz, kept for measuring it:
// band-limited interpolation of a stereo stream at any output rate above its
// own: a Kaiser-windowed sinc kept as a table of phases, the coefficients for
// an output frame interpolated between the two nearest phases.
#include <cstdint>
#include <vector>

namespace bench {

class SincFilter {
 public:
  struct Design {
    int taps = 64;         // input frames under the window, even
    double cutoff = 0.46;  // -6 dB point, in cycles per input frame (0.5 is the input's Nyquist)
    double beta = 10.0;    // Kaiser window shape: about 100 dB in the stop band
    int phases = 256;      // table rows per input frame
  };

  explicit SincFilter(const Design& design);

  // Appends input frames, left and right interleaved, scaled to +-1.
  void Write(const float* frames, std::size_t count);
  // Appends to `out` every output frame the input written so far allows, one
  // each `step` input frames (32.32 fixed point, below 1.0 when upsampling).
  void Read(std::uint64_t step, std::vector<float>& out);
  // Lets the last input frames out: silence after them, up to where they end.
  void Drain(std::uint64_t step, std::vector<float>& out);

 private:
  int taps_;
  int phases_;
  std::vector<float> table_;  // row p: the coefficients at p / phases, then the step to row p + 1
  std::vector<float> left_, right_;
  std::uint64_t time_;     // the next output frame's place in left_ and right_, 32.32
  std::uint64_t end_ = 0;  // where the input written so far ends, in whole frames
};

}  // namespace bench
