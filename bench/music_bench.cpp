// The whole sound path, song logic + card + conversion to 48 kHz 16-bit
// stereo, in CPU seconds per second of music, on busy modules of 4, 6 and 8
// channels; and, in the same run on the same modules, libopenmpt and libxmp
// rendering 48 kHz 16-bit stereo (when the build found them: make bench
// installs them).
//   ./build/bench/music_bench [SECONDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "BusyModule.h"
#include "Timing.h"
#include "control/StartUp.h"
#include "machine/Machine.h"
#include "modplayer/PlayModule.h"
#include "sound/Resampler.h"

#ifdef HAVE_LIBOPENMPT
#include <libopenmpt/libopenmpt.h>
#endif
#ifdef HAVE_LIBXMP
#include <xmp.h>
#endif

namespace {

// Each renderer plays each module this many times and the median is kept, so one run disturbed by
// other load does not set the figure.
constexpr int Repeats = 3;
// What the peers are asked for, as our conversion gives it.
[[maybe_unused]] constexpr int OutputRate = 48000;

// The 48 kHz output, made and thrown away.
class Sink final : public machine::MachineListener {
 public:
  bool WantsAudio() const override { return true; }
  void OnAudio(const machine::AudioChunk& chunk) override {
    // Clearing before each Push keeps only this chunk's converted samples, so the vector does not
    // grow across the whole run.
    out_.clear();
    resampler_.Push(chunk, out_);
  }
  // Flushes what the resampler still holds, so the conversion's tail is inside the timed span;
  // Ours calls it once, after Run returns.
  void Finish() {
    out_.clear();
    resampler_.Finish(out_);
  }

 private:
  host::Resampler resampler_;
  std::vector<std::int16_t> out_;
};

// The timed span takes in building the machine, loading the served file, the song logic, the card
// and the conversion. It always returns a value, which main relies on when it dereferences
// Median's result.
std::optional<double> Ours(const std::vector<std::uint8_t>& module, int seconds) {
  const double start = CpuSeconds();
  machine::MachineConfig config;
  config.dos.served.push_back({control::ModuleFileName, "", module.data(), module.size()});
  machine::Machine machine(config);
  // The cast comes before the multiply, so the product is formed in Ticks.
  machine.SetTimeLimit(static_cast<machine::Ticks>(seconds) * machine::PitHz);
  Sink sink;
  machine.AddListener(sink);
  machine.Run(modplayer::PlayModule);
  sink.Finish();
  return CpuSeconds() - start;
}

#ifdef HAVE_LIBOPENMPT
std::optional<double> OpenMpt(const std::vector<std::uint8_t>& module, int seconds) {
  const double start = CpuSeconds();
  openmpt_module* player = openmpt_module_create_from_memory2(module.data(), module.size(), nullptr, nullptr, nullptr,
                                                              nullptr, nullptr, nullptr, nullptr);
  if (!player) return std::nullopt;
  // A repeat count of -1 asks libopenmpt to loop forever, so a short song cannot end the loop
  // before the frame target.
  openmpt_module_set_repeat_count(player, -1);
  std::vector<std::int16_t> buffer(2 * 1024);
  // The target is seconds times 48000 frames: 60 s gives 2,880,000 frames, reached after 2813
  // reads of 1024. A zero return ends the loop early.
  for (long frames = 0; frames < static_cast<long>(seconds) * OutputRate;) {
    const std::size_t made = openmpt_module_read_interleaved_stereo(player, OutputRate, 1024, buffer.data());
    if (made == 0) break;
    frames += static_cast<long>(made);
  }
  openmpt_module_destroy(player);
  return CpuSeconds() - start;
}
#endif

#ifdef HAVE_LIBXMP
std::optional<double> Xmp(const std::vector<std::uint8_t>& module, int seconds) {
  const double start = CpuSeconds();
  xmp_context player = xmp_create_context();
  if (xmp_load_module_from_memory(player, const_cast<std::uint8_t*>(module.data()), static_cast<long>(module.size())) !=
      0) {
    xmp_free_context(player);
    return std::nullopt;
  }
  // Format flags 0 ask for none of 8-bit, unsigned or mono, which gives 16-bit signed stereo.
  xmp_start_player(player, OutputRate, 0);
  std::vector<std::int16_t> buffer(2 * 1024);
  // The size is given in bytes: 2048 samples of 2 bytes, so 1024 stereo frames per call. A nonzero
  // return stops the loop.
  for (long frames = 0; frames < static_cast<long>(seconds) * OutputRate; frames += 1024)
    if (xmp_play_buffer(player, buffer.data(), static_cast<int>(buffer.size() * 2), 0) != 0) break;
  xmp_end_player(player);
  xmp_release_module(player);
  xmp_free_context(player);
  return CpuSeconds() - start;
}
#endif

// One failed run makes the whole result empty. The median of the CPU seconds is divided by the
// seconds of music: 1.2 s over 60 s gives 0.02, printed as 20.000 ms.
template <typename Render>
std::optional<double> Median(Render render, const std::vector<std::uint8_t>& module, int seconds) {
  std::vector<double> runs;
  for (int i = 0; i < Repeats; ++i) {
    const std::optional<double> cpu = render(module, seconds);
    if (!cpu) return std::nullopt;
    runs.push_back(*cpu);
  }
  return MedianOf(runs) / seconds;
}

// The ratio is ours over the peer's, so 2.0 means our path used twice the peer's CPU time for the
// same music.
[[maybe_unused]] void PrintPeer(const char* name, std::optional<double> peer, double ours) {
  if (peer)
    std::printf("  %-10s %8.3f ms   ours / %s = %.1f\n", name, 1000 * *peer, name, ours / *peer);
  else
    std::printf("  %-10s could not load the module\n", name);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, and max lifts that, or any negative, to 1, which
  // also keeps Median from dividing by zero.
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  std::printf("music_bench: CPU time per second of music, median of %d runs of %d s each\n", Repeats, seconds);
#ifndef HAVE_LIBOPENMPT
  std::printf("  (libopenmpt not found at build time: run make bench to install libopenmpt-dev)\n");
#endif
#ifndef HAVE_LIBXMP
  std::printf("  (libxmp not found at build time: run make bench to install libxmp-dev)\n");
#endif
  for (const int channels : {4, 6, 8}) {
    // The same bytes go to every renderer, so they are timed on one module.
    const std::vector<std::uint8_t> module = BusyModule(channels);
    const double ours = *Median(Ours, module, seconds);
    std::printf("%d channels:\n  %-10s %8.3f ms\n", channels, "ours", 1000 * ours);
#ifdef HAVE_LIBOPENMPT
    PrintPeer("libopenmpt", Median(OpenMpt, module, seconds), ours);
#endif
#ifdef HAVE_LIBXMP
    PrintPeer("libxmp", Median(Xmp, module, seconds), ours);
#endif
  }
  return 0;
}
