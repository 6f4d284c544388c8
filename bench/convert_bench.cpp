// Candidates for turning the card's 30,870 frames a second into 48 kHz, each
// measured for cost and for quality.
//   cost: CPU ms per second of sound, 16-bit stereo in and out, fed a
//         retrace's worth (441 frames) at a time as the hosts feed it;
//   quality: steady tones every 250 Hz from 250 Hz to 15 kHz, in floating
//         point: the worst gain off 0 dB, the worst of everything else in the
//         output (images, aliases, noise) against the tone, and the highest
//         tone up to which every tone is within 0.1 dB and under -90 dB.
//   ./build/bench/convert_bench [RATE]   (the card's rate: 30870 for the
//   card's 20 voices, as the invitation and gusplay set it, the default;
//   44100 for 14)
#include <samplerate.h>
#include <soxr.h>
#include <speex/speex_resampler.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SincFilter.h"
#include "Timing.h"
#include "ToneFit.h"
#include "sound/Resampler.h"

namespace {

// Not a constant: main may set it from the command line before any candidate is made, and every
// conversion reads it when made or on each call.
double InputRate = 30870;
constexpr double OutputRate = 48000;
// A frequency as soxr's bands are given: 1 is the lower rate's Nyquist.
double Band(double hz) { return hz / (std::min(InputRate, OutputRate) / 2); }
// At the default rate, 70 chunks of 441 make exactly 30870 frames, so the cost runs and the tones
// use all their input.
constexpr std::size_t Chunk = 441;
// Each cost run converts its prepared second 20 times, and the result is divided back to one
// second.
constexpr int CostSeconds = 20;

// One conversion in progress, in floats or in 16-bit samples.
struct Conversion {
  virtual ~Conversion() = default;
  // Both take interleaved stereo frames and append whatever output they make to `out`. Tone uses
  // Float and CostMs uses Short.
  virtual void Float(const float* in, std::size_t frames, std::vector<float>& out) = 0;
  virtual void Short(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out) = 0;
};

struct Candidate {
  std::string name;
  // A factory, so each measurement starts from a fresh converter that carries no state from the
  // last one.
  std::function<std::unique_ptr<Conversion>()> make;
};

class LibSamplerate final : public Conversion {
 public:
  // One libsamplerate state for two channels, with the converter type the candidate names.
  explicit LibSamplerate(int type) : state_(src_new(type, 2, &error_)) {}
  ~LibSamplerate() override { src_delete(state_); }
  void Float(const float* in, std::size_t frames, std::vector<float>& out) override {
    const std::size_t first = out.size();
    // Makes room for twice the input plus 64 frames, interleaved: 441 frames give 946, while at
    // 30870 to 48000 a chunk makes about 686. The vector is cut back to output_frames_gen
    // afterwards.
    out.resize(first + 2 * (frames * 2 + 64));
    SRC_DATA data{};
    data.data_in = in;
    data.input_frames = static_cast<long>(frames);
    data.data_out = out.data() + first;
    data.output_frames = static_cast<long>(frames * 2 + 64);
    // libsamplerate takes the ratio as output over input, about 1.555 at the default rate.
    data.src_ratio = OutputRate / InputRate;
    src_process(state_, &data);
    out.resize(first + 2 * static_cast<std::size_t>(data.output_frames_gen));
  }
  void Short(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out) override {
    floats_.resize(2 * frames);
    // The count is in samples of both channels, hence 2 * frames.
    src_short_to_float_array(in, floats_.data(), static_cast<int>(floats_.size()));
    converted_.clear();
    // converted_ is emptied first, so Float's output starts at index 0 and all of it goes to
    // `out`.
    Float(floats_.data(), frames, converted_);
    const std::size_t first = out.size();
    out.resize(first + converted_.size());
    src_float_to_short_array(converted_.data(), out.data() + first, static_cast<int>(converted_.size()));
  }

 private:
  int error_ = 0;
  SRC_STATE* state_;
  std::vector<float> floats_, converted_;
};

class Soxr final : public Conversion {
 public:
  explicit Soxr(unsigned long recipe, unsigned long flags = 0, double passband = 0, double stopband = 0)
      : recipe_(recipe), flags_(flags), passband_(passband), stopband_(stopband) {}
  ~Soxr() override {
    soxr_delete(float_);
    soxr_delete(short_);
  }
  void Float(const float* in, std::size_t frames, std::vector<float>& out) override {
    // Made on first use, one per sample type, so the float tones and the 16-bit cost runs each get
    // their own converter. In CostMs this creation falls inside the timed loop.
    if (!float_) float_ = Make(SOXR_FLOAT32_I);
    Process(float_, in, frames, out);
  }
  void Short(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out) override {
    if (!short_) short_ = Make(SOXR_INT16_I);
    Process(short_, in, frames, out);
  }

