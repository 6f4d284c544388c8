#include "sound/Resampler.h"

#include <soxr.h>

#include <stdexcept>
#include <string>

namespace host {
namespace {

// Master: flat within 0.01 dB to 15 kHz at the card's 30,870 frames a second
// (97.5 % of its Nyquist), images about -120 dB down. Listening: libsoxr's high
// quality with its own pass band, 91.3 % of the Nyquist: its low and medium
// qualities cost about as much and fall off before 14 kHz at that rate. No dither:
// the same run gives the same file. (bench/convert_bench measures the candidates.)
soxr_t Create(double inputRate, Resampler::Pace pace, Resampler::Grade grade) {
  soxr_io_spec_t undithered = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
  undithered.flags |= SOXR_NO_DITHER;
  const bool master = grade == Resampler::Grade::Master;
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, pace == Resampler::Pace::Steered ? SOXR_VR : 0);
  soxr_error_t error = nullptr;
  soxr_t soxr = nullptr;
  if (pace == Resampler::Pace::Fixed) {
    if (master) quality.passband_end = 0.975;
    soxr = soxr_create(inputRate, Resampler::OutputRate, 2, &error, &undithered, &quality, nullptr);
  } else {
    // A variable ratio is input frames per output frame, up to the one it was
    // made with: the card's fastest rate, 44,100 (14 voices), a little nudged.
    const double highestRatio = 44100.0 / Resampler::OutputRate * 1.01;
    soxr = soxr_create(highestRatio, 1.0, 2, &error, &undithered, &quality, nullptr);
  }
  if (!soxr) throw std::runtime_error(std::string("sound conversion: ") + soxr_strerror(error));
  return soxr;
}

}  // namespace

Resampler::~Resampler() { soxr_delete(soxr_); }

void Resampler::Push(const machine::AudioChunk& chunk, std::vector<std::int16_t>& out, double nudge) {
  if (chunk.samples.empty()) return;
  if (pace_ == Pace::Steered) {
    if (!soxr_) Start(chunk.Rate());
    soxr_set_io_ratio(soxr_, chunk.Rate() / (OutputRate * nudge), 0);
    Process(chunk.samples.data(), chunk.samples.size() / 2, out);
    return;
  }
  if (chunk.Rate() != inputRate_) {
    Finish(out);  // a new rate is a new stream: what the old one holds comes first
    Start(chunk.Rate());
  }
  gathered_.insert(gathered_.end(), chunk.samples.begin(), chunk.samples.end());
  if (gathered_.size() < 2 * BlockFrames) return;
  Process(gathered_.data(), gathered_.size() / 2, out);
  gathered_.clear();
}

void Resampler::Finish(std::vector<std::int16_t>& out) {
  if (!soxr_) return;
  if (!gathered_.empty()) Process(gathered_.data(), gathered_.size() / 2, out);
  gathered_.clear();
  Process(nullptr, 0, out);
  soxr_delete(soxr_);
  soxr_ = nullptr;
  inputRate_ = 0;
}

void Resampler::Start(double inputRate) {
  soxr_ = Create(inputRate, pace_, grade_);
  inputRate_ = inputRate;
}

// A null input flushes: the end of the stream.
void Resampler::Process(const std::int16_t* samples, std::size_t frames, std::vector<std::int16_t>& out) {
  const std::size_t room = frames * 2 + 256;
  std::size_t made = 0;
  do {
    const std::size_t first = out.size();
    out.resize(first + 2 * room);
    std::size_t used = 0;
    if (const soxr_error_t error = soxr_process(soxr_, samples, frames, &used, &out[first], room, &made))
      throw std::runtime_error(std::string("sound conversion: ") + error);
    out.resize(first + 2 * made);
    if (samples) samples += 2 * used;
    frames -= used;
  } while (frames > 0 || made == room);
}

}  // namespace host
