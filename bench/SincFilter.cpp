/*
 * Resamples a stereo stream with a polyphase Kaiser-windowed sinc. The constructor rounds the tap
 * count up to a multiple of Lanes and tabulates phases_ + 1 normalized rows. It stores each
 * phase's row beside its difference to the next, so Read can blend linearly between neighbouring
 * phases. Write deinterleaves input into left_ and right_. Read emits frames while the window's
 * far end is present and the real input lasts, then drops history no later frame needs. Drain pads
 * half a window of silence and reads once more.
 */
#include "SincFilter.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Lanes = 8;  // partial sums kept apart, so that the loop vectorizes

// The modified Bessel function of the first kind, order 0, by its series.
double BesselI0(double x) {
  // Sums the series (x/2)^(2k)/(k!)^2, getting each term from the last by (x/2k)^2. It stops once
  // a term falls below 1e-17 of the sum, or after 49 terms.
  double sum = 1, term = 1;
  for (int k = 1; k < 50 && term > sum * 1e-17; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

}  // namespace

// Rounding turns 60 taps into 64 and 33 into 40. History starts as taps/2 - 1 zeros, with time_ on
// the frame after them, so the first output falls on input frame 0.
SincFilter::SincFilter(const Design& design)
    : taps_((design.taps + Lanes - 1) / Lanes * Lanes),
      phases_(design.phases),
      left_(static_cast<std::size_t>(taps_ / 2 - 1), 0.0f),
      right_(left_),
      time_(static_cast<std::uint64_t>(taps_ / 2 - 1) << 32) {
  // Tap k of phase f weighs the input frame f + taps/2 - 1 - k frames before the output.
  const double half = taps_ / 2.0;
  // One row more than phases, so the last phase can blend toward row phases_, which is row 0 one
  // frame later.
  std::vector<double> rows(static_cast<std::size_t>((phases_ + 1) * taps_));
  for (int p = 0; p <= phases_; ++p) {
    double sum = 0;
    for (int k = 0; k < taps_; ++k) {
      // For 64 taps at phase 0, tap 31 sits at distance 0 and tap 0 sits 31 frames away.
      const double distance = static_cast<double>(p) / phases_ + half - 1 - k;
      const double x = 2 * design.cutoff * distance;
      const double sinc = x == 0 ? 1 : std::sin(Pi * x) / (Pi * x);
      const double edge = distance / half;
      // The window is left without its 1/I0(beta) factor, because the normalization below cancels
      // any constant scale.
      const double window = edge <= -1 || edge >= 1 ? 0 : BesselI0(design.beta * std::sqrt(1 - edge * edge));
      rows[static_cast<std::size_t>(p * taps_ + k)] = sinc * window;
      sum += sinc * window;
    }
    for (int k = 0; k < taps_; ++k) rows[static_cast<std::size_t>(p * taps_ + k)] /= sum;  // unity gain at 0 Hz
  }
  table_.resize(static_cast<std::size_t>(2 * phases_ * taps_));
  for (int p = 0; p < phases_; ++p)
    for (int k = 0; k < taps_; ++k) {
      const double here = rows[static_cast<std::size_t>(p * taps_ + k)];
      const double next = rows[static_cast<std::size_t>((p + 1) * taps_ + k)];
      table_[static_cast<std::size_t>(2 * p * taps_ + k)] = static_cast<float>(here);
      table_[static_cast<std::size_t>((2 * p + 1) * taps_ + k)] = static_cast<float>(next - here);
    }
}

void SincFilter::Write(const float* frames, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    left_.push_back(frames[2 * i]);
    right_.push_back(frames[2 * i + 1]);
  }
  end_ = left_.size();
}

void SincFilter::Read(std::uint64_t step, std::vector<float>& out) {
  const auto half = static_cast<std::uint64_t>(taps_ / 2);
  const auto taps = static_cast<std::size_t>(taps_);
  // The window's last tap reads frame time + half. The second test stops at the real end, so
  // Drain's zeros never produce frames past it.
  while ((time_ >> 32) + half < left_.size() && (time_ >> 32) < end_) {
    const std::size_t first = static_cast<std::size_t>(time_ >> 32) + 1 - half;
    // Multiplies the fraction by phases: the top 32 bits pick the row and the low 32 bits the
    // blend. A fraction of 0.5 with 256 phases gives row 128, blend 0.
    const std::uint64_t place = (time_ & 0xFFFFFFFFu) * static_cast<std::uint64_t>(phases_);
    const float* row = &table_[static_cast<std::size_t>(place >> 32) * 2 * taps];
    const float* slope = row + taps;
    const auto blend = static_cast<float>(static_cast<double>(place & 0xFFFFFFFFu) * 0x1p-32);
    const float* left = &left_[first];
    const float* right = &right_[first];
    float sumLeft[Lanes] = {}, sumRight[Lanes] = {};
    for (std::size_t k = 0; k < taps; k += Lanes)
      for (std::size_t lane = 0; lane < Lanes; ++lane) {
        const float weight = row[k + lane] + blend * slope[k + lane];
        sumLeft[lane] += weight * left[k + lane];
        sumRight[lane] += weight * right[k + lane];
      }
    float l = 0, r = 0;
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      l += sumLeft[lane];
      r += sumRight[lane];
    }
    out.push_back(l);
    out.push_back(r);
    time_ += step;
  }
  // Frames no later output reaches go; the window keeps its history.
  const std::size_t used = std::min(static_cast<std::size_t>(time_ >> 32) + 1 - half, left_.size());
  left_.erase(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(used));
  right_.erase(right_.begin(), right_.begin() + static_cast<std::ptrdiff_t>(used));
  time_ -= static_cast<std::uint64_t>(used) << 32;
  end_ -= used;
}

void SincFilter::Drain(std::uint64_t step, std::vector<float>& out) {
  // Half a window of zeros gives the last real frames their look-ahead. right_ is sized from left_
  // after left_ has grown.
  left_.resize(left_.size() + static_cast<std::size_t>(taps_ / 2), 0.0f);
  right_.resize(left_.size(), 0.0f);
  Read(step, out);
}

}  // namespace bench