 private:
  soxr_t Make(soxr_datatype_t type) const {
    soxr_io_spec_t io = soxr_io_spec(type, type);
    // Input and output share the sample type, interleaved, and no dither is added.
    io.flags |= SOXR_NO_DITHER;
    soxr_quality_spec_t quality = soxr_quality_spec(recipe_, flags_);
    // A zero keeps the recipe's own passband end or stopband start.
    if (passband_ > 0) quality.passband_end = passband_;
    if (stopband_ > 0) quality.stopband_begin = stopband_;
    soxr_error_t error = nullptr;
    return soxr_create(InputRate, OutputRate, 2, &error, &io, &quality, nullptr);
  }
  template <typename Sample>
  static void Process(soxr_t soxr, const Sample* in, std::size_t frames, std::vector<Sample>& out) {
    const std::size_t first = out.size();
    out.resize(first + 2 * (frames * 2 + 64));
    std::size_t done = 0, made = 0;
    // Input is never null here, so soxr treats each call as more of one stream. `made` counts
    // frames, hence the factor 2 below.
    soxr_process(soxr, in, frames, &done, out.data() + first, frames * 2 + 64, &made);
    out.resize(first + 2 * made);
  }
  unsigned long recipe_, flags_;
  double passband_, stopband_;
  soxr_t float_ = nullptr, short_ = nullptr;
};

class Speex final : public Conversion {
 public:
  // Speex takes integer rates, so a fractional RATE is truncated here.
  explicit Speex(int quality)
      : state_(speex_resampler_init(2, static_cast<spx_uint32_t>(InputRate), static_cast<spx_uint32_t>(OutputRate),
                                    quality, &error_)) {}
  ~Speex() override { speex_resampler_destroy(state_); }
  void Float(const float* in, std::size_t frames, std::vector<float>& out) override {
    const std::size_t first = out.size();
    out.resize(first + 2 * (frames * 2 + 64));
    // `used` and `made` go in as the input count and the output room, and come back as what was
    // consumed and produced.
    spx_uint32_t used = static_cast<spx_uint32_t>(frames), made = static_cast<spx_uint32_t>(frames * 2 + 64);
    speex_resampler_process_interleaved_float(state_, in, &used, out.data() + first, &made);
    out.resize(first + 2 * made);
  }
  void Short(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out) override {
    const std::size_t first = out.size();
    out.resize(first + 2 * (frames * 2 + 64));
    spx_uint32_t used = static_cast<spx_uint32_t>(frames), made = static_cast<spx_uint32_t>(frames * 2 + 64);
    speex_resampler_process_interleaved_int(state_, in, &used, out.data() + first, &made);
    out.resize(first + 2 * made);
  }

 private:
  int error_ = 0;
  SpeexResamplerState* state_;
};

// A windowed sinc of our own, in floats throughout.
class Sinc final : public Conversion {
 public:
  explicit Sinc(const bench::SincFilter::Design& design) : filter_(design) {}
  void Float(const float* in, std::size_t frames, std::vector<float>& out) override {
    filter_.Write(in, frames);
    // The step is input frames per output frame in 32.32 fixed point: 30870 / 48000 is about
    // 0.643, times 2^32.
    filter_.Read(static_cast<std::uint64_t>(std::llround(InputRate / OutputRate * 0x1p32)), out);
  }
  void Short(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out) override {
    floats_.resize(2 * frames);
    // Scaled by 2^-15 to the range of 1 either side of 0, as SincFilter::Write expects. The output
    // comes back multiplied by 32768, clamped to the int16 range and rounded to nearest.
    std::transform(in, in + 2 * frames, floats_.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) * 0x1p-15f; });
    converted_.clear();
    Float(floats_.data(), frames, converted_);
    for (const float f : converted_)
      out.push_back(static_cast<std::int16_t>(std::lrint(std::clamp(f * 32768.0f, -32768.0f, 32767.0f))));
  }

 private:
  bench::SincFilter filter_;
  std::vector<float> floats_, converted_;
};

