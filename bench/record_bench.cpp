// Recording 60 s of the show headless, every frame and the sound: emulated
// seconds per wall-clock second (and per CPU second), the median of 3 runs.
//   ./build/bench/record_bench [DIR]   (default: a folder under /tmp)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Timing.h"
#include "invite/Invitation.h"
#include "invite/InviteOptions.h"
#include "run/HeadlessHost.h"
#include "run/RunReport.h"

namespace {

constexpr int Seconds = 60;
constexpr int Repeats = 3;

}  // namespace

int main(int argc, char** argv) {
  const std::string directory = argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "record_bench").string();
  std::string error;
  const auto options =
      app::ParseInviteOptions({"--headless", "--seconds", std::to_string(Seconds), "--record", directory}, &error);
  if (!options) {
    std::fprintf(stderr, "record_bench: %s\n", error.c_str());
    return 2;
  }
  std::vector<double> wall, cpu;
  for (int run = 0; run < Repeats; ++run) {
    // Each run records afresh: a folder that holds an earlier recording is refused.
    std::filesystem::remove_all(directory);
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    const int status = host::RunHeadless(*options, app::InvitationShow(*options), out, err, false);
    if (status != host::TimeLimitStatus) {
      std::fprintf(stderr, "record_bench: the run ended with status %d: %s", status, err.str().c_str());
      return 1;
    }
    cpu.push_back(CpuSeconds() - cpuStart);
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const double wallSeconds = MedianOf(wall), cpuSeconds = MedianOf(cpu);
  std::printf("record_bench: %d s of show recorded (frames, text frames, audio.wav) into %s, median of %d runs\n",
              Seconds, directory.c_str(), Repeats);
  std::printf("  wall %.2f s: %.1fx real time\n  CPU  %.2f s: %.1f emulated s per CPU s\n", wallSeconds,
              Seconds / wallSeconds, cpuSeconds, Seconds / cpuSeconds);
  std::filesystem::remove_all(directory);
  return 0;
}
