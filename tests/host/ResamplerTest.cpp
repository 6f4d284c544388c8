// The conversion to 48 kHz, from the card's 30,870 frames a second (its 20
// voices, as the invitation and gusplay set it): steady tones through each
// grade, the output fitted to a sine of the tone's frequency; the gain is
// the fit's, and everything the fit leaves (images, aliases, rounding) is
// set against the tone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/Resampler.h"

namespace {

struct Tone {
  double gainDb, restDb;
};

Tone ThroughResampler(host::Resampler::Grade grade, double hz) {
  machine::AudioChunk chunk;
  chunk.slotsPerFrame = 20;
  const double rate = chunk.Rate();
  constexpr double Amplitude = 30000;
  host::Resampler resampler(host::Resampler::Pace::Fixed, grade);
  std::vector<std::int16_t> out;
  for (std::size_t at = 0; at < static_cast<std::size_t>(rate / 2); at += 441) {
    chunk.samples.clear();
    for (std::size_t i = at; i < at + 441; ++i) {
      const auto sample =
          static_cast<std::int16_t>(std::lrint(Amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate)));
      chunk.samples.insert(chunk.samples.end(), {sample, sample});
    }
    resampler.Push(chunk, out);
  }
  // The middle half, clear of the filter's start: least squares for a sin + b cos.
  const std::size_t made = out.size() / 2, from = made / 4, to = 3 * made / 4;
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double phase = 2 * M_PI * hz * static_cast<double>(i) / host::Resampler::OutputRate;
    const double s = std::sin(phase), c = std::cos(phase), y = out[2 * i];
    ss += s * s, sc += s * c, cc += c * c, ys += y * s, yc += y * c;
  }
  const double det = ss * cc - sc * sc, a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  double rest = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double phase = 2 * M_PI * hz * static_cast<double>(i) / host::Resampler::OutputRate;
    const double e = out[2 * i] - a * std::sin(phase) - b * std::cos(phase);
    rest += e * e;
  }
  const double amplitude = std::hypot(a, b);
  return {20 * std::log10(amplitude / Amplitude),
          20 * std::log10(std::sqrt(rest / static_cast<double>(to - from)) / (amplitude / std::sqrt(2.0)))};
}

// Master: within 0.01 dB to 15 kHz; Listening: within 0.1 dB to 14 kHz. The
// rest of each is under their images' -120 and -96 dB, but 16-bit samples in
// and out round a loud tone's twice, to about -94 dB: -90 dB is the bound.
TEST(Resampler, EachGradeIsFlatAndCleanAcrossItsBand) {
  struct Case {
    host::Resampler::Grade grade;
    double highestHz, gainDb, restDb;
  };
  for (const Case& grade : {Case{host::Resampler::Grade::Master, 15000, 0.01, -90},
                            Case{host::Resampler::Grade::Listening, 14000, 0.1, -90}})
    for (double hz = 500; hz <= grade.highestHz; hz += 500) {
      const Tone tone = ThroughResampler(grade.grade, hz);
      EXPECT_LT(std::abs(tone.gainDb), grade.gainDb) << hz << " Hz, grade " << static_cast<int>(grade.grade);
      EXPECT_LT(tone.restDb, grade.restDb) << hz << " Hz, grade " << static_cast<int>(grade.grade);
    }
}

}  // namespace