// The hosts' own, in 16 bits only: its cost as the hosts pay it.
class Hosts final : public Conversion {
 public:
  explicit Hosts(host::Resampler::Pace pace) : resampler_(pace) {}
  // Makes nothing, so this candidate gives no tones; main measures only its cost.
  void Float(const float*, std::size_t, std::vector<float>&) override {}
  void Short(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out) override {
    chunk_.slotsPerFrame = 20;
    // Each block is copied into the one chunk kept between calls and handed to the resampler.
    chunk_.samples.assign(in, in + 2 * frames);
    resampler_.Push(chunk_, out);
  }

 private:
  host::Resampler resampler_;
  machine::AudioChunk chunk_;
};

// Builds one second of 16-bit stereo and times three runs, each with a fresh conversion. It
// returns the median of CPU milliseconds per second of sound.
double CostMs(const Candidate& candidate) {
  std::vector<std::int16_t> input(static_cast<std::size_t>(InputRate) * 2);
  for (std::size_t i = 0; i < input.size() / 2; ++i) {
    const double t = static_cast<double>(i) / InputRate;
    // The left channel is 440 Hz at 12000 plus 7 kHz at 6000, peaking under 18000 and so inside
    // int16. The right channel is 660 Hz alone.
    input[2 * i] =
        static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * t) + 6000 * std::sin(2 * M_PI * 7000 * t));
    input[2 * i + 1] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 660 * t));
  }
  std::vector<double> runs;
  for (int run = 0; run < 3; ++run) {
    // Made before the clock starts, so construction is not counted, though soxr's lazy creation
    // still is.
    const auto conversion = candidate.make();
    std::vector<std::int16_t> out;
    const double start = CpuSeconds();
    for (int second = 0; second < CostSeconds; ++second)
      for (std::size_t at = 0; at + Chunk <= input.size() / 2; at += Chunk) {
        // Emptied for each chunk, so `out` holds only one chunk's output and does not grow.
        out.clear();
        conversion->Short(&input[2 * at], Chunk, out);
      }
    // CPU seconds over 20 seconds of sound, in ms: 0.2 CPU seconds gives 10 ms per second.
    runs.push_back((CpuSeconds() - start) * 1000 / CostSeconds);
  }
  return MedianOf(runs);
}

