// The GF1 rendering silence and 4, 8 and 20 playing voices: output seconds per CPU second.
//   ./build/bench/card_bench
#include <benchmark/benchmark.h>

#include <cmath>

#include "machine/Machine.h"
#include "music/Card.h"
#include "pc/Platform.h"

namespace {

// Setup loads a sine into DRAM and starts `voices` voices on it. Each iteration then moves the
// target a tenth of a second of PIT ticks on and renders up to it.
void Render(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  machine::Machine machine;
  const pc::PlatformScope scope(machine);
  music::InitCard();
  music::EnableOutput();
  // Writes 4097 bytes, 0 through 4096 inclusive, which covers the End address the voices are
  // given. sin(0.05 i) repeats about every 126 bytes.
  for (std::uint32_t i = 0; i <= 4096; ++i)
    music::PokeDram(i, static_cast<std::uint8_t>(std::lround(100 * std::sin(i * 0.05))));
  for (int v = 0; v < voices; ++v) {
    music::SelectVoice(static_cast<std::uint8_t>(v));
    music::WriteVoiceAddress(music::VoiceAddress::Position, 0);
    music::WriteVoiceAddress(music::VoiceAddress::LoopBegin, 0);
    music::WriteVoiceAddress(music::VoiceAddress::End, 4096);
    // Voice 0 gets 300 and voice 19 gets 2143.
    music::WriteRegister16(0x01, static_cast<std::uint16_t>(300 + 97 * v));  // a different pitch each
    music::WriteRegister16(0x09, music::VolumeTable[50]);
    music::WriteRegister8(0x00, 0x08);
  }
  machine::Ticks time = 0;
  std::vector<machine::AudioChunk> output;
  for (auto _ : state) {
    time += machine::PitHz / 10;  // a tenth of a second of output
    machine.Card().RenderUpTo(time);
    machine.Card().TakeOutput(output);
    benchmark::DoNotOptimize(output.data());
    output.clear();
  }
  // kIsRate divides by the run's CPU time, so 0.1 s of output per iteration becomes output seconds
  // per CPU second.
  state.counters["output_s_per_cpu_s"] =
      benchmark::Counter(0.1 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Arg 0 measures the card rendering silence.
BENCHMARK(Render)->Arg(0)->Arg(4)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
