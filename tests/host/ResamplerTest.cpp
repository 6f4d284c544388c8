// The conversion to 48 kHz, from the card's 30,870 frames a second (its 20
// voices, as the invitation and gusplay set it): steady tones through each
// grade, measured as bench::FitTone measures them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ToneFit.h"
#include "sound/Resampler.h"

namespace {

constexpr double Amplitude = 30000;

// The left channel of `seconds` of a tone through the grade's conversion,
// fed to it a retrace's worth at a time.
std::vector<double> LeftThroughResampler(host::Resampler::Grade grade, double hz, double seconds) {
  machine::AudioChunk chunk;
  chunk.slotsPerFrame = 20;
  const double rate = chunk.Rate();
  host::Resampler resampler(host::Resampler::Pace::Fixed, grade);
  std::vector<std::int16_t> out;
  for (std::size_t at = 0; at < static_cast<std::size_t>(rate * seconds); at += 441) {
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
  return left;
}

// A tone through the grade's conversion, fitted to a sine.
bench::ToneFit ThroughResampler(host::Resampler::Grade grade, double hz) {
  return bench::FitTone(LeftThroughResampler(grade, hz, 0.5), hz, host::Resampler::OutputRate, Amplitude);
}

// The level at `hz` of the second of `made` from frame `from` on, against
// Amplitude. A second holds whole cycles of every whole-hertz frequency: a
// tone puts nothing into the others' bins, and the rounding to 16 bits spreads
// over all 24,000 of them, to about -140 dB in each.
double LevelDb(const std::vector<double>& made, std::size_t from, double hz) {
  constexpr std::size_t Frames = host::Resampler::OutputRate;
  double re = 0, im = 0;
  for (std::size_t i = 0; i < Frames; ++i) {
    const double phase = 2 * M_PI * hz * static_cast<double>(i) / Frames;
    re += made[from + i] * std::cos(phase);
    im -= made[from + i] * std::sin(phase);
  }
  return 20 * std::log10(2 * std::hypot(re, im) / Frames / Amplitude);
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

// Where a tone's images land: the card's frames repeat the tone about every
// multiple of the card's rate, and what lies above 24 kHz folds back below.
// Each must be under the grade's bound: -96 dB for Listening (libsoxr keeps
// them under -120 here), and for Master libsoxr's about -120 (-118.8 the
// worst of these).
TEST(Resampler, EachGradesImagesStayUnderItsBound) {
  const double cardRate = static_cast<double>(machine::AudioChunk::SlotRateHz) / 20;  // 20 voices
  struct Case {
    host::Resampler::Grade grade;
    double boundDb;
  };
  for (const Case& grade : {Case{host::Resampler::Grade::Master, -118}, Case{host::Resampler::Grade::Listening, -96}})
    for (const double hz : {500.0, 2000.0, 4500.0, 8000.0, 11000.0, 13000.0, 14000.0}) {
      const std::vector<double> made = LeftThroughResampler(grade.grade, hz, 1.5);
      const std::size_t from = host::Resampler::OutputRate / 4;
      EXPECT_NEAR(LevelDb(made, from, hz), 0, 0.1) << hz << " Hz";
      for (int multiple = 1; multiple <= 3; ++multiple)
        for (const double image : {multiple * cardRate - hz, multiple * cardRate + hz}) {
          const double folded = std::abs(std::remainder(image, host::Resampler::OutputRate));
          EXPECT_LT(LevelDb(made, from, folded), grade.boundDb)
              << "the image of " << hz << " Hz at " << folded << " Hz, grade " << static_cast<int>(grade.grade);
        }
    }
}

}  // namespace