// The tone through the conversion, its left channel fitted to a sine.
bench::ToneFit Tone(const Candidate& candidate, double frequency) {
  const auto conversion = candidate.make();
  // Half a second: 15435 frames, or 35 whole chunks, at the default rate. The same tone goes in
  // both channels at amplitude 0.5.
  const std::size_t frames = static_cast<std::size_t>(InputRate / 2);
  std::vector<float> input(2 * frames);
  for (std::size_t i = 0; i < frames; ++i)
    input[2 * i] = input[2 * i + 1] =
        static_cast<float>(0.5 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / InputRate));
  std::vector<float> out;
  // Nothing is drained, so the output ends short by the converter's delay. FitTone uses only the
  // middle half, away from both ends.
  for (std::size_t at = 0; at + Chunk <= frames; at += Chunk) conversion->Float(&input[2 * at], Chunk, out);
  std::vector<double> left(out.size() / 2);
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = out[2 * i];
  // Only the left channel is fitted, at the output rate, against the 0.5 put in.
  return bench::FitTone(left, frequency, OutputRate, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  using bench::SincFilter;
  // A non-numeric RATE reads as 0 and fails the range check below.
  if (argc > 1) InputRate = std::atof(argv[1]);
  // An out-of-range rate prints the usage and exits with 2.
  if (InputRate < 8000 || InputRate > 48000) {
    std::fprintf(stderr, "usage: convert_bench [RATE from 8000 to 48000]\n");
    return 2;
  }
  std::vector<Candidate> candidates = {
      {"libsamplerate LINEAR", [] { return std::make_unique<LibSamplerate>(SRC_LINEAR); }},
      {"libsamplerate SINC_FASTEST", [] { return std::make_unique<LibSamplerate>(SRC_SINC_FASTEST); }},
      {"libsamplerate SINC_MEDIUM", [] { return std::make_unique<LibSamplerate>(SRC_SINC_MEDIUM_QUALITY); }},
      {"libsamplerate SINC_BEST", [] { return std::make_unique<LibSamplerate>(SRC_SINC_BEST_QUALITY); }},
      {"soxr LQ", [] { return std::make_unique<Soxr>(SOXR_LQ); }},
      {"soxr LQ, passband 0.7", [] { return std::make_unique<Soxr>(SOXR_LQ, 0, 0.7); }},
      {"soxr LQ, 14 kHz, images of it stopped",
       [] { return std::make_unique<Soxr>(SOXR_LQ, 0, Band(14000), Band(InputRate - 14000)); }},
      {"soxr 16-bit, 14 kHz, images of it stopped",
       [] { return std::make_unique<Soxr>(SOXR_16_BITQ, SOXR_ROLLOFF_SMALL, Band(14000), Band(InputRate - 14000)); }},
      {"soxr LQ, minimum phase", [] { return std::make_unique<Soxr>(SOXR_LQ | SOXR_MINIMUM_PHASE); }},
      {"soxr QQ", [] { return std::make_unique<Soxr>(SOXR_QQ); }},
      {"soxr MQ", [] { return std::make_unique<Soxr>(SOXR_MQ); }},
      {"soxr HQ (gusplay's renders)", [] { return std::make_unique<Soxr>(SOXR_HQ); }},
      {"soxr VHQ", [] { return std::make_unique<Soxr>(SOXR_VHQ); }},
      {"soxr MQ, passband 0.975", [] { return std::make_unique<Soxr>(SOXR_MQ, 0, 0.975); }},
      {"soxr HQ, passband 0.975 (files)", [] { return std::make_unique<Soxr>(SOXR_HQ, 0, 0.975); }},
      {"soxr VHQ, passband 0.975", [] { return std::make_unique<Soxr>(SOXR_VHQ, 0, 0.975); }},
      {"soxr HQ, variable rate (the window)", [] { return std::make_unique<Soxr>(SOXR_HQ, SOXR_VR); }},
      {"speexdsp 3", [] { return std::make_unique<Speex>(3); }},
      {"speexdsp 5", [] { return std::make_unique<Speex>(5); }},
      {"speexdsp 8", [] { return std::make_unique<Speex>(8); }},
      {"speexdsp 10", [] { return std::make_unique<Speex>(10); }},
  };
  // Three designs of the own sinc join the list. to_string(0.44) gives "0.440000", which is cut to
  // "0.44" in the name.
  for (const SincFilter::Design design :
       {SincFilter::Design{32, 0.44, 9}, SincFilter::Design{64, 0.46, 10}, SincFilter::Design{128, 0.49, 10}})
    candidates.push_back(
        {"own sinc, " + std::to_string(design.taps) + " taps, cutoff " + std::to_string(design.cutoff).substr(0, 4),
         [design] { return std::make_unique<Sinc>(design); }});

  std::printf("%-40s %9s %10s %10s %11s\n", "candidate", "ms per s", "gain dB", "rest dB", "clean to");
  for (const Candidate& candidate : candidates) {
    // worstRest starts at -400 dB so that the first fit replaces it.
    double worstGain = 0, worstRest = -400, cleanTo = 0;
    bool clean = true;
    // 60 tones, from 250 Hz to 15 kHz in steps of 250.
    for (int hz = 250; hz <= 15000; hz += 250) {
      const bench::ToneFit tone = Tone(candidate, hz);
      // Keeps the signed gain of the largest magnitude, so a loss shows as negative.
      if (std::abs(tone.gainDb) > std::abs(worstGain)) worstGain = tone.gainDb;
      worstRest = std::max(worstRest, tone.restDb);
      // Once one tone fails, clean stays false, so cleanTo is the last tone of the unbroken
      // passing run from 250 Hz. If 250 to 12000 pass and 12250 fails, it reads 12000 even if
      // later tones pass; it reads 0 if 250 Hz fails.
      clean = clean && std::abs(tone.gainDb) <= 0.1 && tone.restDb <= -90;
      if (clean) cleanTo = hz;
    }
    // The cost is measured here, after all 60 tones, with conversions of its own.
    std::printf("%-40s %9.3f %10.3f %10.1f %8.0f Hz\n", candidate.name.c_str(), CostMs(candidate), worstGain, worstRest,
                cleanTo);
  }
  // The hosts' resampler is measured for cost only, at both paces, since its Float makes nothing.
  for (const auto pace : {host::Resampler::Pace::Fixed, host::Resampler::Pace::Steered})
    std::printf("%-40s %9.3f\n",
                pace == host::Resampler::Pace::Fixed ? "host::Resampler, fixed" : "host::Resampler, steered",
                CostMs({"", [pace] { return std::make_unique<Hosts>(pace); }}));
}
