/*
 * Fits a sin + b cos at the tone's frequency over the middle half of `made` by least squares,
 * solving the 2x2 normal equations by Cramer's rule. It then sets the residual's RMS against the
 * fitted sine's RMS.
 */
#include "ToneFit.h"

#include <cmath>

namespace bench {

ToneFit FitTone(const std::vector<double>& made, double hz, double rate, double amplitude) {
  // A 1000-sample output is fitted over samples 250 to 749.
  const std::size_t from = made.size() / 4, to = made.size() * 3 / 4;
  const auto phase = [&](std::size_t i) { return 2 * M_PI * hz * static_cast<double>(i) / rate; };
  // a sin + b cos
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double s = std::sin(phase(i)), c = std::cos(phase(i)), y = made[i];
    ss += s * s, sc += s * c, cc += c * c, ys += y * s, yc += y * c;
  }
  const double det = ss * cc - sc * sc, a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  double rest = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double e = made[i] - a * std::sin(phase(i)) - b * std::cos(phase(i));
    rest += e * e;
  }
  const double fitted = std::hypot(a, b);
  const double restRms = std::sqrt(rest / static_cast<double>(to - from));
  // The sine's RMS is its amplitude over root 2. A fitted 0.5 against an input of 0.5 gives 0 dB
  // gain.
  return {20 * std::log10(fitted / amplitude), 20 * std::log10(restRms / (fitted / std::sqrt(2.0)))};
}

}  // namespace bench
