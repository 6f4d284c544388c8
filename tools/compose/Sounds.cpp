#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace compose {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rate = 8363;  // bytes a second on C-2

// A small fixed noise: the same drums every build.
class Noise {
 public:
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_ = 0x2545F491;
};

// Scales to a peak of `peak` out of 127 and rounds.
Sample Finish(const std::vector<double>& wave, double peak, std::size_t loopStart = 0, std::size_t loopLength = 0) {
  double highest = 1e-9;
  for (const double v : wave) highest = std::max(highest, std::fabs(v));
  Sample s;
  for (const double v : wave) s.data.push_back(static_cast<std::int8_t>(std::lround(v / highest * peak)));
  if (s.data.size() % 2) s.data.push_back(0);
  s.loopStart = loopStart;
  s.loopLength = loopLength;
  return s;
}

std::vector<double> Kick() {
  std::vector<double> wave;
  Noise noise;
  double phase = 0;
  for (int i = 0; i < 2900; ++i) {
    const double t = i / Rate;
    phase += 2 * Pi * (46 + 140 * std::exp(-t * 26)) / Rate;
    const double click = t < 0.003 ? 0.35 * noise.Next() * (1 - t / 0.003) : 0;
    wave.push_back(std::sin(phase) * std::exp(-t * 6.5) + click);
  }
  return wave;
}

std::vector<double> Snare() {
  std::vector<double> wave;
  Noise noise;
  double low = 0;
  for (int i = 0; i < 2600; ++i) {
    const double t = i / Rate;
    low += 0.55 * (noise.Next() - low);  // the noise, its highest hiss taken off
    const double body = 0.6 * std::sin(2 * Pi * 185 * t) + 0.3 * std::sin(2 * Pi * 330 * t);
    wave.push_back(body * std::exp(-t * 28) + 0.9 * low * std::exp(-t * 11));
  }
  return wave;
}

std::vector<double> Hat() {
  std::vector<double> wave;
  Noise noise;
  double last = 0;
  for (int i = 0; i < 2000; ++i) {
    const double n = noise.Next();
    wave.push_back((n - last) * std::exp(-i / Rate * 16));  // a first difference: the highs
    last = n;
  }
  return wave;
}

// Whole cycles of `points` points: the cycle's shape and level change over
// `evolving` cycles by `shape(cycle, x)`, then `held` cycles repeat the last
// one and form the loop.
Sample Cycles(int points, int evolving, int held, double peak, const std::function<double(double, double)>& shape) {
  std::vector<double> wave;
  for (int c = 0; c < evolving + held; ++c) {
    const double progress = std::min(1.0, static_cast<double>(c) / evolving);
    for (int i = 0; i < points; ++i) wave.push_back(shape(progress, static_cast<double>(i) / points));
  }
  const std::size_t loopStart = static_cast<std::size_t>(evolving * points);
  return Finish(wave, peak, loopStart, static_cast<std::size_t>(held * points));
}

// A sum of harmonics 1 to `count`, each with the weight `weight(k)`.
double Harmonics(double x, int count, const std::function<double(int)>& weight) {
  double v = 0;
  for (int k = 1; k <= count; ++k) v += weight(k) * std::sin(2 * Pi * k * x);
  return v;
}

}  // namespace

Sample Synthesise(const std::string& sound) {
  if (sound == "kick") return Finish(Kick(), 124);
  if (sound == "snare") return Finish(Snare(), 118);
  if (sound == "hat") return Finish(Hat(), 100);
  if (sound == "bass")  // a plucked saw whose brightness closes, two octaves under the note's name
    return Cycles(128, 24, 4, 118, [](double p, double x) {
      const double brightness = 1.0 - 0.65 * p;
      return (1.0 - 0.25 * p) *
             Harmonics(x, 12, [brightness](int k) { return std::exp(-(k - 1) * (1.2 - brightness)) / k; });
    });
  if (sound == "pad")  // a soft hollow square that swells in, an octave under the note's name
    return Cycles(64, 24, 8, 110, [](double p, double x) {
      return (0.25 + 0.75 * p) * Harmonics(x, 9, [](int k) { return (k % 2 ? 1.0 : 0.3) / (k * k * 0.5 + 0.5); });
    });
  if (sound == "lead")  // a narrow pulse that settles a little after its attack
    return Cycles(32, 16, 8, 112, [](double p, double x) {
      return (1.0 - 0.2 * p) * Harmonics(x, 11, [](int k) { return std::sin(Pi * k * 0.28) / k; });
    });
  throw std::invalid_argument("no sound '" + sound + "' (kick, snare, hat, bass, pad or lead)");
}

}  // namespace compose
