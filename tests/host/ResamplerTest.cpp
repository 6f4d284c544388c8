// The conversion to 48 kHz, from the card's 30,870 frames a second (its 20
// voices, as the invitation and gusplay set it): steady tones through each
// grade, measured as bench::FitTone measures them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ToneFit.h"
#include "sound/Resampler.h"

namespace {

// The left channel of a tone through the grade's conversion, fitted to a sine.
bench::ToneFit ThroughResampler(host::Resampler::Grade grade, double hz) {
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
  std::vector<double> left(out.size() / 2);
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = out[2 * i];
  return bench::FitTone(left, hz, host::Resampler::OutputRate, Amplitude);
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
      const bench::ToneFit tone = ThroughResampler(grade.grade, hz);
      EXPECT_LT(std::abs(tone.gainDb), grade.gainDb) << hz << " Hz, grade " << static_cast<int>(grade.grade);
      EXPECT_LT(tone.restDb, grade.restDb) << hz << " Hz, grade " << static_cast<int>(grade.grade);
    }
}

}  // namespace
